/*
 * Implements the stage's script commands and enters them in the script engine's command tables.
 * Each command ignores its first parameter, reads its arguments from the thread, leaves any result
 * in the thread's first integer or float register and returns kScriptContinue. A command that
 * can't do its work logs an error and returns the same way, so the script runs on. Changing the
 * stage takes three commands in order: load the next stage, ask until it is loaded, then switch.
 * Most state they share is in the effect work record: the installed stage, the variant index, the
 * flags and the last hit.
 */
#include "game/stage/control/stage_script_commands.h"

#include <cmath>

#include "game/battle/control/battle_start.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/fighter/hits/fighter_hit.h"
#include "game/battle/script_commands/battle_script_commands.h"
#include "game/battle/state/battle_work.h"
#include "game/core/math/vec4.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/script_data_text.h"
#include "game/services/effects/effect_tasks.h"
#include "game/stage/control/effect_system.h"
#include "game/stage/control/stage_loading.h"
#include "game/stage/control/stage_spawn_commands.h"
#include "game/stage/objects/effect_burst.h"
#include "game/stage/objects/effect_helpers.h"
#include "game/stage/objects/effect_param_blocks.h"
#include "game/stage/objects/stage_layer.h"
#include "game/stage/objects/stage_objects.h"
#include "game/stage/objects/stage_rotator.h"
#include "game/stage/passes/effect_fog.h"
#include "game/stage/records/constants.h"
#include "game/stage/records/stage_hits.h"
#include "game/stage/records/stage_records.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/runtime.h"

namespace {

namespace st = qvr1::stage;

using StageScriptGroups = rex::OperationTable<kScriptCommandsPerGroup * st::kStageScriptCommandGroups>;
// One slot for each command of the stage's groups, laid end to end, so a slot's index is its
// command number minus the first group's first number.
REX_GLOBAL(StageScriptGroups, gStageScriptGroups);

constexpr int32_t kStageCmdDamage = 500;
constexpr int32_t kStageCmdNoNextStage = -1;
// In battles of these kinds the load command reports no next stage and requests nothing.
constexpr uint8_t kBattleKindsWithoutStageChange[] = {0, 6, 7};
// A kind mask with every bit set, so the kill isn't limited to certain kinds.
constexpr uint32_t kStageCmdAllFxKinds = 0xFFFFFFFFu;

ScriptThread& CmdThread(uint32_t thread) { return ScriptThreadAt(thread); }
// Integer results go to v[0] with their bits unchanged, so -1 is stored as 0xFFFFFFFF; float
// results go to f[0] instead.
void CmdSetInt(uint32_t thread, int32_t value) { CmdThread(thread).v[0] = static_cast<uint32_t>(value); }
void CmdSetFloat(uint32_t thread, float value) { CmdThread(thread).f[0] = value; }

rex::log::Logger& StageCmdLog() { return rex::log::Get("stage"); }

// The installed stage's model record of the current variant; 0 (logged) when none is installed.
uint32_t CmdStageModelRecord(const char* command) {
  const EffectWork& effects = *gEffectWork;
  const uint32_t entries = effects.installed.entries;
  // Looks at the current variant's entry directly before EffectCurrentResource is called. The `&&`
  // matters: with no entry table the address to load from would be meaningless.
  const bool installed = entries != 0 && rex::Load<uint32_t>(entries + effects.current_index * kEffectWorkEntrySize +
                                                             kEffectWorkEntryRecord) != 0;
  const uint32_t record = installed ? EffectCurrentResource() : 0u;
  if (record == 0) StageCmdLog().error("{}: no stage model is installed; the command does nothing", command);
  return record;
}

// The address of the name the thread's word 0 names inside its data; 0 (logged) when it does not end there.
uint32_t CmdNodeName(uint32_t thread, const char* command) {
  // The argument is an offset from the start of the script's data, not an address. It is checked
  // before it is turned into one, so a name that runs past the data is never handed on.
  const int32_t offset = CommandWord(thread, 0);
  if (!ScriptDataText(CmdThread(thread), offset)) {
    StageCmdLog().error("{}: no node name ends inside the script's data at offset {:#x}", command, offset);
    return 0;
  }
  return CmdThread(thread).v[kRegDataStart] + static_cast<uint32_t>(offset);
}

// The battle's work record; null (logged) outside a battle.
BattleWork* StageCmdBattle(const char* command) {
  BattleWork* battle = BattleWorkGet();
  if (battle == nullptr) StageCmdLog().error("{}: no battle runs; the command does nothing", command);
  return battle;
}

// Shared body of the commands that end one kind of effect; the kind is told by its task priority.
uint32_t CmdKillKind(uint32_t priority) {
  EffectTaskDeleteByPriority(priority);
  return kScriptContinue;
}

// A reference to the stored hit event, so the values are those of the latest hit at the moment the
// command reads them.
const Vec4& CmdHitPoint() { return StageLastHitEvent().contact; }

}  // namespace

