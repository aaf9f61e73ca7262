/*
 * Defines four empty functions, callable in any order, and hands each to REX_FUNC.
 */
#include "game/frontend/tournament/match_files.h"

#include "rex/cpu/registration.h"

// Neither argument is read, so no value is rejected.
void SceneFileSetLoad(int32_t /*character*/, int32_t /*variant*/) {}
void SceneFileSetTakeData() {}
void AnnounceLoad() {}
void AnnounceRelease() {}

REX_FUNC(SceneFileSetLoad);
REX_FUNC(SceneFileSetTakeData);
REX_FUNC(AnnounceLoad);
REX_FUNC(AnnounceRelease);
