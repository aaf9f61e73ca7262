// The tasks of the stage and effect system on the main task list: the seven
// manager tasks and the stage-load poll task. Their priorities interleave by
// number with the battle's tasks, so the battle's order of a frame holds them
// between its own; all lie in the range a hard scene switch ends.
#pragma once

#include <array>
#include <cstdint>

inline constexpr uint32_t kStageTaskGroup = 0x10;
inline constexpr uint32_t kStageTaskClass = 2;

inline constexpr uint32_t kEffectFrameTaskPriority = 0x2100;
inline constexpr uint32_t kEffectDrawMainTaskPriority = 0x2110;
inline constexpr uint32_t kEffectDrawPass1TaskPriority = 0x2EFF;
inline constexpr uint32_t kEffectDrawPass2TaskPriority = 0x2FFF;
inline constexpr uint32_t kEffectDrawPass4TaskPriority = 0x3F00;
inline constexpr uint32_t kEffectDrawPass8TaskPriority = 0x7000;
inline constexpr uint32_t kEffectUpdateTaskPriority = 0x3F10;
inline constexpr uint32_t kStageLoadPollTaskPriority = 0x4100;

// The eight priorities, as the task priority map lists them for game_stage.
inline constexpr std::array<uint32_t, 8> kStageTaskPriorities = {
    kEffectFrameTaskPriority,     kEffectDrawMainTaskPriority,  kEffectDrawPass1TaskPriority,
    kEffectDrawPass2TaskPriority, kEffectDrawPass4TaskPriority, kEffectDrawPass8TaskPriority,
    kEffectUpdateTaskPriority,    kStageLoadPollTaskPriority,
};
