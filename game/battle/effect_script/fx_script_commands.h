// The effect script commands that forward a script's words to the effect
// manager: the 27 that load, animate, place, colour and draw the 32 effect
// records, and FxKillAll, which kills every effect node. Each reads its words
// from the thread's stack without moving it (word 0 the last pushed), takes a
// fighter slot word (0 or 1; -1 for the common row where it is allowed) as
// that fighter's player or record, gathers three float words into a vector
// with w = 1.0, and goes on with the next opcode (result 1). A fighter slot it
// cannot use is refused, logged, and nothing is changed.
#pragma once

#include <cstdint>

// The fighter record of a script's fighter slot word (0 or 1), or 0, logged naming the command, for any other slot.
uint32_t FxScriptFighter(int32_t slot, const char* command);

uint32_t FxCmdObjReset(uint32_t work, uint32_t thread);
uint32_t FxCmdObjRelease(uint32_t work, uint32_t thread);
uint32_t FxCmdObjSetModelFile(uint32_t work, uint32_t thread);
uint32_t FxCmdObjSetTexture(uint32_t work, uint32_t thread);
uint32_t FxCmdObjLoadInstMotion(uint32_t work, uint32_t thread);
uint32_t FxCmdObjLoadBindMotion(uint32_t work, uint32_t thread);
uint32_t FxCmdObjSetTextureParams(uint32_t work, uint32_t thread);
uint32_t FxCmdObjSetScrollSpeed(uint32_t work, uint32_t thread);
uint32_t FxCmdObjSelectInstMotion(uint32_t work, uint32_t thread);
uint32_t FxCmdObjSelectBindMotion(uint32_t work, uint32_t thread);
uint32_t FxCmdObjSetInstSpeed(uint32_t work, uint32_t thread);
uint32_t FxCmdObjSetBindSpeed(uint32_t work, uint32_t thread);
uint32_t FxCmdObjSetInstTime(uint32_t work, uint32_t thread);
uint32_t FxCmdObjSetBindTime(uint32_t work, uint32_t thread);
uint32_t FxCmdObjSetPosition(uint32_t work, uint32_t thread);
uint32_t FxCmdObjSetPositionToRefPoint(uint32_t work, uint32_t thread);
uint32_t FxCmdObjTranslate(uint32_t work, uint32_t thread);
uint32_t FxCmdObjRotate(uint32_t work, uint32_t thread);
uint32_t FxCmdObjScaleAxes(uint32_t work, uint32_t thread);
uint32_t FxCmdObjFaceCamera(uint32_t work, uint32_t thread);
uint32_t FxCmdObjSetColor(uint32_t work, uint32_t thread);
uint32_t FxCmdObjSetAlpha(uint32_t work, uint32_t thread);
uint32_t FxCmdObjSetAlphaSpeed(uint32_t work, uint32_t thread);
uint32_t FxCmdObjSetScale(uint32_t work, uint32_t thread);
uint32_t FxCmdObjSetScaleSpeed(uint32_t work, uint32_t thread);
uint32_t FxCmdObjSetTint(uint32_t work, uint32_t thread);
uint32_t FxCmdObjSetTimeScaled(uint32_t work, uint32_t thread);
// Also called as a plain function by the stage's objects; its arguments are not read.
uint32_t FxKillAll(uint32_t work, uint32_t thread);
