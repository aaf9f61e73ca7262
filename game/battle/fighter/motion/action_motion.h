// The motion of a fighter's action: started from the row of the motion table
// that the action word names (the fighter's own, or from 0x10000 up the
// opponent's, played with a clip of the fighter's own model), and advanced
// once a frame with its two overlay clips. The motion restarts from frame 0
// each time it reaches its end unless a hold keeps the last frame.
#pragma once

#include <cstdint>

// Action words from this value select the opponent's motion table.
inline constexpr uint32_t kOpponentActionBase = 0x10000;
// The control state in which a new action keeps the action's task.
inline constexpr uint8_t kKeepActionTaskState = 4;
// The motion hold mode in which a hold request keeps the last frame.
inline constexpr int8_t kMotionHoldLastFrame = 2;
// The motion slot of the overlay clips.
inline constexpr int32_t kOverlaySlot = 2;

// Starts the motion of FighterWork::action_word. An action the motion table
// does not hold, whose data lie outside its file or whose clip the model lacks
// is refused, logged: the fighter keeps its motion.
void FighterPlayActionMotion(uint32_t fighter);
// Advances the action motion and the overlays by one frame; a non-zero `hold`
// keeps the last frame while the hold mode is 2. FighterWork::motion_ended
// tells whether the motion ended and restarted in this update.
void FighterUpdateMotion(uint32_t fighter, int32_t hold);
// Frames of the running action's clip (0 when the model lacks it), and the same
// limited by the action's frame limit.
int32_t FighterActionClipFrames(uint32_t fighter);
int32_t FighterActionFrames(uint32_t fighter);
// Ends the task bound to the running action, if any.
void FighterKillActionTask(uint32_t fighter);
