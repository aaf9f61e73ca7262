// Values of the scene flow that the game's constant data would supply and
// that nothing else fixes: chosen here, once.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The flow task's name, and the text prompt's line (FlowDebugTextDraw prints it).
inline constexpr std::string_view kFlowTaskName = "SceneFlow";
inline constexpr std::string_view kFlowDebugLine = "PRESS A OR B";

// The value FlowInit gives RenderSetScaledParam: the renderer's starting gamma.
inline constexpr float kFlowScaledParam = 1.0f;

// The save record's signature (8 bytes, no terminator needed).
inline constexpr std::array<char, 8> kSaveSignature = {'Q', 'V', 'R', '1', 'S', 'A', 'V', 'E'};

// The seal: the warm-up draw's step count, and the step count of the draw
// for each body byte, from the previous plain byte p: (p & kSealStepMask) + 1.
inline constexpr int32_t kSealWarmUpSteps = 32;
inline constexpr uint32_t kSealStepMask = 7;

// Volume levels in the save record: a level v is saved as trunc(v x
// kVolumeSaveScale) rounded to a multiple of 10 (0 to 100 for 0.0 to 1.0); a
// saved byte b comes back as trunc(b x kVolumeStepPerUnit) x kVolumeLevelPerStep.
inline constexpr float kVolumeSaveScale = 100.0f;
inline constexpr float kVolumeStepPerUnit = 0.1f;
inline constexpr float kVolumeLevelPerStep = 0.1f;

// The demo battle: its length in frames, and the transition progress from
// which the screen counts as covered (frames spent covered do not count down).
inline constexpr int32_t kDemoBattleFrames = 1900;
inline constexpr float kDemoBattleCoverLimit = 1.0f;
