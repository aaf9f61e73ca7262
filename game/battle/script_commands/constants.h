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

// The fighter script commands: four groups after the stage's.
inline constexpr uint32_t kFighterScriptCommandGroupA = 0x40;
inline constexpr uint32_t kFighterScriptCommandGroupB = 0x41;
inline constexpr uint32_t kFighterScriptCommandGroupC = 0x42;
inline constexpr uint32_t kFighterScriptCommandGroupD = 0x43;
// Fighter state and fields.
inline constexpr uint32_t kScriptCmdFighterResetState = 0x400;
inline constexpr uint32_t kScriptCmdFighterPushBack = 0x401;
inline constexpr uint32_t kScriptCmdFighterSetMoveParams = 0x402;
inline constexpr uint32_t kScriptCmdFighterSetVector36752 = 0x403;
inline constexpr uint32_t kScriptCmdFighterStartFormChange = 0x404;
inline constexpr uint32_t kScriptCmdFighterSetFloat36772 = 0x405;
inline constexpr uint32_t kScriptCmdFighterResetSkillValue = 0x406;
inline constexpr uint32_t kScriptCmdFighterSetRootMotionMask = 0x407;
inline constexpr uint32_t kScriptCmdFighterStartSequence = 0x408;
inline constexpr uint32_t kScriptCmdFighterSetAirborne = 0x409;
inline constexpr uint32_t kScriptCmdFighterGetFloorClearance = 0x40A;
inline constexpr uint32_t kScriptCmdFighterGetSkillValue = 0x40B;
inline constexpr uint32_t kScriptCmdFighterGetEnergy = 0x40C;
inline constexpr uint32_t kScriptCmdFighterSetFlag42553 = 0x40D;
inline constexpr uint32_t kScriptCmdFighterGetPointX = 0x40E;
inline constexpr uint32_t kScriptCmdFighterGetPointY = 0x40F;
inline constexpr uint32_t kScriptCmdFighterGetPointZ = 0x410;
inline constexpr uint32_t kScriptCmdFighterGetAction = 0x411;
inline constexpr uint32_t kScriptCmdFighterGetCharacter = 0x412;
inline constexpr uint32_t kScriptCmdFighterGetAirborne = 0x413;
inline constexpr uint32_t kScriptCmdFighterSetForm = 0x414;
inline constexpr uint32_t kScriptCmdFighterCountSkill = 0x415;
inline constexpr uint32_t kScriptCmdFighterApplyEventCounter = 0x416;
inline constexpr uint32_t kScriptCmdFighterAddEnergy = 0x417;
// The battle and its small effect.
inline constexpr uint32_t kScriptCmdBattleGetTimeStep = 0x418;
inline constexpr uint32_t kScriptCmdBattleFxPreset = 0x419;
inline constexpr uint32_t kScriptCmdBattleSetFxVector = 0x41A;
inline constexpr uint32_t kScriptCmdBattleFxConfigure = 0x41B;
inline constexpr uint32_t kScriptCmdBattleFxCreate = 0x41C;
inline constexpr uint32_t kScriptCmdBattleFxEnd = 0x41D;
// Sounds, voices and streams.
inline constexpr uint32_t kScriptCmdFighterPlayVoice = 0x41E;
inline constexpr uint32_t kScriptCmdBattlePlaySound = 0x41F;
inline constexpr uint32_t kScriptCmdFighterPlaySound = 0x420;
inline constexpr uint32_t kScriptCmdFighterStopVoice = 0x421;
inline constexpr uint32_t kScriptCmdStreamPlay = 0x422;
inline constexpr uint32_t kScriptCmdStreamResume = 0x423;
inline constexpr uint32_t kScriptCmdStreamStop = 0x424;
inline constexpr uint32_t kScriptCmdStreamSetVolume = 0x425;
// The rest of the fighter's and the battle's.
inline constexpr uint32_t kScriptCmdFighterStartPointTask = 0x426;
inline constexpr uint32_t kScriptCmdFighterSetRoundMarks = 0x427;
inline constexpr uint32_t kScriptCmdFighterSetByte42569 = 0x428;
inline constexpr uint32_t kScriptCmdBattleResetFighters = 0x429;
inline constexpr uint32_t kScriptCmdBattleSwapSides = 0x42A;
inline constexpr uint32_t kScriptCmdBattleGetPointX = 0x42B;
inline constexpr uint32_t kScriptCmdBattleGetPointY = 0x42C;
inline constexpr uint32_t kScriptCmdBattleGetPointZ = 0x42D;
inline constexpr uint32_t kScriptCmdFighterExtraSetMode = 0x42E;
inline constexpr uint32_t kScriptCmdFighterExtraStop = 0x42F;
inline constexpr uint32_t kScriptCmdBattleSyncParts = 0x430;
inline constexpr uint32_t kScriptCmdFighterVibrateSlow = 0x431;
inline constexpr uint32_t kScriptCmdFighterVibrateFast = 0x432;
inline constexpr uint32_t kScriptCmdFighterClearPad = 0x433;
// The waits, placement, turning and movement.
inline constexpr uint32_t kScriptCmdWaitFor = 0x434;
inline constexpr uint32_t kScriptCmdWaitUntil = 0x435;
inline constexpr uint32_t kScriptCmdFighterPlace = 0x436;
inline constexpr uint32_t kScriptCmdFighterTurn = 0x437;
inline constexpr uint32_t kScriptCmdFighterScriptedMove = 0x438;
inline constexpr uint32_t kScriptCmdFighterStartDash = 0x439;
inline constexpr uint32_t kScriptCmdFighterAttachToOpponent = 0x43A;

// A script angle to 16-bit angle units (a script turns in degrees), and the
// blend weight a scripted move without a cut starts from.
inline constexpr float kScriptAngleScale = 65536.0f / 360.0f;
inline constexpr float kScriptMoveBlendWeight = 0.0f;
