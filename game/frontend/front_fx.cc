#include "game/frontend/front_fx.h"

#include "rex/cpu/registration.h"

namespace {
constexpr int32_t kFrontFxReady = 3;
}  // namespace

// Nothing is loaded, started, shown or ended.
void FrontFxLoad() {}
void FrontFxStart() {}
int32_t FrontFxGetState() { return kFrontFxReady; }
void FrontFxSpawn(int32_t /*slot*/, int32_t /*id*/) {}
void FrontFxSpawnSimple(int32_t /*slot*/) {}
void FrontFxSlotReset(int32_t /*slot*/) {}
void FrontFxStop() {}
void FrontFxTerm() {}

REX_FUNC(FrontFxLoad);
REX_FUNC(FrontFxStart);
REX_FUNC(FrontFxGetState);
REX_FUNC(FrontFxSpawn);
REX_FUNC(FrontFxSpawnSimple);
REX_FUNC(FrontFxSlotReset);
REX_FUNC(FrontFxStop);
REX_FUNC(FrontFxTerm);
