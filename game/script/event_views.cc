/*
 * Defines the event projection parameters without naming a guest address.
 */
#include "game/script/event_views.h"

#include "rex/cpu/registration.h"

REX_GLOBAL(ViewParams, gEventViewParams);
