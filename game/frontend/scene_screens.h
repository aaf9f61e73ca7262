// The scene screens B as far as the scene flow loads, starts, releases and
// resets them: scene-screen file A is the start screen (start_screen/); files
// B (the voice screen) and C are not there yet: their loads, starts and resets
// find nothing to do; what the flow hears of them is kept: the voice screen
// signals the flow once it has started.
#pragma once

#include <cstdint>

#include "game/frontend/start_screen/start_screen.h"

// Scene screens B: file B (the voice screen), file C.
void SceneScreenCReset();
void SceneFilesLoadB(int32_t argument);
// Starts the voice screen and signals the flow (FlowSignal).
void SceneVoiceScreenStart();
void SceneScreenBRelease();
