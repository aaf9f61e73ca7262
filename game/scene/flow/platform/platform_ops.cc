/*
 * Forwards the scene flow's requests to two components of gSystem through guest virtual calls.
 * Save operations all pass through FlowSaveOperation, which checks the periodic state and the
 * active user before it calls the service component; the variants by index and by flag only choose
 * the kind. The user-context wrappers serve the periodic service, so the dependency runs both
 * ways: it reports through them, and its state gates the operations here.
 */
#include "game/scene/flow/platform/platform_ops.h"

#include <array>

#include "game/platform/system/system_object.h"
#include "game/platform/users/achievement_service.h"
#include "game/platform/users/user_context_service.h"
#include "game/scene/flow/platform/periodic.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/save/save_services.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

REX_GLOBAL(uint8_t, gMainPlatformFlag);

namespace {

constexpr int32_t kNoKind = -1;
// The kinds of the save-operation table by index.
constexpr std::array<int32_t, kSaveOperationIndexCount> kSaveOperationKinds = [] {
  std::array<int32_t, kSaveOperationIndexCount> kinds{};
  // Entries not listed below keep kNoKind and start nothing: index 6 gives kind 5, index 3 stays
  // at -1.
  kinds.fill(kNoKind);
  const std::pair<int, int32_t> listed[] = {{0, 2},  {1, 3},  {2, 4},   {6, 5},   {7, 6},   {9, 7},
                                            {13, 8}, {16, 9}, {17, 10}, {19, 11}, {25, 12}, {28, 13}};
  for (const auto& [index, kind] : listed) kinds[index] = kind;
  return kinds;
}();
constexpr std::array<int32_t, 3> kSaveOperationKindsB = {14, 15, 16};
constexpr int32_t kSaveIfSetKind = 20;
// The periodic states from which operations are started.
constexpr int32_t kFirstOperationState = 4;

// The service component (gSystem +24) and the user-context component (gSystem +48).
uint32_t ServiceComponent() { return gSystem->components[0].object; }
// Component entries lie 8 bytes apart: +24 plus 3 x 8 is +48. The object is looked up at each
// call, so no pointer to it is kept here.
uint32_t UserContextComponent() { return gSystem->components[3].object; }

}  // namespace

int32_t MainPlatformCall() {
  *gMainPlatformFlag = 1;
  rex::GuestVirtualCall<uint32_t>(ServiceComponent(), kAchievementSetCallback, 0u);
  return 1;
}

void PlatformNotifyStart() {
  rex::GuestVirtualCall<uint32_t>(ServiceComponent(), kAchievementSetCount, kPlatformNotifyValue);
}

int32_t PlatformQueryReady() {
  return rex::GuestVirtualCall<int32_t>(ServiceComponent(), kAchievementGetStatus) == kServiceReady ? 1 : 0;
}

int32_t PlatformQueryMode() { return rex::GuestVirtualCall<int32_t>(ServiceComponent(), kAchievementGetMode); }

int32_t PlatformAlwaysTrue() { return 1; }

int32_t FlowSaveOperation(int32_t kind) {
  // States below 4 end here, before any user is queried. The 0 returned is the same as for the
  // checks that follow, so a caller cannot tell which one refused.
  if (gPeriodicBlock->state < kFirstOperationState) return 0;
  const int32_t user = SaveGetActiveUser();
  if (user == kNoActiveUser || SaveIsUserSignedIn(user) == 0) return 0;
  // Refuses only when both hold: the user is not the creator and a save user is set. With
  // save_user at kNoSaveUser, FlowSlotIsSet gives 0 and the operation goes ahead.
  if (SaveGetUserIsCreator() == 0 && FlowSlotIsSet() != 0) return 0;
  return rex::GuestVirtualCall<int32_t>(ServiceComponent(), kAchievementAward, kind);
}

void FlowSaveOperationByIndex(int32_t index) {
  // The range test must come first, because the index is used on the table directly.
  if (index < 0 || index >= kSaveOperationIndexCount) {
    rex::log::Get("scene").error("FlowSaveOperationByIndex: index {} lies outside the table", index);
    return;
  }
  if (kSaveOperationKinds[index] != kNoKind) FlowSaveOperation(kSaveOperationKinds[index]);
}

void FlowSaveOperationByIndexB(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(kSaveOperationKindsB.size())) {
    rex::log::Get("scene").error("FlowSaveOperationByIndexB: index {} lies outside the table", index);
    return;
  }
  FlowSaveOperation(kSaveOperationKindsB[index]);
}

void FlowSaveIfSet(int32_t flag) {
  if (flag != 0) FlowSaveOperation(kSaveIfSetKind);
}

void UserContextSet(int32_t user, uint32_t id, uint32_t value) {
  rex::GuestVirtualCall(UserContextComponent(), kUserContextQueueContext, user, id, value);
}

int32_t UserContextCount() { return rex::GuestVirtualCall<int32_t>(UserContextComponent(), kUserContextGetUserCount); }

int32_t UserContextUserAt(int32_t index) {
  return rex::GuestVirtualCall<int32_t>(UserContextComponent(), kUserContextGetUserIndex, index);
}

REX_FUNC(MainPlatformCall);
REX_FUNC(PlatformNotifyStart);
REX_FUNC(PlatformQueryReady);
REX_FUNC(PlatformQueryMode);
REX_FUNC(PlatformAlwaysTrue);
REX_FUNC(FlowSaveOperation);
REX_FUNC(FlowSaveOperationByIndex);
REX_FUNC(FlowSaveOperationByIndexB);
REX_FUNC(FlowSaveIfSet);
