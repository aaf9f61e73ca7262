// The fighter's motion step, once a frame after the state handlers advanced
// the action motion: the action's event tracks up to the motion frame, the
// motion flags and node patterns they set, the frame's events (motion
// commands, the common and the fighter's own effect sounds, a voice, the
// streamed-sound command, skill events after effect hooks, the effect ids
// handed to the stage's effect slots), the
// pose from the action motion and its overlays blended over the previous one,
// the fighter's timers, the world matrices and the focus point.
#pragma once

#include <cstdint>

// The image's word pointing to the 28-byte skill records, and its stream table
// (a pointer per character row to the row's s16 stream entries).
inline constexpr uint32_t kSkillTableWordAddress = 0x8230B26C;
inline constexpr uint32_t kFighterStreamTableAddress = 0x822F5710;
inline constexpr int32_t kSkillCount = 320;
// The image's focus heights on the ground and in the air, the screen effect's
// level and fade, and motion command 42's score label and the opponent's energy cost.
inline constexpr uint32_t kFocusGroundHeightAddress = 0x8201CB40;
inline constexpr uint32_t kFocusAirHeightAddress = 0x820009E4;
inline constexpr uint32_t kScreenEffectLevelAddress = 0x82000978;
inline constexpr uint32_t kScreenEffectFadeAddress = 0x8201D394;
inline constexpr uint32_t kCommandScoreLabelAddress = 0x82024090;
inline constexpr uint32_t kCommandOpponentCostAddress = 0x8201B20C;
inline constexpr int32_t kCommandScorePoints = 500;

void FighterMotionStep(uint32_t fighter);
// The motion commands of a frame: hiding, the screen effect and the end of the
// focus mode, and the point, form, score, camera and time-stop commands.
void FighterMotionCommand(uint32_t fighter, int32_t command);
// A used skill: the last skill of kinds 7 and 11 and their use counts (at
// most 4), then battle event 5. A skill id outside 0..319 is refused, logged.
void FighterSkillEvent(uint32_t fighter, uint32_t skill);
// The fighter's voice stream: codes from 2000 pause and start entry code -
// 2000 of the character's row, 1000 to 1999 stop the voice and resume, lower
// codes stop the stream and the voice and start entry code.
void FighterStreamCommand(uint32_t fighter, int32_t code);
// 1 when the motion id's bank (1..16) is bound, holds the clip and the clip has track data.
int32_t ModelHasMotion(uint32_t instance, uint32_t id);
// The point the camera follows: reference point 0, at the fighter's position
// in control states 0 and 1, raised by the ground or air height unless in states 14 and 15.
void FighterUpdateFocusPoint(uint32_t fighter);