void EffectNodeSlotsFill(int32_t value) {
  const uint32_t record = CmdStageModelRecord("EffectNodeSlotsFill");
  if (record == 0) return;
  // The count is signed and the loop is too, so a model with a count of 0 or less is left alone.
  const int32_t count = rex::GuestPtr<NodeStateHeader>(record)->node_count;
  for (int32_t i = 0; i < count; ++i)
    rex::Store<int32_t>(NodeStateMeshIndexAt(record, static_cast<uint32_t>(i)), value);
}

// RandomInt and RandomFloat both draw from this one generator, so the same seed followed by the
// same commands gives the same values.
uint32_t EffectCmdSeedRandom(uint32_t /*work*/, uint32_t thread) {
  sdk::crt::srand(static_cast<uint32_t>(CommandWord(thread, 0)));
  return kScriptContinue;
}

uint32_t EffectCmdRandomInt(uint32_t /*work*/, uint32_t thread) {
  const int32_t divisor = CommandWord(thread, 0);
  // Drawn before the divisor is tested, so a divisor of 0 still uses up one number of the
  // sequence.
  const int32_t r = sdk::crt::rand();
  if (divisor == 0) {
    rex::log::Cpu().error("EffectCmdRandomInt: division of the random value {} by 0; the value itself is the result",
                          r);
    CmdSetInt(thread, r);
    return kScriptContinue;
  }
  // For example 1234 with divisor 100 gives 34. The remainder takes the sign of the random value,
  // so a negative divisor gives no negative result either: -100 also gives 34.
  CmdSetInt(thread, r % divisor);  // rand() lies in 0..32767, so no quotient overflows
  return kScriptContinue;
}

uint32_t EffectCmdRandomFloat(uint32_t /*work*/, uint32_t thread) {
  // The random value is a whole number from 0 to 32767 before it is scaled, so at most 32768
  // different results are possible.
  CmdSetFloat(thread, static_cast<float>(sdk::crt::rand()) * st::ImageFloat(st::kCmdRandomFloatScale));
  return kScriptContinue;
}

// The arguments are indexed from the end: words 5, 4 and 3 are x, y and z of one point and words
// 2, 1 and 0 those of the other. Words 0 to 5 holding 3, 6, 4, 3, 2, 1 stand for the points (4, 6,
// 3) and (1, 2, 3), which are 5 apart. Both w are 1, so w adds no difference.
uint32_t EffectCmdDistance(uint32_t /*work*/, uint32_t thread) {
  rex::GuestLocal<Vec4> a;
  rex::GuestLocal<Vec4> b;
  *a = Vec4{CommandFloat(thread, 5), CommandFloat(thread, 4), CommandFloat(thread, 3), 1.0f};
  *b = Vec4{CommandFloat(thread, 2), CommandFloat(thread, 1), CommandFloat(thread, 0), 1.0f};
  CmdSetFloat(thread, VecDistance(a.address(), b.address()));
  return kScriptContinue;
}

uint32_t EffectCmdSqrt(uint32_t /*work*/, uint32_t thread) {
  // The argument isn't checked; a negative one gives NaN, which goes into the result register.
  CmdSetFloat(thread, std::sqrt(CommandFloat(thread, 0)));
  return kScriptContinue;
}

