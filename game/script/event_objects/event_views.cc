/*
 * Places the event projection parameters at the fixed guest address 0x8230A250.
 */
#include "game/script/event_objects/event_views.h"

#include "rex/cpu/registration.h"

REX_GLOBAL_AT(ViewParams, gEventViewParams, 0x8230A250);
