#include "game/script/event_resources.h"

#include "rex/cpu/registration.h"

// Requests nothing: the event resources are not there yet.
void EventResourcesRequest() {}
// Clears nothing, like EventResourcesRequest.
void EventResourcesReset() {}
// Initialises nothing: the script contexts are not there yet.
void ScriptContextsInit() {}

REX_FUNC(EventResourcesRequest);
REX_FUNC(EventResourcesReset);
REX_FUNC(ScriptContextsInit);
