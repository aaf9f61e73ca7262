/*
 * Connects script command numbers to the functions that carry them out, through three levels: a
 * word of the script engine's extension tables leads to the battle set's group table, a word of
 * that table leads to a group, and the group holds a slot for each command.
 * BattleScriptCommandsFill finds or installs the group table, claims the nine group words through
 * ScriptCommandGroupWord and then writes the slots. A group word that is out of reach or taken
 * stops the fill with a log entry.
 */
#include "game/battle/script_commands/battle_script_commands.h"

#include "game/battle/battle_log.h"
#include "game/battle/camera/camera_script.h"
#include "game/battle/effect_script/fx_burst_commands.h"
#include "game/battle/effect_script/fx_object_hooks.h"
#include "game/battle/effect_script/fx_script_commands.h"
#include "game/battle/effect_script/fx_shot_commands.h"
#include "game/battle/fighter/round/round_clock_commands.h"
#include "game/battle/script_commands/constants.h"
#include "game/battle/script_commands/fighter_script_commands.h"
#include "game/battle/script_commands/status_commands.h"
#include "game/script/engine/constants.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_memory.h"

#include <utility>

// One slot table for each command group. They are guest globals because the group words store
// their guest addresses, which must stay valid for as long as scripts can run commands.
REX_GLOBAL(BattleScriptGroup, gBattleScriptGroup);
REX_GLOBAL(BattleScriptGroup, gFxScriptGroupA);
REX_GLOBAL(BattleScriptGroup, gFxScriptGroupB);
REX_GLOBAL(BattleScriptGroup, gFxScriptGroupC);
REX_GLOBAL(BattleScriptGroup, gFxScriptGroupD);
REX_GLOBAL(BattleScriptGroup, gFighterScriptGroupA);
REX_GLOBAL(BattleScriptGroup, gFighterScriptGroupB);
REX_GLOBAL(BattleScriptGroup, gFighterScriptGroupC);
REX_GLOBAL(BattleScriptGroup, gFighterScriptGroupD);