uint32_t EffectCmdToggleVariant(uint32_t /*work*/, uint32_t /*thread*/) {
  EffectWork& effects = *gEffectWork;
  const uint32_t file_a = effects.installed.files[0];
  if (file_a == 0) {
    StageCmdLog().error("EffectCmdToggleVariant: no stage is installed; the variant stays");
    return kScriptContinue;
  }
  // The stage's data file A holds the number of variants. With only one there is nothing to change
  // to, and the running effects are left alone.
  if (rex::Load<int32_t>(file_a + qvr1::stage::kDataCount) < 2) return kScriptContinue;
  // Effects of the old variant are cleared before the index changes, and the spawn comes after it,
  // because the objects are made for the variant that is current at that moment.
  FxNodeKill(-1, kStageCmdAllFxKinds);
  EffectTaskInit();
  // Turns 0 into 1 and 1 into 0.
  effects.current_index = effects.current_index ^ 1u;
  StageObjectsSpawnAll();
  return kScriptContinue;
}

uint32_t EffectCmdLoadNextStage(uint32_t /*work*/, uint32_t thread) {
  const EffectWork& effects = *gEffectWork;
  const int32_t stage = effects.installed.stage;
  // The next-stage table has two entries per stage, so a variant index above 1 would read the
  // following stage's row.
  if (!StageNumberValid(stage) || effects.current_index > 1u) {
    StageCmdLog().error("EffectCmdLoadNextStage: stage {} variant {} has no next stage", stage,
                        uint32_t{effects.current_index});
    CmdSetInt(thread, kStageCmdNoNextStage);
    return kScriptContinue;
  }
  // Stage 5 with variant 1 reads entry 2 * 5 + 1 = 11, at byte offset 44.
  const int32_t next = rex::Load<int32_t>(st::kStageNextTable +
                                          4u * (2u * static_cast<uint32_t>(stage) + uint32_t{effects.current_index}));
  // Set before the checks below, so each early return reports -1; a real number replaces it only
  // once all have passed.
  CmdSetInt(thread, kStageCmdNoNextStage);
  if (next < 0) return kScriptContinue;
  const BattleWork* battle = StageCmdBattle("EffectCmdLoadNextStage");
  if (battle == nullptr) return kScriptContinue;
  for (const uint8_t kind : kBattleKindsWithoutStageChange) {
    // Returns without a log line, since a battle of such a kind is a normal case and the script
    // sees the -1.
    if (battle->params.battle_kind == kind) return kScriptContinue;
  }
  // The script gets the number as soon as the request is handed over, not when the data has
  // arrived; it has to ask EffectCmdNextStageLoaded for that.
  CmdSetInt(thread, next);
  EffectStageLoadAsync(next);
  return kScriptContinue;
}

uint32_t EffectCmdNextStageLoaded(uint32_t /*work*/, uint32_t thread) {
  // The state is -1 without a pending request, 0 while loading and 1 when over. Both -1 and 1
  // become 1 here, so a script that waits for 1 doesn't hang when nothing was requested.
  CmdSetInt(thread, EffectStageRequestState() == 0 ? 0 : 1);
  return kScriptContinue;
}

uint32_t EffectCmdSwitchToNextStage(uint32_t /*work*/, uint32_t /*thread*/) {
  // Does nothing unless a prepared stage is pending, so the loaded command should have answered 1
  // first. The view parameters are set up afterwards in either case.
  StageDataSwitch();
  BattleSetupViewParams();
  return kScriptContinue;
}

uint32_t EffectCmdShowEffects(uint32_t /*work*/, uint32_t /*thread*/) {
  // Bit 0 alone is changed here and in the hide command. The other flags, such as the 0x20 that a
  // stage switch sets, must survive, hence the read and write back.
  gEffectWork->flags = gEffectWork->flags | 1u;
  return kScriptContinue;
}

uint32_t EffectCmdHideEffects(uint32_t /*work*/, uint32_t /*thread*/) {
  gEffectWork->flags = gEffectWork->flags & ~1u;
  return kScriptContinue;
}

