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

// The effect commands: three groups before the battle's own.
inline constexpr uint32_t kFxScriptCommandGroupC = 0x38;
inline constexpr uint32_t kFxScriptCommandGroupA = 0x39;
inline constexpr uint32_t kFxScriptCommandGroupB = 0x3A;
inline constexpr uint32_t kScriptCmdFxObjReset = 0x390;
inline constexpr uint32_t kScriptCmdFxObjRelease = 0x391;
inline constexpr uint32_t kScriptCmdFxObjSetModelFile = 0x392;
inline constexpr uint32_t kScriptCmdFxObjSetTexture = 0x393;
inline constexpr uint32_t kScriptCmdFxObjLoadInstMotion = 0x394;
inline constexpr uint32_t kScriptCmdFxObjLoadBindMotion = 0x395;
inline constexpr uint32_t kScriptCmdFxObjSetTextureParams = 0x396;
inline constexpr uint32_t kScriptCmdFxObjSetScrollSpeed = 0x397;
inline constexpr uint32_t kScriptCmdFxObjSelectInstMotion = 0x398;
inline constexpr uint32_t kScriptCmdFxObjSelectBindMotion = 0x399;
inline constexpr uint32_t kScriptCmdFxObjSetInstSpeed = 0x39A;
inline constexpr uint32_t kScriptCmdFxObjSetBindSpeed = 0x39B;
inline constexpr uint32_t kScriptCmdFxObjSetInstTime = 0x39C;
inline constexpr uint32_t kScriptCmdFxObjSetBindTime = 0x39D;
inline constexpr uint32_t kScriptCmdFxObjSetPosition = 0x39E;
inline constexpr uint32_t kScriptCmdFxObjSetPositionToRefPoint = 0x39F;
inline constexpr uint32_t kScriptCmdFxObjTranslate = 0x3A0;
inline constexpr uint32_t kScriptCmdFxObjRotate = 0x3A1;
inline constexpr uint32_t kScriptCmdFxObjScaleAxes = 0x3A2;
inline constexpr uint32_t kScriptCmdFxObjFaceCamera = 0x3A3;
inline constexpr uint32_t kScriptCmdFxObjSetColor = 0x3A4;
inline constexpr uint32_t kScriptCmdFxObjSetAlpha = 0x3A5;
inline constexpr uint32_t kScriptCmdFxObjSetAlphaSpeed = 0x3A6;
inline constexpr uint32_t kScriptCmdFxObjSetScale = 0x3A7;
inline constexpr uint32_t kScriptCmdFxObjSetScaleSpeed = 0x3A8;
inline constexpr uint32_t kScriptCmdFxObjSetTint = 0x3A9;
inline constexpr uint32_t kScriptCmdFxObjSetTimeScaled = 0x3AA;
inline constexpr uint32_t kScriptCmdFxKillAll = 0x3AB;
inline constexpr uint32_t kScriptCmdFxObjPlayInstWait = 0x380;
inline constexpr uint32_t kScriptCmdFxObjPlayBindWait = 0x381;
inline constexpr uint32_t kScriptCmdFxObjDrawBind = 0x382;
inline constexpr uint32_t kScriptCmdFxObjDrawInst = 0x383;
inline constexpr uint32_t kScriptCmdFxAimedSequence = 0x384;
inline constexpr uint32_t kScriptCmdFxShotStart = 0x385;
inline constexpr uint32_t kScriptCmdFxShotHomeAll = 0x386;
inline constexpr uint32_t kScriptCmdFxShotKillAll = 0x387;
// The sub-effect commands, a fourth effect group: the models by hand, then the bursts and the large burst.
inline constexpr uint32_t kFxScriptCommandGroupD = 0x37;
inline constexpr uint32_t kScriptCmdFxSpawnEGround = 0x370;
inline constexpr uint32_t kScriptCmdFxSpawnEPoint = 0x371;
inline constexpr uint32_t kScriptCmdFxSpawnFPoint = 0x372;
inline constexpr uint32_t kScriptCmdFxSpawnFPointFade = 0x373;
inline constexpr uint32_t kScriptCmdFxSpawnB = 0x374;
inline constexpr uint32_t kScriptCmdFxSpawnBFlags = 0x375;
inline constexpr uint32_t kScriptCmdFxSpawnD = 0x376;
inline constexpr uint32_t kScriptCmdFxSpawnA = 0x377;
inline constexpr uint32_t kScriptCmdFxSpawnC = 0x378;
inline constexpr uint32_t kScriptCmdFxTimelineBig = 0x379;
