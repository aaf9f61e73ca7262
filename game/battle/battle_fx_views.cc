/*
 * Defines the shared projection template; its values are set elsewhere.
 */
#include "game/battle/battle_fx_views.h"

#include "rex/cpu/registration.h"

REX_GLOBAL(ViewParams, gBattleFxViewParams);