namespace {

constexpr uint32_t kScriptCommandGroups = 0x1000;
// Masking with the count minus one gives the place within a group only if kScriptCommandsPerGroup
// is a power of two; with another count, commands would land on wrong slots.
constexpr uint32_t kScriptCommandEntryMask = kScriptCommandsPerGroup - 1;

// The battle set's own group table, 0x1000 words or 16384 bytes, used just when the engine has no
// table for the set yet. A word holds the guest address of a group's slot table, or 0 while the
// group is free.
struct BattleScriptGroups {
  rex::be<uint32_t> groups[kScriptCommandGroups];
};
REX_GLOBAL(BattleScriptGroups, gBattleScriptGroups);

// Drops the group part of a command number and keeps its place within the group. With 16 commands
// per group, for example, the mask would be 0xF and number 0x123 would give entry 3. Since the
// group part is lost, a command must be listed under the table of its own group.
constexpr uint32_t Entry(uint32_t number) { return number & kScriptCommandEntryMask; }

// The fighter script commands' four groups.
void FighterScriptCommandsFill() {
  using rex::Operation;
  // Writes slots only; the group words that lead to these tables are set by
  // BattleScriptCommandsFill before it calls this. The point reads are split over two tables: x
  // and y stand here, z in group B.
  rex::WriteOperationSlots(gFighterScriptGroupA->slots,
                           {Operation<&FighterCmdResetState>(Entry(kScriptCmdFighterResetState)),
                            Operation<&FighterCmdPushBack>(Entry(kScriptCmdFighterPushBack)),
                            Operation<&FighterCmdSetMoveParams>(Entry(kScriptCmdFighterSetMoveParams)),
                            Operation<&FighterCmdSetVector36752>(Entry(kScriptCmdFighterSetVector36752)),
                            Operation<&FighterCmdStartFormChange>(Entry(kScriptCmdFighterStartFormChange)),
                            Operation<&FighterCmdSetFloat36772>(Entry(kScriptCmdFighterSetFloat36772)),
                            Operation<&FighterCmdResetSkillValue>(Entry(kScriptCmdFighterResetSkillValue)),
                            Operation<&FighterCmdSetRootMotionMask>(Entry(kScriptCmdFighterSetRootMotionMask)),
                            Operation<&FighterCmdStartSequence>(Entry(kScriptCmdFighterStartSequence)),
                            Operation<&FighterCmdSetAirborne>(Entry(kScriptCmdFighterSetAirborne)),
                            Operation<&FighterCmdGetFloorClearance>(Entry(kScriptCmdFighterGetFloorClearance)),
                            Operation<&FighterCmdGetSkillValue>(Entry(kScriptCmdFighterGetSkillValue)),
                            Operation<&FighterCmdGetEnergy>(Entry(kScriptCmdFighterGetEnergy)),
                            Operation<&FighterCmdSetFlag42553>(Entry(kScriptCmdFighterSetFlag42553)),
                            Operation<&FighterCmdGetPointX>(Entry(kScriptCmdFighterGetPointX)),
                            Operation<&FighterCmdGetPointY>(Entry(kScriptCmdFighterGetPointY))});
  // Battle commands share this table with fighter commands, so the prefix of a function does not
  // tell its group; the command number does.
  rex::WriteOperationSlots(gFighterScriptGroupB->slots,
                           {Operation<&FighterCmdGetPointZ>(Entry(kScriptCmdFighterGetPointZ)),
                            Operation<&FighterCmdGetAction>(Entry(kScriptCmdFighterGetAction)),
                            Operation<&FighterCmdGetCharacter>(Entry(kScriptCmdFighterGetCharacter)),
                            Operation<&FighterCmdGetAirborne>(Entry(kScriptCmdFighterGetAirborne)),
                            Operation<&FighterCmdSetForm>(Entry(kScriptCmdFighterSetForm)),
                            Operation<&FighterCmdCountSkill>(Entry(kScriptCmdFighterCountSkill)),
                            Operation<&FighterCmdApplyEventCounter>(Entry(kScriptCmdFighterApplyEventCounter)),
                            Operation<&FighterCmdAddEnergy>(Entry(kScriptCmdFighterAddEnergy)),
                            Operation<&BattleCmdGetTimeStep>(Entry(kScriptCmdBattleGetTimeStep)),
                            Operation<&BattleCmdFxPreset>(Entry(kScriptCmdBattleFxPreset)),
                            Operation<&BattleCmdSetFxVector>(Entry(kScriptCmdBattleSetFxVector)),
                            Operation<&BattleCmdFxConfigure>(Entry(kScriptCmdBattleFxConfigure)),
                            Operation<&BattleCmdFxCreate>(Entry(kScriptCmdBattleFxCreate)),
                            Operation<&BattleCmdFxEnd>(Entry(kScriptCmdBattleFxEnd)),
                            Operation<&FighterCmdPlayVoice>(Entry(kScriptCmdFighterPlayVoice)),
                            Operation<&BattleCmdPlaySound>(Entry(kScriptCmdBattlePlaySound))});
  rex::WriteOperationSlots(gFighterScriptGroupC->slots,
                           {Operation<&FighterCmdPlaySound>(Entry(kScriptCmdFighterPlaySound)),
                            Operation<&FighterCmdStopVoice>(Entry(kScriptCmdFighterStopVoice)),
                            Operation<&StreamCmdPlay>(Entry(kScriptCmdStreamPlay)),
                            Operation<&StreamCmdResume>(Entry(kScriptCmdStreamResume)),
                            Operation<&StreamCmdStop>(Entry(kScriptCmdStreamStop)),
                            Operation<&StreamCmdSetVolume>(Entry(kScriptCmdStreamSetVolume)),
                            Operation<&FighterCmdStartPointTask>(Entry(kScriptCmdFighterStartPointTask)),
                            Operation<&FighterCmdSetRoundMarks>(Entry(kScriptCmdFighterSetRoundMarks)),
                            Operation<&FighterCmdSetByte42569>(Entry(kScriptCmdFighterSetByte42569)),
                            Operation<&BattleCmdResetFighters>(Entry(kScriptCmdBattleResetFighters)),
                            Operation<&BattleCmdSwapSides>(Entry(kScriptCmdBattleSwapSides)),
                            Operation<&BattleCmdGetPointX>(Entry(kScriptCmdBattleGetPointX)),
                            Operation<&BattleCmdGetPointY>(Entry(kScriptCmdBattleGetPointY)),
                            Operation<&BattleCmdGetPointZ>(Entry(kScriptCmdBattleGetPointZ)),
                            Operation<&FighterCmdExtraSetMode>(Entry(kScriptCmdFighterExtraSetMode)),
                            Operation<&FighterCmdExtraStop>(Entry(kScriptCmdFighterExtraStop))});
  // The two general wait commands are entered among the fighter commands, so scripts find them
  // only once this group is linked and filled.
  rex::WriteOperationSlots(gFighterScriptGroupD->slots,
                           {Operation<&BattleCmdSyncParts>(Entry(kScriptCmdBattleSyncParts)),
                            Operation<&FighterCmdVibrateSlow>(Entry(kScriptCmdFighterVibrateSlow)),
                            Operation<&FighterCmdVibrateFast>(Entry(kScriptCmdFighterVibrateFast)),
                            Operation<&FighterCmdClearPad>(Entry(kScriptCmdFighterClearPad)),
                            Operation<&ScriptCmdWaitFor>(Entry(kScriptCmdWaitFor)),
                            Operation<&ScriptCmdWaitUntil>(Entry(kScriptCmdWaitUntil)),
                            Operation<&FighterCmdPlace>(Entry(kScriptCmdFighterPlace)),
                            Operation<&FighterCmdTurn>(Entry(kScriptCmdFighterTurn)),
                            Operation<&FighterCmdScriptedMove>(Entry(kScriptCmdFighterScriptedMove)),
                            Operation<&FighterCmdStartDash>(Entry(kScriptCmdFighterStartDash)),
                            Operation<&FighterCmdAttachToOpponent>(Entry(kScriptCmdFighterAttachToOpponent))});
}

}  // namespace

