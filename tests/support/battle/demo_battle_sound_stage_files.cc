#include "tests/support/battle/demo_battle_sound_stage_files.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "game/battle/control/battle_load.h"
#include "game/battle/control/constants.h"
#include "game/battle/state/character_table.h"
#include "game/battle/state/constants.h"
#include "game/scene/battle_scene/stage/stage_records.h"
#include "game/scene/flow/records/battle_pick.h"
#include "tests/support/battle/demo_battle_stage_files.h"
#include "tests/support/files/archive_entry.h"
#include "tests/support/files/sound_bank_builder.h"
#include "tests/support/files/stream_tunes.h"
#include "tests/support/stage/stage_data_writer.h"

namespace qvr1::testing {
namespace {

// The synthetic stage's files A to D, then the stages' sound bank set.
constexpr int32_t kStageFirstFile = 2700;
constexpr SoundBankSetFiles kStageBankFiles = {2704, 2705, 2706};
// The lighting record both variants of the stages name.
constexpr uint32_t kStageLightRecord = 0;

constexpr uint32_t kToneFrames = 12000;  // a quarter of a second
constexpr double kToneAmplitude = 0.25;
// The common bank's and the stages' bank's tones: four a tone apart upward from these.
constexpr double kCommonToneHz = 2800.0;
constexpr double kStageToneHz = 4000.0;
constexpr double kWholeTone = 1.122462048309373;
// The battle's music: its cue jingles and its music tracks.
constexpr double kCueSeconds = 2.0;

std::vector<uint8_t> ToneBank(const double (&tones)[kDemoBattleBankSounds]) {
  SoundBankBuilder bank;
  for (const double frequency : tones) bank.Add({.data = SineWave(frequency, kToneAmplitude, kToneFrames)});
  return bank.Build();
}

std::vector<uint8_t> ToneBankFrom(double lowest) {
  double tones[kDemoBattleBankSounds];
  for (int32_t sound = 0; sound < kDemoBattleBankSounds; ++sound) tones[sound] = lowest * std::pow(kWholeTone, sound);
  return ToneBank(tones);
}

// Ten ignored bytes, then one key with its default note for each sound of row 0.
std::vector<uint8_t> KeyMap() {
  std::string text = "key map 1\n";
  text.append(kDemoBattleBankSounds, '0');
  text += '\n';
  return {text.begin(), text.end()};
}

// A MIDI file of format 0 (one track, 480 ticks a quarter note) whose track
// holds only its end at time 0.
std::vector<uint8_t> SilentMidiFile() {
  constexpr uint8_t kFile[] = {'M',  'T', 'h', 'd', 0,   0, 0, 6, 0, 0, 0,    1,    0x01,
                               0xE0, 'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xFF, 0x2F, 0};
  return {std::begin(kFile), std::end(kFile)};
}

// The words of a big-endian record that the image holds at `address`.
template <typename Record>
void AppendWords(std::vector<ImageWord>& words, uint32_t address, const Record& record) {
  static_assert(sizeof(Record) % 4 == 0);
  for (uint32_t offset = 0; offset < sizeof(Record); offset += 4) {
    rex::be<uint32_t> word;
    std::memcpy(&word, reinterpret_cast<const uint8_t*>(&record) + offset, 4);
    words.push_back({address + offset, word});
  }
}

}  // namespace

std::vector<ImageWord> DemoBattleStageImageWords() {
  StageInfo row{};
  NameSyntheticStageRow(row, kStageFirstFile);
  for (int32_t f = 0; f < 3; ++f) row.battle_files[f] = kStageBankFiles[f];
  for (StageVariantCell& variant : row.variants) {
    variant.light_record = kStageLightRecord;
    variant.fog_preset = kDemoStageFogPreset;
  }
  std::vector<ImageWord> words = DemoStageFogWords();
  for (const int8_t stage : kStageOrder) {
    AppendWords(words, kStageTableAddress + sizeof(StageInfo) * static_cast<uint32_t>(stage), row);
  }
  StageLightRecord light{};
  light.scene_light = {0.3f, 0.3f, 0.3f, 0.0f};  // the ambient light of every lit part
  light.direction = {-0.5f, -0.70710677f, -0.5f, 0.0f};
  light.colour = {0.8f, 0.8f, 0.8f, 1.0f};
  light.point_colour = {0.3f, 0.3f, 0.3f, 1.0f};
  AppendWords(words, kStageLightRecordsAddress + sizeof(StageLightRecord) * kStageLightRecord, light);
  return words;
}

std::vector<SoundBankSetFiles> DemoBattleSoundBankSets() {
  std::vector<SoundBankSetFiles> sets = {kStageBankFiles,
                                         {kCommonBankFiles[0], kCommonBankFiles[1], kCommonBankFiles[2]}};
  for (int32_t character = 0; character < kCharacterCount; ++character) {
    const int32_t first = kCharacterFirstFile[character] + kCharacterSoundFileOf;
    sets.push_back({first, first + 1, first + 2});
  }
  return sets;
}

void PutDemoBattleSoundStageFiles(std::vector<std::vector<uint8_t>>& entries) {
  const StageFiles stage = WriteSyntheticStage(DemoStageScenery());
  PutArchiveEntry(entries, kStageFirstFile, stage.a);
  PutArchiveEntry(entries, kStageFirstFile + 1, stage.b);
  PutArchiveEntry(entries, kStageFirstFile + 2, stage.c);
  PutArchiveEntry(entries, kStageFirstFile + 3, stage.d);
  // The stages' set, the common set, then every character's set, which all hold the fighters' tones.
  const std::vector<SoundBankSetFiles> sets = DemoBattleSoundBankSets();
  const std::vector<uint8_t> fighter_bank = ToneBank(kDemoFighterToneHz);
  for (size_t s = 0; s < sets.size(); ++s) {
    PutArchiveEntry(entries, sets[s][0],
                    s == 0   ? ToneBankFrom(kStageToneHz)
                    : s == 1 ? ToneBankFrom(kCommonToneHz)
                             : fighter_bank);
    PutArchiveEntry(entries, sets[s][1], KeyMap());
    PutArchiveEntry(entries, sets[s][2], SilentMidiFile());
  }
}

void PutDemoBattleStreams(std::vector<std::vector<uint8_t>>& entries) {
  for (int32_t cue = 0; cue < kBattleMusicCues; ++cue) {
    const BattleMusicCue music = BattleMusicCueOf(cue);
    for (int32_t variant = 0; variant < music.variants; ++variant) {
      // A cue's variants are alternatives of one jingle: each plays the tune of the cue's first entry.
      PutArchiveEntry(entries, music.entries[variant], StreamTuneWaveFile(music.entries[0], kCueSeconds));
    }
  }
  // The music tracks that the battles of kinds 0, 1, 2 and 4 play, which loop.
  for (int32_t track = 0; track < kMusicTracks; ++track) {
    const int32_t entry = kMusicTrackFirstEntry + track;
    PutArchiveEntry(entries, entry, StreamTuneLoopFile(entry));
  }
}

}  // namespace qvr1::testing
