// The start screen's two full-screen quads, drawn straight through the
// primitive batches: the black underlay, which ends itself once its frame
// counter (task +56) steps from 1 to 0 (a counter of 0 draws until the screen
// ends), and the grey fade quad whose alpha follows its counter: above 0 it
// fades in over 45 frames, 0 holds full strength, below 0 it fades out to -45
// and stays there.
#pragma once

#include <cstdint>

// The frame counter of both quads' tasks.
inline constexpr uint32_t kSceneAQuadCounterWord = 56;

void SceneABlackoutTask(uint32_t task);
void SceneAFadeQuadTask(uint32_t task);
// The fade quad's alpha for counter `n`.
float SceneAFadeAlpha(int32_t n);
