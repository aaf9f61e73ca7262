// The battle's sound control: resetting the sounds and streams, pausing and
// resuming the streams other than the music, the announcer cues of each battle
// kind, and the stream volumes of the settings. The pause marks cover four
// stream channels; a channel past them is refused, logged.
#pragma once

#include <cstdint>

// The cue channel of the announcer cues.
inline constexpr int32_t kBattleCueChannel = 3;
// Pause marks.
inline constexpr uint8_t kStreamPlaying = 0;
inline constexpr uint8_t kStreamPausedByBattle = 1;
inline constexpr uint8_t kStreamLeftOut = 2;

// Stops every sound and stream, resumes every channel and sets the volumes.
void BattleSoundReset();
// Stops the sounds of the battle's banks and releases every voice.
void BattleSoundStopBanks();
// Stops and resumes the streams past the music, their pause marks cleared.
void BattleStopVoiceStreams();
// Pauses the playing streams of channels 1 and above that are not left out.
void BattlePauseStreams();
// Resumes the channels BattlePauseStreams paused.
void BattleResumeStreams();
// Plays cue 0..10 of the battle kind in `variant` (-1 = random); the variant
// played, or 0 when the cue has none or is refused.
int32_t BattlePlayJingle(int32_t cue, int32_t variant);
// The stream volumes of the settings: music, voices, cues.
void BattleSetStreamVolumes();
