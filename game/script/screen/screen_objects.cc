/*
 * Follows an event object back to the task that queued it, through its work address to the work
 * and context, and through its snapshot word to the thread copy.
 */
#include "game/script/screen/screen_objects.h"

#include "game/script/event_objects/event_objects.h"

ScriptTaskWork& ScreenObjectWork(uint32_t object) { return ScriptWorkAt(rex::GuestPtr<EventObject>(object)->work); }

// Reads the state at the time of the call, so a pause that came after queuing counts too.
bool ScreenObjectContextPaused(uint32_t object) {
  return ScriptContextAt(ScreenObjectWork(object).context).state == kScriptStatePaused;
}

uint32_t ScreenObjectThread(uint32_t object) { return rex::GuestPtr<EventObject>(object)->snapshot; }
