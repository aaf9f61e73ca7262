/*
 * Gives two pop-up functions empty bodies here and registers them.
 */
#include "game/frontend/tournament/tournament_services.h"

#include "rex/cpu/registration.h"

void PointsPopupClear() {}
void PointsPopupRelease() {}

REX_FUNC(PointsPopupClear);
REX_FUNC(PointsPopupRelease);
