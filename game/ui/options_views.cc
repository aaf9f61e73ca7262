/*
 * Defines the options projection record; no values are set here.
 */
#include "game/ui/options_views.h"

#include "rex/cpu/registration.h"

REX_GLOBAL(ViewParams, gOptionsViewParams);