uint32_t EffectCmdSetFog(uint32_t /*work*/, uint32_t thread) {
  // The preset is built on the guest stack because EffectFogApply takes a guest address. It is
  // valid only until this command returns.
  rex::GuestLocal<FogPreset> preset;
  preset->colour = static_cast<uint32_t>(CommandWord(thread, 0));
  preset->aux_a = CommandFloat(thread, 1);
  preset->aux_b = CommandFloat(thread, 2);
  preset->start = CommandFloat(thread, 3);
  preset->end = CommandFloat(thread, 4);
  EffectFogApply(preset.address());
  return kScriptContinue;
}

// The counterpart of EffectCmdSetFog: it takes no arguments, as the values come from the stage and
// not from the script.
uint32_t EffectCmdRestoreStageFog(uint32_t /*work*/, uint32_t /*thread*/) {
  EffectFogApplyStage();
  return kScriptContinue;
}

uint32_t EffectCmdSpawnLayer(uint32_t /*work*/, uint32_t /*thread*/) {
  StageLayerSpawnCurrent();
  return kScriptContinue;
}

uint32_t EffectCmdKillLayer(uint32_t /*work*/, uint32_t /*thread*/) { return CmdKillKind(kStageLayerPriority); }

uint32_t EffectCmdSpawnVariantItem(uint32_t /*work*/, uint32_t /*thread*/) {
  EffectSpawnVariantItem();
  return kScriptContinue;
}

uint32_t EffectCmdKillVariantItem(uint32_t /*work*/, uint32_t /*thread*/) { return CmdKillKind(kVariantItemPriority); }

// Writes the same value into the mesh index of every node, whereas EffectCmdSetNodeSlot changes
// the node that the script names.
uint32_t EffectCmdFillNodeSlots(uint32_t /*work*/, uint32_t thread) {
  EffectNodeSlotsFill(CommandWord(thread, 0));
  return kScriptContinue;
}

uint32_t EffectCmdSetNodeSlot(uint32_t /*work*/, uint32_t thread) {
  const uint32_t record = CmdStageModelRecord("EffectCmdSetNodeSlot");
  // The name is looked up only when there is a record, so a missing stage logs one error and not
  // two. Word 0 is the name's offset and word 1 the new value.
  const uint32_t name = record == 0 ? 0 : CmdNodeName(thread, "EffectCmdSetNodeSlot");
  if (name != 0) EffectNodeSlotSet(record, name, static_cast<uint32_t>(CommandWord(thread, 1)));
  return kScriptContinue;
}

uint32_t EffectCmdGetNodeSlot(uint32_t /*work*/, uint32_t thread) {
  const uint32_t record = CmdStageModelRecord("EffectCmdGetNodeSlot");
  const uint32_t name = record == 0 ? 0 : CmdNodeName(thread, "EffectCmdGetNodeSlot");
  // The result is -1 when no stage model is installed or the name is bad, so the script gets a
  // defined value after a failure too.
  CmdSetInt(thread, name == 0 ? -1 : EffectNodeSlotGet(record, name));
  return kScriptContinue;
}

uint32_t EffectCmdPlaySound(uint32_t /*work*/, uint32_t thread) {
  EffectSoundPlay(CommandWord(thread, 0));
  return kScriptContinue;
}

// A command returns a single float, so the contact point takes three commands. They read the
// stored event separately: a hit that lands between them would mix two points.
uint32_t EffectCmdHitPointX(uint32_t /*work*/, uint32_t thread) {
  CmdSetFloat(thread, CmdHitPoint().x);
  return kScriptContinue;
}

uint32_t EffectCmdHitPointY(uint32_t /*work*/, uint32_t thread) {
  CmdSetFloat(thread, CmdHitPoint().y);
  return kScriptContinue;
}

uint32_t EffectCmdHitPointZ(uint32_t /*work*/, uint32_t thread) {
  CmdSetFloat(thread, CmdHitPoint().z);
  return kScriptContinue;
}

uint32_t EffectCmdSpawnTwoPartAtHit(uint32_t /*work*/, uint32_t /*thread*/) {
  // Hands over the address of the stored hit event in the effect work record, so no arguments are
  // taken from the script.
  EffectSpawnTwoPart(rex::GuestAddressOf(&gEffectWork->last_hit_event[0]));
  return kScriptContinue;
}

