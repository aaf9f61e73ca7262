/*
 * Works out which steps a fighter's state entry took by writing marks on the fighter's records
 * before it and looking for the ones that changed. Mark has to run before the entry and Seen after
 * it; in between, the camera mode hook installed by the constructor takes a snapshot through Made
 * at the moment the play is noticed. Seen joins that snapshot, the play and what changed later.
 */
#include "tests/game/battle/fighter_entry_effects.h"

#include <algorithm>

#include "game/battle/fighter_core/fighter_skeleton.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "tests/game/battle/fighter_fixture.h"

namespace qvr1::testing {
namespace {

// The hit camera's mode.
constexpr int32_t kHitCameraMode = 13;
// Marks no entry writes: the root's translation and reference point 0.
const Vec4 kRootMark{5.0f, -1.0f, 5.0f, 1.0f};
const Vec4 kPointMark{1.0e4f, 1.0e4f, 1.0e4f, 1.0f};
constexpr float kFrameMark = 7.0f;  // the motion's frame, which a play starts again at 0

FighterWork& Watched(int32_t p) { return gBattleWorkBlock->fighters[p]; }
bool Same(const Vec4& a, const Vec4& b) {
  return float{a.x} == float{b.x} && float{a.y} == float{b.y} && float{a.z} == float{b.z};
}

}  // namespace

FighterEntryEffects::FighterEntryEffects(FighterCallsNoted& calls, int32_t p) : calls_(calls), player_(p) {
  calls_.on_camera_mode = [this](const NotedCameraMode& m) {
    if (m.mode != kHitCameraMode) return;
    FighterWork& f = Watched(player_);
    f.hit_camera_cooldown = 0.0f;
    if (!played_ && float{f.action_time} != kFrameMark) {
      played_ = true;
      before_play_ = Made();
    } else {
      ++own_checks_;
    }
  };
}

// The hook holds this object's address, so it must not stay behind in calls_, which lives longer.
FighterEntryEffects::~FighterEntryEffects() { calls_.on_camera_mode = nullptr; }

void FighterEntryEffects::Mark() {
  FighterWork& f = Watched(player_);
  FighterRootPose(rex::GuestAddressOf(&f))->translation = kRootMark;
  f.ref_points[0] = kPointMark;
  MarkFighterInput(f);
  f.event_count_a = 1;
  f.action_task = 0u;
  f.hit_camera_cooldown = 0.0f;
  f.action_time = kFrameMark;
  played_ = false;
  own_checks_ = 0;
  before_play_.clear();
}

std::vector<std::string> FighterEntryEffects::Made() const {
  FighterWork& f = Watched(player_);
  const bool skeleton = !Same(FighterRootPose(rex::GuestAddressOf(&f))->translation, kRootMark);
  std::vector<std::string> made;
  if (skeleton) made.push_back("FighterUpdateSkeleton");
  // Looked at just when the root kept its mark, so a skeleton update is never listed together with
  // a rebuild of the points.
  if (!skeleton && !Same(f.ref_points[0], kPointMark)) made.push_back("FighterUpdateRefPoints");
  if (own_checks_ > 0) made.push_back("FighterCameraCheck");
  if (FighterInputReset(f)) made.push_back("input reset");
  if (f.event_count_a == 0) made.push_back("FighterSettleHitCount");
  if (f.action_task != 0u) made.push_back("FighterStartActionSoundTask");
  return made;
}

std::vector<std::string> FighterEntryEffects::Seen() const {
  if (!played_) return Made();
  std::vector<std::string> seen = before_play_;
  seen.push_back("FighterPlayActionMotion");
  for (const std::string& after : Made()) {
    // Made reports changes since Mark, not since the play, so names found before the play are
    // dropped here; a step taken on both sides of the play is listed once, before it.
    if (std::find(before_play_.begin(), before_play_.end(), after) == before_play_.end()) seen.push_back(after);
  }
  return seen;
}

}  // namespace qvr1::testing
