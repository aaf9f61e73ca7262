// Sub-screen D's drawing pieces: the frame set-up and fade tasks, the picture
// task (a skill picture with its stock badge, or a plain image), the eight
// marker sprites of a confirmed draw, the reward cursor, and the test whether
// a player record allows a draw.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"

// Every frame: clears the draw list and applies D's light description.
void ScreenDFrameSetup(uint32_t task);
// Every frame: the screen fade in mode 0.
void ScreenDFadeTask(uint32_t task);
// Every frame: draws the task's picture (ScreenDPictureWork); mode 1 adds the
// stock badge of ScreenDSelection in the active record.
void ScreenDLabelDraw(uint32_t task);
// Creates the eight marker sprites; returns the frames of their image's second track (0 without the image).
int32_t ScreenDMarkersCreate();
// 1 when the record allows a draw: skills 229 to 234 all in stock and one
// unlocked reward skill (205 to 227) not in stock; else 0 (and for record 0).
int32_t ScreenDItemPending(uint32_t record);
// Whether reward candidate j (skill 205 + j) is unlocked and not in stock in the record.
bool ScreenDCandidateOpen(uint32_t record, int32_t j);

// The reward list's origin and the place of row `row` of `count` rows.
Vec4 ScreenDRewardOrigin();
Vec4 ScreenDRewardRow(int32_t row, int32_t count);
// Every frame: posts ScreenDRewardCursorDraw.
void ScreenDRewardCursorTask(uint32_t task);
// Draws the cursor's two vertical bars beside the row of the cursor task's work area.
void ScreenDRewardCursorDraw(uint32_t task, uint32_t unused);