uint32_t EffectCmdKillTwoPart(uint32_t /*work*/, uint32_t /*thread*/) { return CmdKillKind(kBurstPriority); }
uint32_t EffectCmdKillA(uint32_t /*work*/, uint32_t /*thread*/) { return CmdKillKind(kEffectParamPriorityA); }
uint32_t EffectCmdKillB(uint32_t /*work*/, uint32_t /*thread*/) { return CmdKillKind(kEffectParamPriorityB); }
uint32_t EffectCmdKillC(uint32_t /*work*/, uint32_t /*thread*/) { return CmdKillKind(kEffectParamPriorityC); }
uint32_t EffectCmdKillD(uint32_t /*work*/, uint32_t /*thread*/) { return CmdKillKind(kEffectParamPriorityD); }

// Unlike the single kills above, this ends four kinds of effect with one command.
uint32_t EffectCmdKillBattleKinds(uint32_t /*work*/, uint32_t /*thread*/) {
  EffectKillBattleKinds();
  return kScriptContinue;
}

uint32_t EffectCmdDamageFighter(uint32_t /*work*/, uint32_t thread) {
  const int32_t player = CommandWord(thread, 0);
  // A result of 0 is set up front, so every refusal below leaves the script with 0 rather than an
  // old register value.
  CmdSetInt(thread, 0);
  const BattleWork* battle = StageCmdBattle("EffectCmdDamageFighter");
  if (battle == nullptr) return kScriptContinue;
  // Checked before the fighter lookup, which takes the player number.
  if (player != 0 && player != 1) {
    StageCmdLog().error("EffectCmdDamageFighter: player {} is refused; only players 0 and 1 are damaged", player);
    return kScriptContinue;
  }
  const uint32_t fighter = BattleSequenceFighter(*battle, player);
  if (fighter == 0) {
    StageCmdLog().error("EffectCmdDamageFighter: the battle has no fighter for player {}", player);
    return kScriptContinue;
  }
  // The damage is fixed at 500 and is not an argument. The script receives what FighterApplyHit
  // returns.
  CmdSetInt(thread, FighterApplyHit(fighter, kStageCmdDamage, kHitNoKnockOut));
  return kScriptContinue;
}

uint32_t EffectCmdScreenOverlayStart(uint32_t /*work*/, uint32_t thread) {
  if (BattleWork* battle = StageCmdBattle("EffectCmdScreenOverlayStart")) {
    // The arguments are in reverse order of use: word 1 is the starting level and word 0 its
    // decay.
    battle->flash_level = CommandFloat(thread, 1);
    battle->flash_decay = CommandFloat(thread, 0);
  }
  return kScriptContinue;
}

uint32_t EffectCmdScreenOverlayStop(uint32_t /*work*/, uint32_t /*thread*/) {
  if (BattleWork* battle = StageCmdBattle("EffectCmdScreenOverlayStop")) {
    // Only the level is overwritten; the decay keeps its last value until the next start command
    // sets both.
    battle->flash_level = st::ImageFloat(st::kMinusOne);
  }
  return kScriptContinue;
}

