#include "tests/support/battle/demo_battle_command_files.h"

#include <cstddef>
#include <cstring>
#include <iterator>

#include "game/battle/com/com_ai_view.h"
#include "game/battle/command/command_nodes.h"
#include "game/battle/hud/constants.h"
#include "game/battle/state/battle_interface.h"
#include "game/battle/state/character_table.h"
#include "game/battle/state/constants.h"
#include "tests/game/render/relocatable_files.h"
#include "tests/support/files/archive_entry.h"
#include "tests/support/files/com_ai_data_builder.h"
#include "tests/support/files/script_assembler.h"

namespace qvr1::testing {
namespace {

// A character's tables: the command table, the motion table, the script bank.
constexpr int32_t kCommandTableOf = kCharacterTableFileOf;
constexpr int32_t kCommandScriptBankOf = kCommandTableOf + 2;
// A command table: the chunk's node count at +4 and its first node (the root) at +8.
constexpr uint32_t kCommandCountAt = 4;
constexpr uint32_t kCommandRootAt = 16;
// The command nodes' ground and airborne action words and their skill word.
constexpr uint32_t kCommandGroundActionAt = 24;
constexpr uint32_t kCommandAirActionAt = 26;
constexpr int16_t kCommandNoSkill = -1;
constexpr int16_t kCommandOpenWindow = 30000;
// The computer opponent's block of a command: a weight of 100, every factor neutral.
constexpr uint16_t kCommandNeutralFactor = 256;
constexpr uint16_t kCommandBaseWeight = 100;
constexpr uint8_t kCommandEarlyWeight = 50;
constexpr uint8_t kCommandShare = 50;
constexpr uint8_t kCommandDownHold = 10;

// The computer opponent's distances (every character alike) and its levels.
constexpr int16_t kDemoComAiNear = 150;
constexpr int16_t kDemoComAiFar = 300;
constexpr int16_t kDemoComAiHoldCancel = 80;
constexpr int16_t kDemoComAiReach = 150;
constexpr int8_t kDemoComAiReachBonus = 10;
constexpr int32_t kDemoComAiLevels = kComAiMaxLevel + 1;
// A level-pick table covers every battle number it is read by: kind 0 reads entry b - 1 of battle number b, and
// the presets of game mode 1 number their battles up to 40.
constexpr uint32_t kDemoComAiPickBytes = 40;
// The level of every battle kind that no level option sets (the demo battle's among them).
constexpr uint8_t kDemoComAiPickedLevel = 4;
// The levels the two level options' five values (EASY to MASTER) pick, in the battle kinds that take one (0 and 1).
constexpr uint8_t kDemoComAiOptionLevels[] = {0, 4, 8, 12, 15};
constexpr int32_t kDemoComAiOptionKinds[] = {0, 1};
// How the computer fights from a level on: the think step's percentages by band (near, middle, far) for
// candidates 0 (stand), 1 (guard), 2 (step in), 3 (side-step), 4 (charge) and 5 (the commands); columns 6 to 8
// neutral. Levels 0 to 3 step in from afar and stand up close, never attacking (a level to learn on), 4 to 7 fight as
// the demo battle does, and each group after them guards and attacks more.
struct DemoComAiTemper {
  int32_t first_level;
  uint8_t percent[kComAiBands][kComAiColumns];
};
constexpr DemoComAiTemper kDemoComAiTempers[] = {
    {0, {{100, 0, 0, 0, 0, 0, 50, 50, 50}, {20, 0, 80, 0, 0, 0, 50, 50, 50}, {10, 0, 90, 0, 0, 0, 50, 50, 50}}},
    {4, {{20, 20, 10, 10, 0, 60, 50, 50, 50}, {20, 10, 40, 10, 0, 40, 50, 50, 50}, {10, 0, 90, 0, 0, 0, 50, 50, 50}}},
    {8, {{10, 30, 10, 10, 0, 80, 50, 50, 50}, {10, 20, 50, 10, 0, 60, 50, 50, 50}, {5, 0, 95, 0, 0, 0, 50, 50, 50}}},
    {12, {{5, 35, 5, 10, 0, 95, 50, 50, 50}, {5, 25, 50, 10, 0, 75, 50, 50, 50}, {0, 0, 100, 0, 0, 0, 50, 50, 50}}},
    {15, {{0, 40, 0, 10, 0, 110, 50, 50, 50}, {0, 30, 50, 10, 0, 90, 50, 50, 50}, {0, 0, 100, 0, 0, 0, 50, 50, 50}}},
};

// A HUD command list: its record count at +4, the records' offset at +8.
constexpr uint32_t kCommandListRecordsAt = 16;

// A signed 16-bit field at `at`.
void CommandHalf(FileBytes& file, uint32_t at, int16_t value) { file.Half(at, static_cast<uint16_t>(value)); }

// The node at `at` (offsets from the chunk) with `children` child offsets.
void PutCommandNode(FileBytes& file, uint32_t at, int16_t direction, int16_t buttons,
                    const std::vector<uint32_t>& children) {
  CommandHalf(file, at + offsetof(CommandNode, direction), direction);
  CommandHalf(file, at + offsetof(CommandNode, buttons), buttons);
  CommandHalf(file, at + offsetof(CommandNode, window_end), kCommandOpenWindow);
  CommandHalf(file, at + offsetof(CommandNode, child_count), static_cast<int16_t>(children.size()));
  CommandHalf(file, at + offsetof(CommandNode, skill), kCommandNoSkill);
  for (size_t i = 0; i < children.size(); ++i) file.Word(CommandChild(at, static_cast<int32_t>(i)), children[i]);
}

void PutComAiBlock(FileBytes& file, uint32_t node, int16_t reach) {
  const auto factor = [&](uint32_t at, uint16_t value) { file.Half(node + at, value); };
  factor(offsetof(ComAiNode, base_weight), kCommandBaseWeight);
  factor(offsetof(ComAiNode, row7_factor), kCommandNeutralFactor);
  CommandHalf(file, node + offsetof(ComAiNode, reach), reach);
  file.Byte(node + offsetof(ComAiNode, early_weight), kCommandEarlyWeight);
  for (const uint32_t at :
       {offsetof(ComAiNode, energy_factor), offsetof(ComAiNode, row5_factor), offsetof(ComAiNode, row24_factor),
        offsetof(ComAiNode, facing_factor), offsetof(ComAiNode, rival_factor)}) {
    factor(at, kCommandNeutralFactor);
  }
  file.Byte(node + offsetof(ComAiNode, side_share), kCommandShare);
  file.Byte(node + offsetof(ComAiNode, step_share), kCommandShare);
  file.Byte(node + offsetof(ComAiNode, down_hold), kCommandDownHold);
}

std::vector<uint8_t> CommandWaitingScriptBank() {
  ScriptAssembler code;
  code.Op("ScriptOpWait", {I16(30000)}).Op("ScriptOpJump", {I8(0)});
  return ScriptBankBytes(code, {0});
}

std::vector<uint8_t> DemoCommandListFile() {
  constexpr auto kRecords = static_cast<uint32_t>(std::size(kDemoTreeCommands));
  FileBytes file(kCommandListRecordsAt + sizeof(CommandRecord) * kRecords, "");
  file.Word(4, kRecords).Word(8, kCommandListRecordsAt);
  for (uint32_t k = 0; k < kRecords; ++k) {
    const uint32_t at = kCommandListRecordsAt + sizeof(CommandRecord) * k;
    file.Word(at + offsetof(CommandRecord, skill_id), static_cast<uint32_t>(kDemoTreeCommands[k].skill));
    file.Byte(at + offsetof(CommandRecord, inputs), static_cast<uint8_t>(kDemoTreeCommands[k].icon));
    file.Byte(at + offsetof(CommandRecord, inputs) + 1, kCommandInputEnd);
  }
  return file.bytes();
}

// The temper of `level`: the last whose first level it has reached.
const DemoComAiTemper& DemoComAiTemperOf(int32_t level) {
  const DemoComAiTemper* temper = &kDemoComAiTempers[0];
  for (const DemoComAiTemper& t : kDemoComAiTempers)
    if (t.first_level <= level) temper = &t;
  return *temper;
}

ComAiLevelEntry DemoComAiLevel(int32_t number) {
  ComAiLevelEntry level = ComAiFlatLevel(0);
  std::memcpy(level.percent, DemoComAiTemperOf(number).percent, sizeof(level.percent));
  // Guard and charge answer the situation with their own factors; the rest stay neutral.
  for (rex::be<uint16_t>* factor : {&level.guard_held9,      &level.guard_own23,  &level.guard_low,
                                    &level.charge_full,      &level.charge_low,   &level.charge_opponent9,
                                    &level.side_few,         &level.side_many,    &level.act_held9,
                                    &level.act_opponent95,   &level.act_punish,   &level.act_reach,
                                    &level.act_hit_few,      &level.act_hit_many, &level.act_facing,
                                    &level.banded_mid,       &level.banded_far,   &level.banded_lead,
                                    &level.close_hit,        &level.close_guard,  &level.close_plan9,
                                    &level.close_guard_time, &level.blend,        &level.row7_scale,
                                    &level.column8_form,     &level.column6_hit,  &level.column6_opponent95,
                                    &level.variant_low,      &level.variant_far}) {
    *factor = kCommandNeutralFactor;
  }
  for (rex::be<uint16_t>& factor : level.column7_by_state) factor = kCommandNeutralFactor;
  level.charge_full_percent = 100;
  level.charge_low_percent = 30;
  level.early_end = 50;
  level.act_far_percent = 0;
  const uint8_t holds[][2] = {{20, 20}, {30, 20}, {20, 10}, {20, 10}, {10, 10}, {10, 10}, {30, 30}};
  uint8_t* pairs[] = {level.hold_guard,     level.hold_far_jump,  level.hold_mid_jump, level.hold_mid_step,
                      level.hold_near_jump, level.hold_near_step, level.hold_charge};
  for (size_t i = 0; i < std::size(pairs); ++i) std::memcpy(pairs[i], holds[i], 2);
  level.mid_jump_percent = 30;
  level.near_jump_percent = 10;
  level.near_dash_percent = 20;
  level.near_step_percent = 30;
  for (uint8_t& chance : level.window_chance) chance = 50;
  level.plan7_leave = 50;
  level.plan9_near = 50;
  level.plan9_far = 50;
  level.gauge_base = 50;
  level.gauge_step = 1;
  for (uint8_t& chance : level.low_chance) chance = 50;
  return level;
}

}  // namespace

std::vector<uint8_t> DemoCommandTableFile() {
  constexpr auto kNodes = static_cast<uint32_t>(std::size(kDemoTreeCommands));
  const uint32_t first = kCommandRootAt + kCommandChildren + 4u * kNodes;
  const uint32_t node_bytes = sizeof(CommandNode);
  FileBytes file(first + node_bytes * kNodes, kBattleDataTagA);
  file.Word(kCommandCountAt, 1 + kNodes).Word(kCommandTableRoot, kCommandRootAt);
  std::vector<uint32_t> commands;
  for (uint32_t k = 0; k < kNodes; ++k) commands.push_back(first + node_bytes * k);
  PutCommandNode(file, kCommandRootAt, kCommandNoDirection, 0, commands);
  for (uint32_t k = 0; k < kNodes; ++k) {
    const DemoTreeCommand& command = kDemoTreeCommands[k];
    const uint32_t node = commands[k];
    PutCommandNode(file, node, command.direction, command.buttons, {});
    CommandHalf(file, node + kCommandGroundActionAt, command.action);
    CommandHalf(file, node + kCommandAirActionAt, command.action);
    if (command.reach != 0) PutComAiBlock(file, node, command.reach);
  }
  return file.bytes();
}

std::vector<uint8_t> DemoComAiDataFile() {
  ComAiTestData data;
  ComAiCharEntry character{};
  character.near_bound = kDemoComAiNear;
  character.far_bound = kDemoComAiFar;
  character.hold_cancel = kDemoComAiHoldCancel;
  character.reach = kDemoComAiReach;
  character.reach_bonus = kDemoComAiReachBonus;
  data.characters.assign(kCharacterCount, character);
  for (int32_t number = 0; number < kDemoComAiLevels; ++number) data.levels.push_back(DemoComAiLevel(number));
  for (std::vector<uint8_t>& pick : data.picks) pick.assign(kDemoComAiPickBytes, kDemoComAiPickedLevel);
  for (const int32_t kind : kDemoComAiOptionKinds) {
    const ComAiPickGroup& group = kComAiPickGroups[kind];
    for (int32_t option = 0; option < group.count; ++option) {
      data.picks[static_cast<size_t>(group.first + option)].assign(kDemoComAiPickBytes, kDemoComAiOptionLevels[option]);
    }
  }
  return BuildComAiDataFile(data);
}

void PutDemoBattleCommandFiles(std::vector<std::vector<uint8_t>>& entries) {
  for (int32_t character = 0; character < kCharacterCount; ++character) {
    const int32_t base = kCharacterFirstFile[character];
    PutArchiveEntry(entries, base + kCommandTableOf, DemoCommandTableFile());
    PutArchiveEntry(entries, base + kCommandScriptBankOf, CommandWaitingScriptBank());
    PutArchiveEntry(entries, base + hud_constants::kCommandListFileOf, DemoCommandListFile());
  }
  PutArchiveEntry(entries, kComAiDataFileId, DemoComAiDataFile());
}

}  // namespace qvr1::testing
