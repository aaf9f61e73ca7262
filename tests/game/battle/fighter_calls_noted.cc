/*
 * Puts its own two functions into every slot of the state entry table and the camera mode table,
 * so that calls made through them are written down. The functions reach the current noter through
 * one file-wide pointer, so only one noter may exist at a time. A call is noted first, then handed
 * to the test's callback, and only then is a state entry carried out.
 */
#include "tests/game/battle/fighter_calls_noted.h"

#include <gtest/gtest.h>

#include "game/battle/state/fighter_work.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {
qvr1::testing::FighterCallsNoted* gNoter = nullptr;
}  // namespace

void NotedFighterEntry(uint32_t fighter, int32_t state) {
  // The action word is copied now because the entry that runs below may change it.
  gNoter->entries.push_back({fighter, state, uint32_t{rex::GuestPtr<FighterWork>(fighter)->action_word}});
  if (gNoter->on_entry) gNoter->on_entry(gNoter->entries.back());
  const uint32_t held = gNoter->HeldEntry(state);
  if (gNoter->runs_entries && held != 0u) {
    rex::GuestCall<void>(held, fighter, state);
  } else {
    FighterStateEnterPlain(fighter, state);
  }
}

void NotedCameraModeEntry(uint32_t params) {
  const auto& p = *rex::GuestPtr<CameraModeParams>(params);
  gNoter->camera_modes.push_back({int32_t{*gCameraModeRequest}, {p.words[0], p.words[1], p.words[2], p.words[3]}});
  if (gNoter->on_camera_mode) gNoter->on_camera_mode(gNoter->camera_modes.back());
}

REX_FUNC(NotedFighterEntry);
REX_FUNC(NotedCameraModeEntry);

namespace qvr1::testing {

FighterCallsNoted::FighterCallsNoted(bool runs_entries) : runs_entries(runs_entries) {
  if (gNoter != nullptr) ADD_FAILURE() << "a second noter of the fighters' calls";
  gNoter = this;
  // The tables have to be filled before they are copied, or the noter would hold and later give
  // back unfilled slots.
  FighterStateTablesFill();
  entries_held_ = *gStateEntryTable;
  camera_held_ = *gCameraModeTable;
  for (auto& slot : gStateEntryTable->slots) slot = rex::GuestAddressOfFunction<&NotedFighterEntry>();
  for (auto& slot : gCameraModeTable->slots) slot = rex::GuestAddressOfFunction<&NotedCameraModeEntry>();
}

FighterCallsNoted::~FighterCallsNoted() {
  *gStateEntryTable = entries_held_;
  *gCameraModeTable = camera_held_;
  gNoter = nullptr;
}

std::vector<NotedEntry> FighterCallsNoted::Take() { return std::exchange(entries, {}); }

std::vector<int32_t> FighterCallsNoted::CameraModesAsked() const {
  std::vector<int32_t> modes;
  for (const NotedCameraMode& m : camera_modes) modes.push_back(m.mode);
  return modes;
}

}  // namespace qvr1::testing