// Must run before a script uses a stage command. It first links each group's table into the
// extension set and then fills the slots with the commands.
void StageScriptCommandsFill() {
  BattleScriptCommandsFill();  // gives extension set 1 its table of groups when the image's data has none
  // Read only after the call above, because that call may be what puts the address there.
  const uint32_t groups =
      rex::Load<uint32_t>(kScriptExtTablesAddress + 4 * static_cast<uint32_t>(kBattleScriptCommandSet));
  for (uint32_t g = 0; g < st::kStageScriptCommandGroups; ++g) {
    const uint32_t table = gStageScriptGroups.address() + 4 * kScriptCommandsPerGroup * g;
    const uint32_t word = ScriptCommandGroupWord(groups, st::kStageScriptCommandGroupFirst + g, table, "stage");
    // The word is where the group's table address belongs. If none is returned, that group isn't
    // linked, and the loop goes on with the next one.
    if (word != 0u) rex::Store<uint32_t>(word, table);
  }
  // A command number carries its group above the low four bits. Were the first group 3, kFirst
  // would be 48 and command 50 would go to slot 2.
  constexpr uint32_t kFirst = st::kStageScriptCommandGroupFirst << 4;
  using rex::Operation;
  // Each entry's index is relative to kFirst, so a command added here needs a number within the
  // stage's groups; any other would fall outside the table.
  rex::WriteOperationSlots(gStageScriptGroups->slots,
                           {
                               Operation<&EffectCmdSeedRandom>(st::kStageCmdSeedRandom - kFirst),
                               Operation<&EffectCmdRandomInt>(st::kStageCmdRandomInt - kFirst),
                               Operation<&EffectCmdRandomFloat>(st::kStageCmdRandomFloat - kFirst),
                               Operation<&EffectCmdDistance>(st::kStageCmdDistance - kFirst),
                               Operation<&EffectCmdToggleVariant>(st::kStageCmdToggleVariant - kFirst),
                               Operation<&EffectCmdFillNodeSlots>(st::kStageCmdFillNodeSlots - kFirst),
                               Operation<&EffectCmdSetNodeSlot>(st::kStageCmdSetNodeSlot - kFirst),
                               Operation<&EffectCmdGetNodeSlot>(st::kStageCmdGetNodeSlot - kFirst),
                               Operation<&EffectCmdLoadNextStage>(st::kStageCmdLoadNextStage - kFirst),
                               Operation<&EffectCmdNextStageLoaded>(st::kStageCmdNextStageLoaded - kFirst),
                               Operation<&EffectCmdSwitchToNextStage>(st::kStageCmdSwitchToNextStage - kFirst),
                               Operation<&EffectCmdShowEffects>(st::kStageCmdShowEffects - kFirst),
                               Operation<&EffectCmdHideEffects>(st::kStageCmdHideEffects - kFirst),
                               Operation<&EffectCmdPlaySound>(st::kStageCmdPlaySound - kFirst),
                               Operation<&EffectCmdHitPointX>(st::kStageCmdHitPointX - kFirst),
                               Operation<&EffectCmdHitPointY>(st::kStageCmdHitPointY - kFirst),
                               Operation<&EffectCmdHitPointZ>(st::kStageCmdHitPointZ - kFirst),
                               Operation<&EffectCmdDamageFighter>(st::kStageCmdDamageFighter - kFirst),
                               Operation<&EffectCmdSetFog>(st::kStageCmdSetFog - kFirst),
                               Operation<&EffectCmdRestoreStageFog>(st::kStageCmdRestoreStageFog - kFirst),
                               Operation<&EffectCmdSpawnTwoPartAtHit>(st::kStageCmdSpawnTwoPartAtHit - kFirst),
                               Operation<&EffectCmdKillTwoPart>(st::kStageCmdKillTwoPart - kFirst),
                               Operation<&EffectCmdBurstTemplatesA>(st::kStageCmdBurstTemplatesA - kFirst),
                               Operation<&EffectCmdBurstTemplatesB>(st::kStageCmdBurstTemplatesB - kFirst),
                               Operation<&EffectCmdSpawnA>(st::kStageCmdSpawnA - kFirst),
                               Operation<&EffectCmdSpawnAAltMesh>(st::kStageCmdSpawnAAltMesh - kFirst),
                               Operation<&EffectCmdSpawnAFromPoint>(st::kStageCmdSpawnAFromPoint - kFirst),
                               Operation<&EffectCmdKillA>(st::kStageCmdKillA - kFirst),
                               Operation<&EffectCmdSpawnB>(st::kStageCmdSpawnB - kFirst),
                               Operation<&EffectCmdSpawnBSpread>(st::kStageCmdSpawnBSpread - kFirst),
                               Operation<&EffectCmdKillB>(st::kStageCmdKillB - kFirst),
                               Operation<&EffectCmdSprayCAtHit>(st::kStageCmdSprayCAtHit - kFirst),
                               Operation<&EffectCmdKillC>(st::kStageCmdKillC - kFirst),
                               Operation<&EffectCmdSpawnD>(st::kStageCmdSpawnD - kFirst),
                               Operation<&EffectCmdKillD>(st::kStageCmdKillD - kFirst),
                               Operation<&EffectCmdSpawnLayer>(st::kStageCmdSpawnLayer - kFirst),
                               Operation<&EffectCmdKillLayer>(st::kStageCmdKillLayer - kFirst),
                               Operation<&EffectCmdScreenOverlayStart>(st::kStageCmdScreenOverlayStart - kFirst),
                               Operation<&EffectCmdScreenOverlayStop>(st::kStageCmdScreenOverlayStop - kFirst),
                               Operation<&EffectCmdKillBattleKinds>(st::kStageCmdKillBattleKinds - kFirst),
                               Operation<&EffectCmdSpawnVariantItem>(st::kStageCmdSpawnVariantItem - kFirst),
                               Operation<&EffectCmdKillVariantItem>(st::kStageCmdKillVariantItem - kFirst),
                               Operation<&EffectCmdSqrt>(st::kStageCmdSqrt - kFirst),
                           });
}

