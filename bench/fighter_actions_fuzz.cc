// libFuzzer target for a fighter's action data: the input after a 4-byte
// control head is a motion table file (its tag set to form B) inside a guarded
// pool block held as a loaded file. It is prepared as battle data, or its
// pointer words are moved by the block's address without any check, or it is
// left as it is; then both fighters play actions of their own or their
// opponent's table (both are the input) and 60 frames of motion advance and
// motion steps follow, with new actions every 20 frames. Each frame the
// opponent's attach points (the input's keys, with their reaction block
// indexes into the table's reaction blocks) are tested against fighter 0, whose
// control step answers a hit with the input's reaction record; fighter 0's
// skill list (ids from the input's last bytes) over a skill table filled with
// the input gives its bonuses and timed effects. The motion step's model
// services run on a small model instance holding motion sets and a selection
// table; its sound and stream services and every other step are taken over by
// a step watcher.
// Nothing outside the block is written, and after every step the event lists
// hold at most seven entries and the attach point list agrees with its count,
// free nodes and kind counters.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "bench/guarded_pool_file.h"
#include "game/battle/fighter/contacts/fighter_contacts.h"
#include "game/battle/fighter/motion/action_motion.h"
#include "game/battle/fighter/motion/motion_step.h"
#include "game/battle/fighter/reactions/fighter_control_step.h"
#include "game/battle/fighter/tracks/motion_tracks.h"
#include "game/battle/fighter_core/action_data.h"
#include "game/battle/fighter_core/constants.h"
#include "game/battle/fighter_core/fighter_skills.h"
#include "game/battle/state/battle_data_prepare.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/constants.h"
#include "game/core/steps/step_watch.h"
#include "game/model/create/instance_create.h"
#include "game/model/instance/model_instance.h"
#include "game/model/motion/motion_playback.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_address.h"
#include "game/services/loader/loader.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_memory.h"
#include "tests/game/battle/attach_list_check.h"
#include "tests/game/model/support/model_builder.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/guest/guest_region.h"

