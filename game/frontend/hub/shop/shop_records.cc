/*
 * Defines the one shared record that E's states and tasks use.
 */
#include "game/frontend/hub/shop/shop_records.h"

#include "rex/cpu/registration.h"

REX_GLOBAL(ScreenEGlobalsRecord, ScreenEGlobals);
