// The hooks event-scene scripts run with (the menu hub screens install the
// same ones in their contexts), and the loader task that installs them.
#pragma once

#include <cstdint>

// Start hook (context, script number): word 0 of the context's block = its
// slot; what the context had loaded for its previous scene is released.
uint32_t EventSceneHookStart(uint32_t context, int32_t script);
// End hook (work of a new thread, the restarted thread or 0): the thread owns
// no request yet and its motion step is 1.0; a restarted thread's stack top
// becomes word 0 of the new thread's own block.
uint32_t EventSceneHookEnd(uint32_t work, uint32_t restarted);
// Context-end hook (context, 0): bank 15 and every stream channel go back to
// the volumes of the settings; what the context had loaded is released.
uint32_t EventSceneHookContextEnd(uint32_t context, uint32_t unused);
// Thread-exit hook (task): closes the requests the thread still owns.
void EventSceneHookThreadExit(uint32_t task);

// The loader task's update: waits for the bank's request to be loaded, then
// keeps the bank in the task's slot and starts script 0 of it in a free context.
// A bank that failed to load or is refused, or finds no free context, leaves
// the slot's scene unable to start (EventSceneCannotStart).
void EventSceneLoadTask(uint32_t task);
