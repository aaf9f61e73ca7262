/*
 * Defines the view record gFrontBViewParams, whose screen-dependent fields ScreenViewParamsWrite
 * fills.
 */
#include "game/frontend/front_b_views.h"

#include "rex/cpu/registration.h"

REX_GLOBAL(ViewParams, gFrontBViewParams);
