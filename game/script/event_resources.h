// The event and screen resource sets the event code loads for the scene flow,
// and the script contexts. Nothing of them is there yet: the requests,
// releases, resets and the context start-up find nothing to do.
#pragma once

// Requests the event resources' archive entries.
void EventResourcesRequest();
// Closes and frees what EventResourcesRequest requested.
void EventResourcesRelease();
// Zeroes the event resource record.
void EventResourcesReset();
// Requests the fixed file set of front-end screen A.
void ScreenAResourcesLoad();
// Closes and frees what ScreenAResourcesLoad requested.
void ScreenAResourcesRelease();
// Requests the data of the second page of screen file M.
void ScreenM2Prepare();
// Re-initialises the two event-script contexts.
void ScriptContextsInit();
