// libFuzzer target for a fighter's command tree: the input after a 4-byte
// control head is a command table file inside a guarded pool block held as a
// loaded file. Its aligned words that hold an offset inside the file are
// moved by the block's address (head bit 0), as a relocation that checks
// nothing; then fighter 0 is prepared with it and 64 frames of its command
// step follow under pad input drawn from the head and the file's bytes, with a
// reset of the command state every 16 frames. The cost tests run over the
// fighter's gauge and skill list, or (a bit of the head) over a full gauge and
// a skill table where the fighter owns every skill and each costs nothing.
// Nothing outside the block is written, the queue's indexes stay in 0-31, and
// the fighter's current node is 0, a built-in node or a node of the file.
#include <cstdint>
#include <cstring>

#include "bench/guarded_pool_file.h"
#include "game/battle/command/command_nodes.h"
#include "game/battle/command/command_state.h"
#include "game/battle/command/command_step.h"
#include "game/battle/fighter_core/fighter_skills.h"
#include "game/battle/state/battle_work.h"
#include "game/render/resources/loaded_file.h"
#include "game/services/input/pads.h"
#include "game/services/loader/loader.h"
#include "rex/memory/guest_access.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/guest/guest_region.h"

namespace {

constexpr size_t kControlBytes = 4;
constexpr int32_t kFrames = 64;
constexpr int32_t kFramesPerReset = 16;

struct Harness : PoolFileHarness {
  qvr1::testing::LoaderPools loader;
  // The skill table of the head's bit 1, all zero: every skill costs nothing and suits every form.
  qvr1::testing::GuestRegion skills{kSkillTableEntries * sizeof(SkillRecord)};
};

void MoveOffsets(const GuardedPoolFile& file, uint32_t size) {
  for (uint32_t at = 0; at + 4 <= size; at += 4) {
    const uint32_t word = rex::Load<uint32_t>(file.address() + at);
    if (word < size) rex::Store<uint32_t>(file.address() + at, word + file.address());
  }
}

bool NodeAllowed(const GuardedPoolFile& file, uint32_t node) {
  if (node == 0u || file.Holds(node, sizeof(CommandNode))) return true;
  for (int32_t k = 0; k < kCommandBuiltinCount; ++k) {
    if (node == CommandBuiltinNode(k)) return true;
  }
  return false;
}

// Fighter 0's frames over the command table `file` of `file_size` bytes, under the head `data`.
void RunCommandTree(const GuardedPoolFile& file, uint32_t file_size, const uint8_t* data) {
  Harness& harness = *GuestFuzzHarness<Harness>();
  const uint32_t handle = qvr1::testing::LoaderPools::Handle(1, file.address(), file_size);
  const uint8_t flags = data[0];
  if ((flags & 1) != 0) MoveOffsets(file, file_size);
  const bool free = (flags & 2) != 0;

  BattleWork& work = *gBattleWorkBlock;
  std::memset(rex::GuestPtr<uint8_t>(gBattleWorkBlock.address()), 0, sizeof(BattleWork));
  *gPadBlock = PadBlock{};
  work.time_step = 1.0f;
  for (int32_t k = 0; k < 8; ++k) work.button_layouts[0][k] = static_cast<uint8_t>(data[1] >> (k % 4));
  FighterWork& f = work.fighters[0];
  f.opponent = rex::GuestAddressOf(&work.fighters[1]);
  f.params = rex::GuestAddressOf(&work.params.fighter_params[0]);
  work.params.fighter_params[0].skill_count = 2;
  work.params.fighter_params[0].skill_ids[0] = static_cast<int16_t>(data[3]);
  f.energy = free ? 100.0f : static_cast<float>(data[2] >> 2);
  f.energy_max = 100.0f;
  f.skill_kind_count[kSkillKindAllOwned] = free ? 1 : 0;
  if (free) std::memset(rex::GuestPtr<uint8_t>(harness.skills.address()), 0, kSkillTableEntries * sizeof(SkillRecord));
  *gSkillTable = free ? harness.skills.address() : 0u;
  f.action_state_b = data[2] & 3;
  f.hit_camera_cooldown = (flags & 4) != 0 ? -1.0f : 0.0f;
  CommandState& c = f.command;
  c.pad_slot = 0;
  c.fighter_index = 0;
  c.view_x = 10.0f;
  c.opponent_view_x = static_cast<float>(data[3]) - 128.0f;
  // The table is installed as the fighter's file takeover installs it: only when its tree is sound.
  c.command_table = CommandTableAccepted(file.address(), FileExtentAround(file.address())) ? file.address() : 0u;
  const uint32_t command = rex::GuestAddressOf(&c);
  CommandStateResetAll(command);
  PadRecord& pad = gPadBlock->records[0];
  for (int32_t frame = 0; frame < kFrames; ++frame) {
    if (frame % kFramesPerReset == kFramesPerReset - 1) CommandStateReset(command);
    const uint8_t b = data[kControlBytes + static_cast<size_t>(frame) % file_size];  // the file's bytes
    for (int32_t k = 0; k < 8; ++k) {
      const int32_t t = pad.hold[8 + k];
      pad.hold[8 + k] = (b >> k & 1) != 0 ? (t > 0 ? t + 1 : 1) : (t > 0 ? 0 : t - 1);
    }
    pad.left_x = static_cast<int8_t>((b & 0x30) * 2 - 64);
    pad.left_y = static_cast<int8_t>((b & 0xC0) - 128);
    pad.held = static_cast<uint16_t>((b & 0x0F) << 4);
    pad.pressed = static_cast<uint16_t>(frame % 3 == 0 ? uint16_t{pad.held} : 0);
    f.action_time = static_cast<float>(frame);
    work.round_clock = static_cast<float>(frame);
    FighterCommandStep(command);
    if (c.queue_write < 0 || c.queue_write > 31 || c.queue_read < 0 || c.queue_read > 31) __builtin_trap();
    if (!NodeAllowed(file, c.current_node) || !NodeAllowed(file, c.pending_node)) __builtin_trap();
  }
  file.CheckGuard();
  LoaderReleaseData(handle);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const int result = StartGuestFuzzing<Harness>();
  *gBattleWork = gBattleWorkBlock.address();
  FighterPairRecordsInit();
  return result;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kControlBytes + 4) return 0;
  const std::optional<GuardedPoolFile> file = GuardedPoolFile::FromInput(data + kControlBytes, size - kControlBytes);
  if (file) RunCommandTree(*file, static_cast<uint32_t>(size - kControlBytes), data);
  return 0;
}