// Finds the word of one command group and checks that `table` may be entered there. It returns the
// word's guest address, or 0 after logging the reason. It stores nothing itself, so the caller has
// to write `table` to the address it gets. `owner` just names the caller in the log.
uint32_t ScriptCommandGroupWord(uint32_t groups, uint32_t group, uint32_t table, const char* owner) {
  // Group words are 4 bytes apart: a table at 0x82000000 and group 0x12 give the word at
  // 0x82000048.
  const uint32_t word = groups + 4 * group;
  // The commit test has to come before the load: `groups` may be a table set up elsewhere, and the
  // word must exist before it is read.
  if (!rex::memory::GuestMemory::Instance().IsCommitted(word, 4)) {
    BattleLog().error(
        "{}: the script command group 0x{:X} lies outside guest memory (table at 0x{:08X}); its commands are not "
        "entered",
        owner, group, groups);
    return 0u;
  }
  const uint32_t held = rex::Load<uint32_t>(word);
  // A free word (0) and one already holding this same table both pass, so a repeated fill
  // succeeds. A different value means that other commands own the group, and replacing it would
  // cut them off.
  if (held != 0u && held != table) {
    BattleLog().error(
        "{}: the script command group 0x{:X} of the table at 0x{:08X} already holds 0x{:08X}; its commands are not "
        "entered",
        owner, group, groups, held);
    return 0u;
  }
  return word;
}