REX_FUNC_AT(EffectNodeSlotsFill, 0x820C0670);
REX_FUNC_AT(EffectCmdSeedRandom, 0x820C06C8);
REX_FUNC_AT(EffectCmdRandomInt, 0x820C06F8);
REX_FUNC_AT(EffectCmdRandomFloat, 0x820C0760);
REX_FUNC_AT(EffectCmdDistance, 0x820C07B8);
REX_FUNC_AT(EffectCmdToggleVariant, 0x820C0828);
REX_FUNC_AT(EffectCmdFillNodeSlots, 0x820C0888);
REX_FUNC_AT(EffectCmdSetNodeSlot, 0x820C08B8);
REX_FUNC_AT(EffectCmdGetNodeSlot, 0x820C0910);
REX_FUNC_AT(EffectCmdLoadNextStage, 0x820C0968);
REX_FUNC_AT(EffectCmdNextStageLoaded, 0x820C09F8);
REX_FUNC_AT(EffectCmdSwitchToNextStage, 0x820C0A38);
REX_FUNC_AT(EffectCmdShowEffects, 0x820C0A60);
REX_FUNC_AT(EffectCmdHideEffects, 0x820C0A80);
REX_FUNC_AT(EffectCmdPlaySound, 0x820C0AA0);
REX_FUNC_AT(EffectCmdHitPointX, 0x820C0AD0);
REX_FUNC_AT(EffectCmdHitPointY, 0x820C0AE8);
REX_FUNC_AT(EffectCmdHitPointZ, 0x820C0B00);
REX_FUNC_AT(EffectCmdDamageFighter, 0x820C0B18);
REX_FUNC_AT(EffectCmdSetFog, 0x820C0B70);
REX_FUNC_AT(EffectCmdRestoreStageFog, 0x820C0BC8);
REX_FUNC_AT(EffectCmdSpawnTwoPartAtHit, 0x820C0BF0);
REX_FUNC_AT(EffectCmdKillTwoPart, 0x820C0C28);
REX_FUNC_AT(EffectCmdKillA, 0x820C1270);
REX_FUNC_AT(EffectCmdKillB, 0x820C16C8);
REX_FUNC_AT(EffectCmdKillC, 0x820C19E0);
REX_FUNC_AT(EffectCmdKillD, 0x820C1B90);
REX_FUNC_AT(EffectCmdSpawnLayer, 0x820C1BB8);
REX_FUNC_AT(EffectCmdKillLayer, 0x820C1C48);
REX_FUNC_AT(EffectCmdScreenOverlayStart, 0x820C1C70);
REX_FUNC_AT(EffectCmdScreenOverlayStop, 0x820C1CA8);
REX_FUNC_AT(EffectCmdKillBattleKinds, 0x820C1CD0);
REX_FUNC_AT(EffectCmdSpawnVariantItem, 0x820C1D10);
REX_FUNC_AT(EffectCmdKillVariantItem, 0x820C1D38);
REX_FUNC_AT(EffectCmdSqrt, 0x820C1D60);
