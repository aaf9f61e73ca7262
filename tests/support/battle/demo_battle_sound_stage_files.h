// The demo battle's sound banks, cue streams and stages as the test game data
// holds them. Each sound bank set is three files: a bank of four tones of a
// quarter of a second (version 2.1, 16-bit PCM), a key map whose first row
// names the four sounds, and a MIDI file without notes. The common set lies at
// files 409 to 411, each character's set at its row's sound files, the stages'
// set beside the stage files; every character's bank holds the fighters'
// tones, the common and the stages' banks tones of their own, higher. Every
// stage the random battle can draw names the one synthetic stage (with the
// scenery of tests/support/battle/demo_battle_stage_files.h) and the stages' sound set. Each music track of the battles
// that play music holds its stream's tune (tests/support/files/stream_tunes.h), and every variant of a music cue the
// tune of the cue's first entry.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tests/support/image_tables/script_image_tables.h"

namespace qvr1::testing {

// The sounds of each bank.
inline constexpr int32_t kDemoBattleBankSounds = 4;
// The tones in Hz of a fighter's bank, by sound: above every stream tune's notes, a minor third apart.
inline constexpr double kDemoFighterToneHz[kDemoBattleBankSounds] = {1320.0, 1584.0, 1900.8, 2280.96};

// The music cue the round's fight plays.
inline constexpr int32_t kFightMusicCue = 1;

// The file ids of every sound bank set: the bank, the key map, the MIDI file.
using SoundBankSetFiles = std::array<int32_t, 3>;
std::vector<SoundBankSetFiles> DemoBattleSoundBankSets();

// The stage table's rows of the stages the random battle draws from.
std::vector<ImageWord> DemoBattleStageImageWords();

// Puts the sound bank sets and the stage's files at their entries (the vector grows as needed).
void PutDemoBattleSoundStageFiles(std::vector<std::vector<uint8_t>>& entries);

// Puts the cue streams at their entries of the stream archive (the vector grows as needed).
void PutDemoBattleStreams(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