namespace {

constexpr size_t kControlBytes = 4;
constexpr int32_t kFrames = 60;
constexpr int32_t kFramesPerAction = 20;
// The model's clip lengths in slots 0, 1, 2 and 4 (slot 3 is empty).
constexpr int32_t kModelClipFrames[] = {12, 30, 1, 7};
constexpr int32_t kModelSlots[] = {0, 1, 2, 4};

// The switch nodes of the stand-in's selection table, and the nodes of the
// reference points whose nodes take patterns (one past the table).
constexpr int32_t kSelectionNodes = 16;
constexpr int16_t kPatternNodes[][2] = {{10, 3}, {11, 5}, {19, 30}};

struct FuzzModel {
  uint32_t instance;
  uint32_t bones;  // s16 node of each reference point
};

constexpr uint32_t kModelFileBytes = 0x2000;

// A model instance of eight nodes in `file`, whose bound motion sets hold clips of the lengths above without keys,
// with a selection table, and a bone table. The file and the instance lie in the pool, which every input empties:
// each input makes them again.
FuzzModel MakeFuzzModel(qvr1::testing::GuestFile& file) {
  std::vector<qvr1::testing::NodePlan> nodes;
  for (int32_t n = 0; n < 8; ++n) nodes.push_back({.name = "n" + std::to_string(n)});
  const uint32_t instance = ModelInstanceCreate(qvr1::testing::WriteModelData(file, nodes), 0, 0);
  qvr1::testing::MotionPlan motion{.track_names = {"n0"}};
  for (const int32_t frames : kModelClipFrames) motion.clips.push_back({.frames = frames});
  const uint32_t set = qvr1::testing::WriteMotionSet(file, motion);
  for (const int32_t slot : kModelSlots) MotionBind(instance, slot, set);
  const uint32_t selection = file.Take(sizeof(SwitchSelection) + sizeof(SwitchSelectionEntry) * kSelectionNodes);
  rex::GuestPtr<SwitchSelection>(selection)->count = kSelectionNodes;
  InstanceAt(instance).selection = selection;
  const uint32_t bones = file.Take(2 * kFighterRefPointCount);
  for (const auto& [point, node] : kPatternNodes) rex::Store<int16_t>(bones + 2 * point, node);
  return {instance, bones};
}

// Takes over every step: the stream play answers "no channel", the others
// have no result.
class FuzzStepSink : public StepWatcher {
 public:
  std::optional<StepValue> Hear(const StepCall& step) override {
    if (step.name == "StreamPlay") return StepValue{int32_t{-1}};
    return std::monostate{};
  }
};

struct Harness : PoolFileHarness {
  Harness()
      : skills(rex::memory::GuestMemory::Instance().Allocate(rex::memory::Arena::kHeap,
                                                             kSkillTableEntries * sizeof(SkillRecord), 0x1000)),
        watch(sink),
        sound_calls(sink) {
    *gSystemWork = system_work.address();
  }
  // A system work block whose sound driver was never started: the stream command's voice cue stop finds its
  // sequence not ready and stops nothing.
  qvr1::testing::GuestRegion system_work{sizeof(SystemWork)};
  qvr1::testing::LoaderPools loader;
  uint32_t skills;  // the skill table, filled from each input
  FuzzStepSink sink;
  StepWatchScope watch;
  qvr1::testing::SoundCallsNoted sound_calls;
};

// Adds the block's address to each pointer word of a form-B table that lies in the file, unchecked.
void MoveWordsBlindly(const GuardedPoolFile& file, uint32_t size) {
  const uint32_t base = file.address();
  const auto inside = [&](uint32_t at, uint32_t length) { return at >= base && at - base + uint64_t{length} <= size; };
  const auto move = [&](uint32_t at) {
    if (inside(at, 4)) rex::Store<uint32_t>(at, rex::Load<uint32_t>(at) + base);
  };
  move(base + 20);
  move(base + 28);
  const auto& table = *rex::GuestPtr<MotionTable>(base);
  const int32_t count = table.action_count;
  for (int32_t i = 0; i < count && i < 64 && inside(table.actions + 4 * i, 4); ++i) {
    const uint32_t at = table.actions + 4 * static_cast<uint32_t>(i);
    move(at);
    const uint32_t entry = rex::Load<uint32_t>(at);
    if (!inside(entry, sizeof(ActionEntry))) continue;
    move(entry + 44);
    const auto& e = *rex::GuestPtr<ActionEntry>(entry);
    for (int32_t t = 0; t < e.track_count && t < 16 && inside(e.tracks + 8 * t, 8); ++t) move(e.tracks + 8 * t + 4);
  }
}

void CheckMotionRecord(const MotionEventState& s) {
  for (const int16_t count : {int16_t{s.command_count}, int16_t{s.common_sound_count}, int16_t{s.own_sound_count},
                              int16_t{s.hook_count}, int16_t{s.effect_count}}) {
    if (count < 0 || count > kMotionEventSlots) __builtin_trap();
  }
  if (s.voice_count > 1 || s.stream_count > 1) __builtin_trap();
  if (!qvr1::testing::AttachListFault(s).empty()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const int result = StartGuestFuzzing<Harness>();
  rex::Store<float>(kMotionStartFrameAddress, -1.0f);
  // The attach points' unit and default radius, so that the opponent's points touch fighter 0.
  rex::Store<float>(qvr1::fighter::kAttachUnitScale, 0.5f);
  rex::Store<float>(qvr1::fighter::kAttachDefaultRadius, 3.0f);
  *gBattleWork = gBattleWorkBlock.address();
  return result;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kControlBytes + 4) return 0;
  Harness& harness = *GuestFuzzHarness<Harness>();
  const std::optional<GuardedPoolFile> input = GuardedPoolFile::FromInput(data + kControlBytes, size - kControlBytes);
  if (!input) return 0;
  const GuardedPoolFile& file = *input;
  qvr1::testing::GuestFile model_file(kModelFileBytes);
  const FuzzModel model = MakeFuzzModel(model_file);
  const auto file_size = static_cast<uint32_t>(size - kControlBytes);
  const uint32_t handle = qvr1::testing::LoaderPools::Handle(1, file.address(), file_size);
  uint8_t* chunk = rex::GuestPtr<uint8_t>(file.address());
  chunk[0] = '#';
  std::memcpy(chunk + 1, kBattleDataTagB, 3);
  const uint8_t flags = data[0];
  if ((flags & 3) == 1) BattleDataPrepareLoaded(handle);
  if ((flags & 3) == 2) MoveWordsBlindly(file, file_size);

  BattleWork& work = *gBattleWorkBlock;
  std::memset(rex::GuestPtr<uint8_t>(gBattleWorkBlock.address()), 0, sizeof(BattleWork));
  work.time_step = static_cast<float>(data[1]) / 16.0f;
  for (int32_t p = 0; p < kBattlePlayers; ++p) {
    FighterWork& f = work.fighters[p];
    f.player_index = p;
    f.opponent = rex::GuestAddressOf(&work.fighters[1 - p]);
    f.motion_table = file.address();
    f.model_instance = model.instance;
    f.bone_source = model.bones;
    f.motion_speed = 1.0f;
    f.motion_speed_once = 1.0f;
    f.hit_camera_cooldown = -1.0f;
    MotionRecordInit(rex::GuestAddressOf(&f.motion), file.address());
  }
  FighterWork& f = work.fighters[0];
  FighterWork& opponent = work.fighters[1];
  const uint32_t fighter = rex::GuestAddressOf(&f);
  const uint32_t attacker = rex::GuestAddressOf(&opponent);
  f.motion_hold_mode = static_cast<int8_t>((flags >> 2) & 3);
  f.extra_pattern_node = (flags & 0x40) != 0 ? 7 : 0;
  work.round_phase = kRoundFight;
  for (FighterWork& each : work.fighters) {
    each.max_health = 1000.0f;
    each.health = 1000.0f;
    each.energy_max = 100.0f;
    each.hold_point = -1;
    each.command.pad_slot = static_cast<int16_t>(each.player_index);
  }
  // Fighter 0's skill list: a count and seven ids from the input's last 16 bytes.
  for (uint32_t at = 0; at < kSkillTableEntries * sizeof(SkillRecord); ++at) {
    rex::Store<uint8_t>(harness.skills + at, data[kControlBytes + at % file_size]);
  }
  *gSkillTable = harness.skills;
  FighterParams& list = work.params.fighter_params[0];
  f.params = rex::GuestAddressOf(&list);
  const uint8_t* tail = data + size - std::min<size_t>(file_size, 2 * (kSkillSlots + 1));
  list.skill_count = static_cast<int16_t>(tail[0] << 8 | tail[1]);
  for (int32_t i = 0; i < kSkillSlots && tail + 2 * i + 3 < data + size; ++i) {
    list.skill_ids[i] = static_cast<int16_t>(tail[2 * i + 2] << 8 | tail[2 * i + 3]);
  }
  const int32_t hold = (flags >> 4) & 1;
  uint32_t action = (uint32_t{data[2]} << 8 | data[3]) + ((flags & 0x20) != 0 ? kOpponentActionBase : 0);
  for (int32_t frame = 0; frame < kFrames; ++frame) {
    if (frame % kFramesPerAction == 0) {
      f.action_word = action++;
      FighterPlayActionMotion(fighter);
      opponent.action_word = action ^ 1;
      FighterPlayActionMotion(attacker);
    }
    for (const uint32_t each : {fighter, attacker}) {
      FighterUpdateMotion(each, hold);
      FighterMotionStep(each);
    }
    FighterUpdateAttachPoints(attacker);
    if (FighterCheckKind2Hits(fighter) == 0) FighterCheckKind1Hits(fighter);
    FighterSkillBonuses(fighter);
    FighterSkillTick(fighter);
    FighterControlStep(fighter);
    f.hit_level = 0;
    CheckMotionRecord(f.motion);
    CheckMotionRecord(opponent.motion);
  }
  *gSkillTable = 0u;
  file.CheckGuard();
  LoaderReleaseData(handle);
  return 0;
}
