#include "game/frontend/tournament/tournament_services.h"

#include "rex/cpu/registration.h"

void AnnounceLoad() {}
void AnnounceStart() {}
void AnnounceRelease() {}
void PointsPopupClear() {}
void PointsPopupRelease() {}

REX_FUNC(AnnounceLoad);
REX_FUNC(AnnounceStart);
REX_FUNC(AnnounceRelease);
REX_FUNC(PointsPopupClear);
REX_FUNC(PointsPopupRelease);
