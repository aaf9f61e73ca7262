// The fighter script commands of extension set 1: a battle script steers the
// fighters and the battle through them. Each command reads its words from the
// thread's operand stack without popping them (word k at the stack pointer +
// 4k, word 0 pushed last), may leave a result in the thread's integer or float
// variable 0, and returns 1 to go on; the two waits return 3 and hold the
// thread through the interpreter task's frame hook until the script clock
// reaches their target. A player word other than 0 and 1, or one whose
// fighter the battle does not have, makes a command do nothing, logged.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The scripted move's parameters, set by FighterCmdSetMoveParams and read by
// every FighterCmdScriptedMove after it.
struct FighterCmdMoveParams {
  Vec4 goal;                    // +0 w always 1.0
  rex::be<int32_t> goal_mode;   // +16 low 4 bits: 0 world, 1 battle point, 2 own, 3 opponent's
  rex::be<float> dash_time;     // +20
  rex::be<float> launch_speed;  // +24
};
REX_CHECK_SIZE(FighterCmdMoveParams, 28);
REX_DECLARE_GLOBAL(FighterCmdMoveParams, gFighterCmdMoveParams);
// The vector the next battle effect configuration carries.
REX_DECLARE_GLOBAL(Vec4, gBattleCmdFxVector);
// The action word of player 0's last scripted move, read by the fighter draw task.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gScriptPlayer0Action);

// The fighter of player word `player`, or 0 (logged, naming `command`) when
// the player is not 0 or 1 or the battle has no fighter there.
uint32_t ScriptCommandFighter(int32_t player, const char* command);

// Fighter state and fields.
uint32_t FighterCmdResetState(uint32_t work, uint32_t thread);
uint32_t FighterCmdSetVector36752(uint32_t work, uint32_t thread);
uint32_t FighterCmdStartFormChange(uint32_t work, uint32_t thread);
uint32_t FighterCmdSetFloat36772(uint32_t work, uint32_t thread);
uint32_t FighterCmdResetSkillValue(uint32_t work, uint32_t thread);
uint32_t FighterCmdSetRootMotionMask(uint32_t work, uint32_t thread);
uint32_t FighterCmdStartSequence(uint32_t work, uint32_t thread);
uint32_t FighterCmdSetAirborne(uint32_t work, uint32_t thread);
uint32_t FighterCmdGetFloorClearance(uint32_t work, uint32_t thread);
uint32_t FighterCmdGetSkillValue(uint32_t work, uint32_t thread);
uint32_t FighterCmdGetEnergy(uint32_t work, uint32_t thread);
uint32_t FighterCmdSetFlag42553(uint32_t work, uint32_t thread);
uint32_t FighterCmdGetPointX(uint32_t work, uint32_t thread);
uint32_t FighterCmdGetPointY(uint32_t work, uint32_t thread);
uint32_t FighterCmdGetPointZ(uint32_t work, uint32_t thread);
uint32_t FighterCmdGetAction(uint32_t work, uint32_t thread);
uint32_t FighterCmdGetCharacter(uint32_t work, uint32_t thread);
uint32_t FighterCmdGetAirborne(uint32_t work, uint32_t thread);
uint32_t FighterCmdSetForm(uint32_t work, uint32_t thread);
uint32_t FighterCmdCountSkill(uint32_t work, uint32_t thread);
uint32_t FighterCmdApplyEventCounter(uint32_t work, uint32_t thread);
uint32_t FighterCmdAddEnergy(uint32_t work, uint32_t thread);
uint32_t FighterCmdSetRoundMarks(uint32_t work, uint32_t thread);
uint32_t FighterCmdSetByte42569(uint32_t work, uint32_t thread);
uint32_t FighterCmdExtraSetMode(uint32_t work, uint32_t thread);
uint32_t FighterCmdExtraStop(uint32_t work, uint32_t thread);
uint32_t FighterCmdVibrateSlow(uint32_t work, uint32_t thread);
uint32_t FighterCmdVibrateFast(uint32_t work, uint32_t thread);
uint32_t FighterCmdClearPad(uint32_t work, uint32_t thread);
// The battle.
uint32_t BattleCmdGetTimeStep(uint32_t work, uint32_t thread);
uint32_t BattleCmdResetFighters(uint32_t work, uint32_t thread);
uint32_t BattleCmdSwapSides(uint32_t work, uint32_t thread);
uint32_t BattleCmdGetPointX(uint32_t work, uint32_t thread);
uint32_t BattleCmdGetPointY(uint32_t work, uint32_t thread);
uint32_t BattleCmdGetPointZ(uint32_t work, uint32_t thread);
uint32_t BattleCmdSyncParts(uint32_t work, uint32_t thread);
// The waits: a duration from now, or up to a script clock value.
uint32_t ScriptCmdWaitFor(uint32_t work, uint32_t thread);
uint32_t ScriptCmdWaitUntil(uint32_t work, uint32_t thread);
// Placement, turning and scripted movement.
uint32_t FighterCmdPushBack(uint32_t work, uint32_t thread);
uint32_t FighterCmdSetMoveParams(uint32_t work, uint32_t thread);
uint32_t FighterCmdPlace(uint32_t work, uint32_t thread);
uint32_t FighterCmdTurn(uint32_t work, uint32_t thread);
uint32_t FighterCmdScriptedMove(uint32_t work, uint32_t thread);
uint32_t FighterCmdStartDash(uint32_t work, uint32_t thread);
uint32_t FighterCmdAttachToOpponent(uint32_t work, uint32_t thread);
uint32_t FighterCmdStartPointTask(uint32_t work, uint32_t thread);
// The small battle effect.
uint32_t BattleCmdFxPreset(uint32_t work, uint32_t thread);
uint32_t BattleCmdSetFxVector(uint32_t work, uint32_t thread);
uint32_t BattleCmdFxConfigure(uint32_t work, uint32_t thread);
uint32_t BattleCmdFxCreate(uint32_t work, uint32_t thread);
uint32_t BattleCmdFxEnd(uint32_t work, uint32_t thread);
// Sounds, voices and streams.
uint32_t FighterCmdPlayVoice(uint32_t work, uint32_t thread);
uint32_t BattleCmdPlaySound(uint32_t work, uint32_t thread);
uint32_t FighterCmdPlaySound(uint32_t work, uint32_t thread);
uint32_t FighterCmdStopVoice(uint32_t work, uint32_t thread);
uint32_t StreamCmdPlay(uint32_t work, uint32_t thread);
uint32_t StreamCmdResume(uint32_t work, uint32_t thread);
uint32_t StreamCmdStop(uint32_t work, uint32_t thread);
uint32_t StreamCmdSetVolume(uint32_t work, uint32_t thread);
