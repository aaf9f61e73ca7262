// The event and screen resource sets the event code loads for the scene flow.
// Nothing of them is there yet: the requests and releases find nothing to do.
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
