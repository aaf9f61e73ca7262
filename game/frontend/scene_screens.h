// The scene screens B (scene-screen files A, B and C) as far as the scene flow
// loads, starts, releases and resets them (screen file P of the scene screens A
// is in screen_p/, its widgets in widgets/). No screen file is there yet: the loads, starts and resets find
// nothing to do; what the flow hears of a screen is kept: the release of
// scene-screen file A sets the flow's state byte, and the voice screen signals
// the flow once it has started.
#pragma once

#include <cstdint>

// Scene screens B: file A (the start screen), file B (the voice screen), file C.
void SceneFilesLoadA();
void SceneScreenALoadEntry();
void SceneScreenAStart();
// The same task as SceneScreenAStart, created from the start-up chain.
void SceneScreenAStartTwin();
// Ends the start screen; the flow's state byte becomes 1.
void SceneScreenARelease();
void SceneScreenAReset();
void SceneScreenCReset();
void SceneFilesLoadB(int32_t argument);
// Starts the voice screen and signals the flow (FlowSignal).
void SceneVoiceScreenStart();
void SceneScreenBRelease();
