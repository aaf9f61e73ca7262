/*
 * Defines the hub's two projection records; no values are set here.
 */
#include "game/ui/hub_views.h"

#include "rex/cpu/registration.h"

REX_GLOBAL(ViewParams, gHubViewParamsA);
REX_GLOBAL(ViewParams, gHubViewParamsB);
