/*
 * Builds motion tables and models in guest memory for the fighter tests and sets up the battle
 * they run in. A table is laid out in one pass and registered with the loader under a handle,
 * which its destructor releases; entry, track and key then find addresses by following the stored
 * pointers. A model holds just the clip lengths for its motion slots. The fixture brings up the
 * loader, the image constants, the battle work and the step recorders, so tables are to be made
 * after its SetUp and gone before its TearDown.
 */
#include "tests/game/battle/fighter_motion_data.h"

#include <bit>
#include <cstring>

#include "game/battle/fighter/hits/control_helpers.h"
#include "game/battle/fighter/tracks/motion_tracks.h"
#include "game/battle/fighter_core/action_data.h"
#include "game/battle/fighter_core/angle_window.h"
#include "game/model/instance/model_instance.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_address.h"
#include "rex/memory/guest_access.h"
#include "tests/support/guest/test_image.h"

namespace qvr1::testing {
namespace {

// Fixed room for one table; the actions, tracks and keys of a test have to fit in it together.
constexpr uint32_t kTableRegionBytes = 0x10000;

uint32_t TableBytes(const std::vector<TestAction>& actions) {
  // The 4 is an action's place in the pointer list. This sum has to match the layout the
  // constructor writes, as it sets both how much is cleared and the size given to the loader.
  uint32_t bytes = sizeof(MotionTable) + (4 + sizeof(ActionEntry)) * static_cast<uint32_t>(actions.size());
  for (const TestAction& action : actions) {
    for (const TestTrack& track : action.tracks) {
      bytes += sizeof(EventTrack) + sizeof(EventKey) * static_cast<uint32_t>(track.keys.size());
    }
  }
  return bytes;
}

uint32_t ListOf(uint32_t table) { return rex::GuestPtr<MotionTable>(table)->actions; }

}  // namespace

uint32_t KeyFloat(float value) { return std::bit_cast<uint32_t>(value); }

// The kind travels in the key's argument word; the id and on fields keep their defaults.
TestKey EventKeyOf(uint16_t frame, uint32_t kind, uint32_t value) {
  return {.frame = frame, .argument = kind, .value = value};
}

TestMotionTable::TestMotionTable(const std::vector<TestAction>& actions)
    : region_(kTableRegionBytes), size_(TableBytes(actions)) {
  const uint32_t base = region_.address();
  std::memset(rex::GuestPtr<uint8_t>(base), 0, size_);
  auto& table = *rex::GuestPtr<MotionTable>(base);
  table.marker = '!';
  std::memcpy(table.type_tag, "BDB", 3);
  table.action_count = static_cast<int32_t>(actions.size());
  table.actions = base + sizeof(MotionTable);
  uint32_t next = table.actions + 4 * static_cast<uint32_t>(actions.size());
  // Order in memory: header, pointer list, entries, then for each action its tracks followed by
  // their keys. With two actions the entries start 8 bytes after the start of the list, and data
  // starts two entries later.
  uint32_t data = next + sizeof(ActionEntry) * static_cast<uint32_t>(actions.size());
  for (size_t i = 0; i < actions.size(); ++i) {
    const TestAction& a = actions[i];
    rex::Store<uint32_t>(table.actions + 4 * static_cast<uint32_t>(i), next);
    auto& entry = *rex::GuestPtr<ActionEntry>(next);
    entry.clip = a.clip;
    entry.slot = a.slot;
    entry.frame_limit = a.frame_limit;
    entry.flags = a.flags;
    // Widened as signed first, so an overlay of -1 is stored as 0xFFFFFFFF.
    entry.overlay_a = static_cast<uint32_t>(static_cast<int32_t>(a.overlay_a));
    entry.overlay_b = static_cast<uint32_t>(static_cast<int32_t>(a.overlay_b));
    entry.track_count = static_cast<int32_t>(a.tracks.size());
    entry.tracks = a.tracks.empty() ? 0u : data;
    // Keys start behind all of the action's tracks and run on from one track to the next; where
    // they end, the next action's tracks begin.
    uint32_t keys = data + sizeof(EventTrack) * static_cast<uint32_t>(a.tracks.size());
    for (size_t t = 0; t < a.tracks.size(); ++t) {
      auto& track = rex::GuestPtr<EventTrack>(data)[t];
      track.type = a.tracks[t].type;
      track.key_count = static_cast<int16_t>(a.tracks[t].keys.size());
      track.keys = keys;
      for (const TestKey& k : a.tracks[t].keys) {
        auto& key = *rex::GuestPtr<EventKey>(keys);
        key.frame = k.frame;
        key.id = k.id;
        key.on = k.on;
        key.argument = k.argument;
        key.value = k.value;
        keys += sizeof(EventKey);
      }
    }
    data = keys;
    next += sizeof(ActionEntry);
  }
  handle_ = LoaderPools::Handle(1, base, size_);
}

TestMotionTable::~TestMotionTable() { LoaderReleaseData(handle_); }

uint32_t TestMotionTable::entry(int32_t action) const {
  return rex::Load<uint32_t>(ListOf(address()) + 4 * static_cast<uint32_t>(action));
}
// Indices are not checked, and an action without tracks has 0 as its track address, so ask just
// for what the table was given.
uint32_t TestMotionTable::track(int32_t action, int32_t track) const {
  return rex::GuestPtr<ActionEntry>(entry(action))->tracks + sizeof(EventTrack) * static_cast<uint32_t>(track);
}
uint32_t TestMotionTable::key(int32_t action, int32_t track, int32_t key) const {
  return rex::GuestPtr<EventTrack>(this->track(action, track))->keys + sizeof(EventKey) * static_cast<uint32_t>(key);
}

TestMotionModel::TestMotionModel(const std::map<int32_t, std::vector<int32_t>>& slots)
    : region_(sizeof(ModelInstance) + 0x4000) {
  std::memset(rex::GuestPtr<uint8_t>(region_.address()), 0, sizeof(ModelInstance));
  uint32_t next = region_.address() + sizeof(ModelInstance);
  for (const auto& [slot, frames] : slots) {
    auto& set = *rex::GuestPtr<MotionSet>(next);
    set.clip_count = static_cast<int32_t>(frames.size());
    set.clips = next + sizeof(MotionSet);
    // Clips lie straight after their set: frames of {30, 20} make two clips, and next then moves
    // past one set and two clips.
    for (size_t c = 0; c < frames.size(); ++c) set.clips.get()[c].frame_count = frames[c];
    InstanceAt(region_.address()).motions[slot] = next;
    next += sizeof(MotionSet) + sizeof(MotionClip) * static_cast<uint32_t>(frames.size());
  }
}

void FighterMotionTest::SetUp() {
  GuestTest::SetUp();
  loader_.emplace();
  TestImage()
      .Float(kMotionStartFrameAddress, kTestMotionStartFrame)
      .Float(kWindowAngleScaleAddress, kTestWindowAngleScale)
      .Float(kWindowWidthScaleAddress, kTestWindowWidthScale)
      .Float(kWindowCentreAddress, kTestWindowCentre)
      .Float(kHitSettleTimeAddress, kTestSettleTime);
  std::memset(rex::GuestPtr<uint8_t>(gBattleWorkBlock.address()), 0, sizeof(BattleWork));
  *gBattleWork = gBattleWorkBlock.address();
  Work().time_step = 1.0f;
  for (int32_t p = 0; p < kBattlePlayers; ++p) {
    FighterWork& f = Fighter(p);
    f.player_index = p;
    f.opponent = FighterAddress(1 - p);
    f.motion_speed = 1.0f;
    f.motion_speed_once = 1.0f;
    f.hit_camera_cooldown = -1.0f;
    MotionRecordInit(MotionOf(p), 0);
  }
  system_work_.emplace(sizeof(SystemWork));
  std::memset(rex::GuestPtr<uint8_t>(system_work_->address()), 0, sizeof(SystemWork));
  *gSystemWork = system_work_->address();
  recorder_.otherwise = kSkip;
  watch_.emplace(recorder_);
  sound_calls_.emplace(recorder_);
  noted_.emplace();
}

void FighterMotionTest::TearDown() {
  // Goes in the reverse of SetUp's order, so the watchers end before the works and the loader are
  // let go.
  noted_.reset();
  sound_calls_.reset();
  watch_.reset();
  *gBattleWork = 0;
  *gSystemWork = 0;
  system_work_.reset();
  loader_.reset();
  GuestTest::TearDown();
}

uint32_t FighterMotionTest::FighterAddress(int32_t p) { return rex::GuestAddressOf(&Fighter(p)); }
uint32_t FighterMotionTest::MotionOf(int32_t p) { return rex::GuestAddressOf(&Fighter(p).motion); }

}  // namespace qvr1::testing
