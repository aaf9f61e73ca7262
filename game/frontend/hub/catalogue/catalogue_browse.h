// Sub-screen D's set-up and skill browsing: the screen task waits for D's base
// files, takes the screen over from the hub and builds the catalogue (three
// fixed sprite pairs, the panel widget listing the active player's skills in
// kind 1, the picture task and the frame tasks); browsing shows the picture of
// the skill under the widget's cursor, leaves to the hub, or opens the draw
// prompt on the draw entry. The two return states rebuild the catalogue after
// a draw.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"

void ScreenDStateSetup(uint32_t task);
void ScreenDStateOpen(uint32_t task);
void ScreenDStateBrowse(uint32_t task);
// After a draw whose closing scene did not play: waits out the cover, stops
// D's script context, ends D's tasks and rebuilds the catalogue in this task.
void ScreenDStateReturn(uint32_t task);
// The first state of the task that replaced D's tasks for the closing scene:
// waits until the scene's context is free, then rebuilds the catalogue.
void ScreenDStateReturnAfterScene(uint32_t task);

// The picture's place: the layout vector of image 1 of set 2.
Vec4 ScreenDPicturePlace();
// Points the picture task at image `image` of the fixed pictures, centred on its place.
void ScreenDPictureFixed(int32_t image);
// Ends D's tasks, the running `task` included, and rebuilds the catalogue in
// `task` (which goes on running): the draw's files released, the catalogue
// built on the widget's return page, the screen uncovered, the hub's music
// restarted, and 100 frames of opening before browsing.
void ScreenDRestore(uint32_t task);
