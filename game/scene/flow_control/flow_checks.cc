/*
 * Decides whether a scene state may go on or has been overtaken by a dispatch. The interrupt check
 * reads the game state alone, while the sign-in check polls with FlowSigninUserMatches as its
 * filter and wipes the player's identity and game data before it dispatches. Both dispatch
 * synchronously, so by the time they return 1 the flow task may already hold another state.
 */
#include "game/scene/flow_control/flow_checks.h"

#include <algorithm>

#include "game/core/steps/step_watch.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/scene/flow_control/scene_dispatch.h"
#include "game/services/input/pads.h"
#include "game/services/save/save_services.h"
#include "game/services/save/signin.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

// The playing user's identity: the first two 64-bit words of the save identity.
constexpr uint32_t kPlayerIdentityBytes = 16;

uint8_t* PlayerIdentity() { return gGameState->identity; }

}  // namespace

int32_t FlowPendingCheck(int32_t /*unused*/) {
  if (gGameState->interrupt == 0) return 0;
  QVR1_STEP(SceneDispatch, static_cast<int32_t>(gGameState->interrupt_scene));
  return 1;
}

int32_t FlowReturnToStartCheck() {
  if (*gFlowResetArmed == 0) return 0;
  if (SigninCheckChanged(rex::GuestAddressOfFunction<&FlowSigninUserMatches>()) == 0) return 0;
  gSaveState->active_user = kNoActiveUser;
  std::fill_n(PlayerIdentity(), kPlayerIdentityBytes, uint8_t{0});
  FlowResetGameData(gGameState.address());
  // Set after FlowResetGameData, so the reset cannot overwrite the request.
  gGameState->reset_request = 1;
  QVR1_STEP(SceneDispatch, kStartScene);
  return 1;
}

// With no stored identity no user matches. Without an active user, a nonzero flag makes the user
// on port 0 stand in: if PadGetPort(0) gives 2, only user 2 returns 1.
uint32_t FlowSigninUserMatches(int32_t user, int32_t flag) {
  const uint8_t* identity = PlayerIdentity();
  if (std::all_of(identity, identity + kPlayerIdentityBytes, [](uint8_t b) { return b == 0; })) return 0;
  int32_t active = SaveGetActiveUser();
  if (active == kNoActiveUser) {
    if (flag == 0) return 0;
    active = PadGetPort(0);
  }
  return user == active ? 1 : 0;
}

REX_FUNC(FlowPendingCheck);
REX_FUNC(FlowReturnToStartCheck);
REX_FUNC(FlowSigninUserMatches);
