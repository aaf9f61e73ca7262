#include "game/script/event_resources.h"

#include "rex/cpu/registration.h"

// Requests nothing: the event resources are not there yet.
void EventResourcesRequest() {}
// Releases nothing, like EventResourcesRequest.
void EventResourcesRelease() {}
// Clears nothing, like EventResourcesRequest.
void EventResourcesReset() {}
// Requests nothing, like EventResourcesRequest.
void ScreenAResourcesLoad() {}
// Releases nothing, like EventResourcesRequest.
void ScreenAResourcesRelease() {}
// Requests nothing, like EventResourcesRequest.
void ScreenM2Prepare() {}

REX_FUNC(EventResourcesRequest);
REX_FUNC(EventResourcesRelease);
REX_FUNC(EventResourcesReset);
REX_FUNC(ScreenAResourcesLoad);
REX_FUNC(ScreenAResourcesRelease);
REX_FUNC(ScreenM2Prepare);
