// Values of the battle control that the image supplies and nothing fixes.
#pragma once

#include <cstdint>

// A time limit of no limit.
inline constexpr int32_t kNoTimeLimit = -1;

// Each character's size against the motions made for it (the motion scale table's scale[]).
inline constexpr float kCharacterMotionScales[25] = {1.0f,  0.96f, 1.04f, 0.92f, 1.08f, 1.0f,  0.88f, 1.12f, 0.98f,
                                                     1.02f, 0.9f,  1.1f,  0.95f, 1.05f, 1.0f,  0.85f, 1.15f, 0.97f,
                                                     1.03f, 0.93f, 1.07f, 0.99f, 1.01f, 0.94f, 1.06f};

// The round flow's times in ticks (60 a second): the phase timer's bound (ten
// minutes), the second entrance and the shortest decided phase, the intro's,
// the ready phase's and the result's lengths, and the round clock's bound (99 minutes).
inline constexpr float kPhaseTimerMax = 36000.0f;
inline constexpr float kShortPhaseTime = 90.0f;
inline constexpr float kIntroEndTime = 300.0f;
inline constexpr float kReadyEndTime = 120.0f;
inline constexpr float kResultEndTime = 480.0f;
inline constexpr float kRoundClockMax = 356400.0f;
// The time bonus: 20 points for every whole second left.
inline constexpr float kTimeBonusFactor = 1.0f / 60.0f;
inline constexpr int32_t kTimeBonusUnit = 20;
// The labels of the winner's two bonuses in the score log.
inline constexpr char kScoreLabelHealth[] = "HEALTH BONUS";
inline constexpr char kScoreLabelTime[] = "TIME BONUS";
// The result views: the win view's eye and target distance and duration, the
// lose view's eye distance, target height and distance and duration.
inline constexpr float kResultViewK1 = 150.0f;
inline constexpr float kResultViewK2 = 60.0f;
inline constexpr float kResultViewK3 = 120.0f;
inline constexpr float kResultViewK4 = -180.0f;
inline constexpr float kResultViewK5 = 40.0f;
inline constexpr float kResultViewK6 = 150.0f;
// The entries of screen M's points record (series positions 0 to 10, after its
// pending and total words: 52 bytes).
inline constexpr int32_t kScreenMPointsEntries = 11;

// The music lists: up to four signed track bytes per entry, a negative byte
// ending the list. The first list is indexed by stage 0..14, the second by
// stage - 15 above 14 and by the ladder entry 6 x ladder + position of battle kind 2.
inline constexpr int32_t kMusicListTracks = 4;
inline constexpr int32_t kStageMusicLists = 15;
inline constexpr int32_t kLadderMusicLists = 24;
inline constexpr int32_t kLadderLength = 6;
// The stream entry of each music number.
inline constexpr int32_t kMusicTracks = 16;
inline constexpr int16_t kMusicTrackFirstEntry = 100;
// The sound the intro of battle kind 2 plays in slot 0.
inline constexpr int32_t kLadderIntroSound = 28;

// The battle lights: the w of the first light's colour and of the second
// light's colour, the second light's falloff distances, and the scale of the
// stage's scene light vector.
inline constexpr float kBattleLight0ColourW = 0.0f;
inline constexpr float kBattleLight1ColourW = 1.0f;
inline constexpr float kBattleLight1FalloffStart = 200.0f;
inline constexpr float kBattleLight1FalloffEnd = 1200.0f;
inline constexpr float kBattleSceneLightScale = 0.5f;

// The dim of the focus: its fall and rise per time step, the colour bytes 1
// and 2 it moves the fog toward, and the fog distance factor of t x t.
inline constexpr float kDimFallRate = 0.05f;
inline constexpr float kDimRiseRate = 0.1f;
inline constexpr float kDimColour1 = 16.0f;
inline constexpr float kDimColour2 = 24.0f;
inline constexpr float kDimFogDistance = 600.0f;
