// The event and screen resource sets the event code loads for the scene flow,
// and the script contexts. Nothing of them is there yet: the requests, resets
// and the context start-up find nothing to do.
#pragma once

// Requests the event resources' archive entries.
void EventResourcesRequest();
// Zeroes the event resource record.
void EventResourcesReset();
// Re-initialises the two event-script contexts.
void ScriptContextsInit();
