// The numbers of the battle's script commands in extension set 1 of the
// script interpreter: a script's call-extension operand v selects group
// v >> 4 and entry v & 15. The battle scripts' data must agree with them.
#pragma once

#include <cstdint>

inline constexpr int32_t kBattleScriptCommandSet = 1;
// The group of the battle's own commands, and the entries of the camera's two.
inline constexpr uint32_t kBattleScriptCommandGroup = 0x3B;
inline constexpr uint32_t kScriptCmdCameraModeAtFighter = 0x3B0;
inline constexpr uint32_t kScriptCmdFighterMarker = 0x3B1;
// The HUD's status commands: the timed backdrop, the skill grant and the HUD's show.
inline constexpr uint32_t kScriptCmdBackdropFill = 0x3B2;
inline constexpr uint32_t kScriptCmdBackdropDrain = 0x3B3;
inline constexpr uint32_t kScriptCmdBackdropState = 0x3B4;
inline constexpr uint32_t kScriptCmdSetBackdropColour = 0x3B5;
inline constexpr uint32_t kScriptCmdGiveSkill = 0x3B6;
inline constexpr uint32_t kScriptCmdHudShow = 0x3B7;
// The round clock's commands and the scripted reaction.
inline constexpr uint32_t kScriptCmdResetClock = 0x3B8;
inline constexpr uint32_t kScriptCmdReadClock = 0x3B9;
inline constexpr uint32_t kScriptCmdFighterReact = 0x3BA;