// Enters the battle's commands in the script engine's tables: the set word, then the group words,
// then the slots. It can run again, since it reuses the set's table and accepts its own group
// words. It returns nothing to the caller; a refusal shows up in the log alone.
void BattleScriptCommandsFill() {
  // The extension tables are addressed as 4-byte words indexed by command set; the word holds the
  // guest address of that set's group table.
  const uint32_t set_word = kScriptExtTablesAddress + 4 * static_cast<uint32_t>(kBattleScriptCommandSet);
  uint32_t groups = rex::Load<uint32_t>(set_word);
  // An existing table is kept so that groups entered there by others stay reachable. Just an empty
  // word gets the table defined above.
  if (groups == 0u) {
    groups = gBattleScriptGroups.address();
    rex::Store<uint32_t>(set_word, groups);
  }
  // The first element spells out std::pair so that the braced pairs after it take its type. A pair
  // must join a group number with the table whose slots are written for that group below, or
  // numbers would reach functions of another group.
  for (const auto& [group, table] : {std::pair{kBattleScriptCommandGroup, gBattleScriptGroup.address()},
                                     {kFxScriptCommandGroupA, gFxScriptGroupA.address()},
                                     {kFxScriptCommandGroupB, gFxScriptGroupB.address()},
                                     {kFxScriptCommandGroupC, gFxScriptGroupC.address()},
                                     {kFxScriptCommandGroupD, gFxScriptGroupD.address()},

                                     {kFighterScriptCommandGroupA, gFighterScriptGroupA.address()},
                                     {kFighterScriptCommandGroupB, gFighterScriptGroupB.address()},
                                     {kFighterScriptCommandGroupC, gFighterScriptGroupC.address()},
                                     {kFighterScriptCommandGroupD, gFighterScriptGroupD.address()}}) {
    const uint32_t group_word = ScriptCommandGroupWord(groups, group, table, "battle");
    // One refused group ends the fill: groups later in the list are not entered, and the slot
    // writes below do not run.
    if (group_word == 0u) return;
    rex::Store<uint32_t>(group_word, table);
  }
  using rex::Operation;
  // Linking before filling works because the group word holds the table's address, not a copy, so
  // slots written from here on are found through it.
  rex::WriteOperationSlots(gBattleScriptGroup->slots,
                           {Operation<&ScriptCameraModeAtFighter>(Entry(kScriptCmdCameraModeAtFighter)),
                            Operation<&ScriptFighterMarker>(Entry(kScriptCmdFighterMarker)),
                            Operation<&StatusCmdBackdropFill>(Entry(kScriptCmdBackdropFill)),
                            Operation<&StatusCmdBackdropDrain>(Entry(kScriptCmdBackdropDrain)),
                            Operation<&StatusCmdBackdropState>(Entry(kScriptCmdBackdropState)),
                            Operation<&StatusCmdSetBackdropColour>(Entry(kScriptCmdSetBackdropColour)),
                            Operation<&StatusCmdGiveSkill>(Entry(kScriptCmdGiveSkill)),
                            Operation<&StatusCmdHudShow>(Entry(kScriptCmdHudShow)),
                            Operation<&BattleScriptResetClock>(Entry(kScriptCmdResetClock)),
                            Operation<&BattleScriptReadClock>(Entry(kScriptCmdReadClock)),
                            Operation<&BattleScriptFighterReact>(Entry(kScriptCmdFighterReact))});
  // The Inst and Bind forms of an operation are separate commands with their own entries. Swapping
  // two constants would still build, and would send scripts to the other form.
  rex::WriteOperationSlots(gFxScriptGroupA->slots,
                           {Operation<&FxCmdObjReset>(Entry(kScriptCmdFxObjReset)),
                            Operation<&FxCmdObjRelease>(Entry(kScriptCmdFxObjRelease)),
                            Operation<&FxCmdObjSetModelFile>(Entry(kScriptCmdFxObjSetModelFile)),
                            Operation<&FxCmdObjSetTexture>(Entry(kScriptCmdFxObjSetTexture)),
                            Operation<&FxCmdObjLoadInstMotion>(Entry(kScriptCmdFxObjLoadInstMotion)),
                            Operation<&FxCmdObjLoadBindMotion>(Entry(kScriptCmdFxObjLoadBindMotion)),
                            Operation<&FxCmdObjSetTextureParams>(Entry(kScriptCmdFxObjSetTextureParams)),
                            Operation<&FxCmdObjSetScrollSpeed>(Entry(kScriptCmdFxObjSetScrollSpeed)),
                            Operation<&FxCmdObjSelectInstMotion>(Entry(kScriptCmdFxObjSelectInstMotion)),
                            Operation<&FxCmdObjSelectBindMotion>(Entry(kScriptCmdFxObjSelectBindMotion)),
                            Operation<&FxCmdObjSetInstSpeed>(Entry(kScriptCmdFxObjSetInstSpeed)),
                            Operation<&FxCmdObjSetBindSpeed>(Entry(kScriptCmdFxObjSetBindSpeed)),
                            Operation<&FxCmdObjSetInstTime>(Entry(kScriptCmdFxObjSetInstTime)),
                            Operation<&FxCmdObjSetBindTime>(Entry(kScriptCmdFxObjSetBindTime)),
                            Operation<&FxCmdObjSetPosition>(Entry(kScriptCmdFxObjSetPosition)),
                            Operation<&FxCmdObjSetPositionToRefPoint>(Entry(kScriptCmdFxObjSetPositionToRefPoint))});
  // FxKillAll is entered directly, without a command wrapper of its own, so its signature has to
  // stay one that can serve as a script operation.
  rex::WriteOperationSlots(gFxScriptGroupB->slots,
                           {Operation<&FxCmdObjTranslate>(Entry(kScriptCmdFxObjTranslate)),
                            Operation<&FxCmdObjRotate>(Entry(kScriptCmdFxObjRotate)),
                            Operation<&FxCmdObjScaleAxes>(Entry(kScriptCmdFxObjScaleAxes)),
                            Operation<&FxCmdObjFaceCamera>(Entry(kScriptCmdFxObjFaceCamera)),
                            Operation<&FxCmdObjSetColor>(Entry(kScriptCmdFxObjSetColor)),
                            Operation<&FxCmdObjSetAlpha>(Entry(kScriptCmdFxObjSetAlpha)),
                            Operation<&FxCmdObjSetAlphaSpeed>(Entry(kScriptCmdFxObjSetAlphaSpeed)),
                            Operation<&FxCmdObjSetScale>(Entry(kScriptCmdFxObjSetScale)),
                            Operation<&FxCmdObjSetScaleSpeed>(Entry(kScriptCmdFxObjSetScaleSpeed)),
                            Operation<&FxCmdObjSetTint>(Entry(kScriptCmdFxObjSetTint)),
                            Operation<&FxCmdObjSetTimeScaled>(Entry(kScriptCmdFxObjSetTimeScaled)),
                            Operation<&FxKillAll>(Entry(kScriptCmdFxKillAll))});
  rex::WriteOperationSlots(gFxScriptGroupC->slots,
                           {Operation<&FxCmdObjPlayInstWait>(Entry(kScriptCmdFxObjPlayInstWait)),
                            Operation<&FxCmdObjPlayBindWait>(Entry(kScriptCmdFxObjPlayBindWait)),
                            Operation<&FxCmdObjDrawBind>(Entry(kScriptCmdFxObjDrawBind)),
                            Operation<&FxCmdObjDrawInst>(Entry(kScriptCmdFxObjDrawInst)),
                            Operation<&FxCmdAimedSequence>(Entry(kScriptCmdFxAimedSequence)),
                            Operation<&FxCmdShotStart>(Entry(kScriptCmdFxShotStart)),
                            Operation<&FxCmdShotHomeAll>(Entry(kScriptCmdFxShotHomeAll)),
                            Operation<&FxCmdShotKillAll>(Entry(kScriptCmdFxShotKillAll))});
  // Variants of a spawn have their own slots, so FPoint and FPointFade, or B and BFlags, are told
  // apart by command number and not by an argument.
  rex::WriteOperationSlots(
      gFxScriptGroupD->slots,
      {Operation<&FxCmdSpawnEGround>(Entry(kScriptCmdFxSpawnEGround)),
       Operation<&FxCmdSpawnEPoint>(Entry(kScriptCmdFxSpawnEPoint)),
       Operation<&FxCmdSpawnFPoint>(Entry(kScriptCmdFxSpawnFPoint)),
       Operation<&FxCmdSpawnFPointFade>(Entry(kScriptCmdFxSpawnFPointFade)),
       Operation<&FxCmdSpawnB>(Entry(kScriptCmdFxSpawnB)), Operation<&FxCmdSpawnBFlags>(Entry(kScriptCmdFxSpawnBFlags)),
       Operation<&FxCmdSpawnD>(Entry(kScriptCmdFxSpawnD)), Operation<&FxCmdSpawnA>(Entry(kScriptCmdFxSpawnA)),
       Operation<&FxCmdSpawnC>(Entry(kScriptCmdFxSpawnC)),
       Operation<&FxCmdTimelineBig>(Entry(kScriptCmdFxTimelineBig))});
  // Reached only after the nine groups were accepted, so the fighter slots are not written when a
  // group word was refused.
  FighterScriptCommandsFill();
}
