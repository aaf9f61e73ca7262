// The sound driver over the started library: key maps, bank loads and the
// loading state, the library tick, the repeat filter and the full voice
// table, and MIDI files mido writes playing their notes through a bank.
#include "game/sound/sound_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/sound/driver/driver_voices.h"
#include "game/sound/driver/key_map.h"
#include "game/sound/driver/volume_curve.h"
#include "game/sound/library/config/categories.h"
#include "game/sound/library/core/sound_lib_params.h"
#include "game/sound/library/play/sound_play.h"
#include "game/sound/midi/channel_events.h"
#include "game/sound/midi/sequence_event.h"
#include "game/sound/sound_commands.h"
#include "sdk/crt/allocation.h"
#include "tests/game/sound/midi/midi_file.h"
#include "tests/game/sound/support/sound_lib_fixture.h"
#include "tests/support/battle/demo_battle_sound_stage_files.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::BankSound;
using qvr1::testing::GuestBlob;
using qvr1::testing::GuestBytes;
using qvr1::testing::SoundBankBuilder;

// The returned bytes carry no terminating zero, so a map's end is known from the size passed along
// with it. Text("0") is 11 bytes: the ten of the prefix and one key.
std::vector<uint8_t> Text(const std::string& tokens) {
  const std::string text = "KEYMAP-v1:" + tokens;
  return {text.begin(), text.end()};
}

class DriverTest : public qvr1::testing::SoundLibTest {
 protected:
  // The order matters: the library has to run before the driver is reset, and the global must
  // point at the work block before a test sends a command, because commands such as
  // SoundDriverTick take no driver address. calloc hands out the block zeroed, so a field that the
  // reset leaves alone starts at 0.
  void SetUp() override {
    SoundLibTest::SetUp();
    ASSERT_EQ(Start(), 0u);
    work_ = sdk::crt::calloc(1, sizeof(SystemWork));
    *gSystemWork = work_;
    SoundDriverReset(DriverAddress());
  }
  // The driver lives inside the work block, so it is shut down while the block still exists. The
  // global is cleared before the block is freed, so it does not point at freed memory, and the
  // base class comes down last.
  void TearDown() override {
    // The driver's shutdown frees the slots' banks and sequences (physical
    // memory) and ends the library, which the fixture started for it.
    Driver().initialised = 1;
    SoundDriverShutdown(DriverAddress());
    *gSystemWork = 0;
    sdk::crt::free(work_);
    SoundLibTest::TearDown();
  }
  SoundDriver& Driver() { return SystemWorkSoundDriver(work_); }
  uint32_t DriverAddress() { return rex::GuestAddressOf(&Driver()); }

  // Loads `sounds` sounds of `seconds` each with the key map into the slot and waits until the bank is ready.
  void LoadBank(int32_t slot, int sounds, const std::string& key_map, double seconds = 0.2) {
    // A sound is 48000 * seconds samples long: 9600 at the default 0.2, 240000 at 5.0. Tests that
    // need a voice to be still sounding several steps later pass 5.0.
    SoundBankBuilder builder;
    for (int i = 0; i < sounds; ++i) {
      builder.Add(BankSound{.data = qvr1::testing::SineWave(440, 0.5, static_cast<uint32_t>(48000 * seconds))});
    }
    LoadFiles(slot, builder.Build(), Text(key_map));
  }
  // Loads the bank and the key-map text into the slot and waits until the bank is ready.
  void LoadFiles(int32_t slot, const std::vector<uint8_t>& bank, const std::vector<uint8_t>& key_map) {
    // The guest copies of both files are members, so they outlive this call and stay until the
    // next load replaces them or the fixture goes. The cue is a local and is gone when the helper
    // returns.
    bank_ = std::make_unique<GuestBlob>(bank);
    key_map_ = std::make_unique<GuestBytes>(key_map);
    // The cue starts as zero bytes, so the fields not set below read as 0.
    GuestBytes cue(std::vector<uint8_t>(sizeof(SoundCue)));
    auto& c = *rex::GuestPtr<SoundCue>(cue.address());
    c.slot = slot;
    c.key_map_size = key_map_->size();
    c.bank_size = bank_->size();
    c.key_map_or_sound = key_map_->address();
    c.bank_address = bank_->address();
    SoundCommandLoadBank(cue.address());
    // A load takes two steps: the command leaves the state at 3, and the next tick finishes the
    // job, returns it to 0 and marks the library slot ready. A failed ASSERT here leaves this
    // helper but not the test that called it, which then runs on with an unready slot.
    ASSERT_EQ(*gSoundLoadState, 3u);
    SoundDriverTick();
    ASSERT_EQ(*gSoundLoadState, 0u);
    ASSERT_EQ(Driver().slots[slot].lib_status, kSlotReady);
  }
  // Hands the slot's event handler one channel event.
  void Event(int32_t slot, uint32_t type, uint8_t channel, uint8_t data1, uint8_t data2 = 0, uint32_t value = 0) {
    // The event goes straight to the slot's handler without a sequence, so its effect can be
    // checked at once, with no tick in between. Control and note events use the data bytes, while
    // a pitch bend carries its amount in `value`.
    rex::GuestLocal<SequenceEvent> event;
    event->type = type;
    event->channel = channel;
    event->data1 = data1;
    event->data2 = data2;
    event->value = value;
    SoundChannelEvent(rex::GuestAddressOf(&Driver().slots[slot]), 0, 0, event.address());
  }
  // The library instance of a voice entry.
  SoundLibInstance& Instance(const DriverVoice& voice) {
    // Ids are matched by a linear search. A reference has to be returned even when the id is gone,
    // so a miss records a test failure and hands back entry 0; values read from it then mean
    // nothing.
    for (SoundLibInstance& instance : manager().instance_table->instances) {
      if (instance.id == voice.instance_id) return instance;
    }
    ADD_FAILURE() << "no instance " << voice.instance_id;
    return manager().instance_table->instances[0];
  }
  // Returns the first match in table order, or null. With the same sound in two entries this is
  // the one with the lower index, which need not be the older voice.
  const DriverVoice* VoiceOf(int32_t slot, int32_t sound) {
    for (const DriverVoice& voice : Driver().voices) {
      if (voice.in_use && voice.slot == slot && voice.sound == sound) return &voice;
    }
    return nullptr;
  }
  void LoadMidi(int32_t slot, const std::vector<uint8_t>& bytes) {
    // The file's bytes stay in a member after the call, while the descriptor lasts just for the
    // command. The result is not checked here, because one test hands in a file that must be
    // refused; callers look at `sequence_work` themselves.
    midi_ = std::make_unique<GuestBytes>(bytes);
    GuestBytes descriptor(std::vector<uint8_t>(sizeof(SoundMidiDesc)));
    auto& d = *rex::GuestPtr<SoundMidiDesc>(descriptor.address());
    d.slot = slot;
    d.size = midi_->size();
    d.data = midi_->address();
    SoundCommandLoadSequence(descriptor.address());
  }
  int InUse() {
    int n = 0;
    // Adding the flags counts the voices because an entry in use holds 1.
    for (const auto& v : Driver().voices) n += v.in_use;
    return n;
  }

  uint32_t work_ = 0;
  std::unique_ptr<GuestBlob> bank_;
  std::unique_ptr<GuestBytes> key_map_;
  std::unique_ptr<GuestBytes> midi_;
};

TEST_F(DriverTest, KeyMapsGiveRowsOfNotes) {
  struct Case {
    const char* tokens;
    std::vector<int32_t> counts;     // rows 0.. (the rest 0)
    std::vector<int32_t> row_notes;  // notes of the first row with keys
  };
  // Expected results, key by key: a comma moves on to the next row, so ",[64]" leaves row 0 empty.
  // A number in brackets asks for that note, and a note already taken in the row moves up to the
  // next free one: "[61][61][61]" gives 61, 62, 63, and the second [60] of the first case gives
  // 61. The x ends the fourth row's keys at three, so its [70] does not count.
  const Case cases[] = {
      {"[60]0[60]", {3}, {60, 62, 61}},
      {",[64]", {0, 1}, {64}},
      {"000x[70]", {3}, {60, 62, 64}},
      {"[61][61][61]", {3}, {61, 62, 63}},
  };
  // The same record takes all the maps in turn, so a load must also clear the counts of the one
  // before. After the first case row 0 holds 3 keys, and the second expects 0 there.
  SequenceRecord& record = Driver().slots[0];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tokens);
    GuestBytes text(Text(c.tokens));
    KeyMapLoad(record, text.address(), text.size());
    for (int32_t row = 0; row < kKeyMapRows; ++row) {
      EXPECT_EQ(record.key_counts[row], row < static_cast<int32_t>(c.counts.size()) ? c.counts[row] : 0);
    }
    // Row 1 is the first row with keys just for ",[64]"; the other cases start in row 0.
    const int32_t row = c.counts[0] == 0 ? 1 : 0;
    for (size_t k = 0; k < c.row_notes.size(); ++k) EXPECT_EQ(record.key_notes[row][k], c.row_notes[k]);
  }
  // A short text: one key a row, notes kept.
  GuestBytes short_text(Text("0"));
  KeyMapLoad(record, short_text.address(), short_text.size());
  EXPECT_EQ(record.key_counts[5], 1);
  EXPECT_EQ(record.key_notes[0][0], 61);  // the last map's
  // Past 16 rows or 64 keys the map ends; nothing beyond it changes.
  const uint32_t frame = Driver().frame_counter;
  // Twenty commas would put the key into row 20, and seventy keys are six more than a row holds.
  // The first sound's index and the frame counter stand for memory outside the key arrays, which
  // an overrun could change.
  GuestBytes rows(Text(std::string(20, ',').append("0")));
  KeyMapLoad(record, rows.address(), rows.size());
  GuestBytes keys(Text(std::string(70, '0')));
  KeyMapLoad(record, keys.address(), keys.size());
  EXPECT_EQ(record.key_counts[0], kKeyMapKeys);
  EXPECT_EQ(record.sound_params[0].index, 0);
  EXPECT_EQ(Driver().frame_counter, frame);
}

TEST_F(DriverTest, TicksAndLoadingState) {
  // The library's tick count is compared with its value before the loop, since it is a global that
  // this test does not reset. The driver's frame counter starts at 0 in SetUp, so it can be
  // checked as exactly 3.
  const uint32_t ticks = *gSoundTickCount;
  for (int i = 0; i < 3; ++i) SoundDriverTick();
  EXPECT_EQ(*gSoundTickCount, ticks + 3);
  EXPECT_EQ(Driver().frame_counter, 3u);
  // A cue without a bank, with an empty bank file, or with a bank the library refuses, leaves loading free.
  GuestBytes cue(std::vector<uint8_t>(sizeof(SoundCue)));
  // One cue serves all three attempts and gains a field each time: first no address, then an
  // address with size 0, then the size of 64 junk bytes.
  rex::GuestPtr<SoundCue>(cue.address())->slot = 2;
  SoundCommandLoadBank(cue.address());
  EXPECT_EQ(*gSoundLoadState, 0u);
  GuestBytes junk(std::vector<uint8_t>(64, 0xAB));
  {
    // The capture ends with this block, so a message about the third, refused bank cannot disturb
    // the exact comparison of the log.
    qvr1::testing::LogCapture log;
    rex::GuestPtr<SoundCue>(cue.address())->bank_address = junk.address();
    SoundCommandLoadBank(cue.address());
    EXPECT_EQ(log.messages(), std::vector<std::string>{"slot 2 gets no bank: its bank file is empty"});
    EXPECT_EQ(*gSoundLoadState, 0u);
    EXPECT_EQ(Driver().slots[2].bank_data, 0u);
  }
  rex::GuestPtr<SoundCue>(cue.address())->bank_address = junk.address();
  rex::GuestPtr<SoundCue>(cue.address())->bank_size = junk.size();
  SoundCommandLoadBank(cue.address());
  EXPECT_EQ(*gSoundLoadState, 0u);
  EXPECT_EQ(Driver().slots[2].bank_data, 0u);
  // -1 means that no slot is waiting for its bank, so a refused load does not block the next one.
  EXPECT_EQ(Driver().loading_slot, -1);
}

TEST_F(DriverTest, TheTestGameDatasBankSetsLoadAndPlayEverySound) {
  std::vector<std::vector<uint8_t>> entries;
  qvr1::testing::PutDemoBattleSoundStageFiles(entries);
  constexpr int32_t kSlot = 3;
  // A set holds three indices into the entries: the bank, its key map and a MIDI file.
  for (const qvr1::testing::SoundBankSetFiles& set : qvr1::testing::DemoBattleSoundBankSets()) {
    SCOPED_TRACE(set[0]);
    qvr1::testing::LogCapture log;
    LoadFiles(kSlot, entries.at(set[0]), entries.at(set[1]));
    EXPECT_EQ(Driver().slots[kSlot].key_counts[0], qvr1::testing::kDemoBattleBankSounds);
    // All sounds start in the same frame. They pass the repeat filter because it compares sounds,
    // not slots alone, so the table ends up with one voice per sound.
    for (int32_t sound = 0; sound < qvr1::testing::kDemoBattleBankSounds; ++sound) {
      SoundCommandPlay(kSlot, 0, sound, 0);
    }
    EXPECT_EQ(InUse(), qvr1::testing::kDemoBattleBankSounds);
    LoadMidi(kSlot, entries.at(set[2]));
    EXPECT_NE(Driver().slots[kSlot].sequence_work, 0u) << "the MIDI file is read";
    EXPECT_EQ(log.messages(), std::vector<std::string>{});
    // Killing the bank empties its voices, so the count in the next round starts from 0 again.
    SoundCommandKillBank(kSlot);
  }
}

TEST_F(DriverTest, ABankLoadedIntoAFullSlotReleasesTheOldOneFirst) {
  // Five seconds keep the sound alive until the second load, so its end there comes from the
  // release and not from running out.
  LoadBank(1, 2, "00", 5.0);
  const int32_t library_slot = Driver().slots[1].lib_slot;
  SoundCommandPlay(1, 0, 0, 0);
  const uint32_t id = Driver().voices[0].instance_id;
  LoadBank(1, 2, "00");
  // Had the new bank been set up before the old one was released, it would have landed in a
  // different library slot.
  EXPECT_EQ(Driver().slots[1].lib_slot, library_slot) << "the released library slot is the lowest empty one";
  EXPECT_EQ(SoundLibInstanceExists(id), 0u) << "the old bank's sounds are cut";
}

TEST_F(DriverTest, ASoundStartsAtMostOnceInFourFrames) {
  LoadBank(1, 2, "00");
  // Two plays per frame over frames 0 to 4 make ten requests. The first one in frame 0 starts,
  // those up to frame 3 are refused, and the first in frame 4 starts again, which makes two
  // voices.
  for (int frame = 0; frame < 5; ++frame) {
    SoundCommandPlay(1, 0, 0, 0);
    SoundCommandPlay(1, 0, 0, 0);
    SoundDriverTick();
  }
  EXPECT_EQ(InUse(), 2);
  // The filter stops at the first free entry: an alive voice behind it does not block a repeat, which takes
  // that entry.
  Driver().voices[0].in_use = 0;
  // Entry 1 started in frame 4 and only one tick has passed since, so the play below would be
  // refused if the search went on past the freed entry 0.
  const uint32_t behind = Driver().voices[1].instance_id;
  SoundCommandPlay(1, 0, 0, 0);
  EXPECT_EQ(InUse(), 2);
  EXPECT_NE(Driver().voices[0].instance_id, behind);
  // Slots outside 0..15 are refused.
  SoundCommandPlay(16, 0, 0, 0);
  SoundCommandKillBank(99);
  EXPECT_EQ(InUse(), 2);
}

TEST_F(DriverTest, AFullVoiceTableRefusesANewSound) {
  LoadBank(3, 2, "00", 5.0);
  SoundCommandPlay(3, 0, 0, 0);
  ASSERT_EQ(InUse(), 1);
  const uint32_t id = Driver().voices[0].instance_id;
  // The table is filled by copying one entry. All copies share the id of a sound that is still
  // playing, and they are given slot 4 so that none counts as a repeat of the slot 3 sound played
  // next.
  for (auto& voice : Driver().voices) {
    voice = Driver().voices[0];
    voice.slot = 4;
  }
  qvr1::testing::LogCapture log;
  SoundCommandPlay(3, 0, 1, 0);
  // Finding the old id in all entries shows that the refused sound did not push out a voice.
  for (const auto& voice : Driver().voices) EXPECT_EQ(voice.instance_id, id);
  EXPECT_FALSE(log.messages().empty());
}

TEST_F(DriverTest, MidiNotesReachTheBankInTheirFrames) {
  LoadBank(0, 12, "000000000000");  // keys of notes 60 62 64 65 67 69 71 72 74 76 77 79
  // Note i starts at tick 90 * i, 70 ticks of gap and 20 of length. A tick lasts 450000 / 120 =
  // 3750 us up to tick 400 and 2500 us after it. Note 5, at tick 450, therefore starts at 1500000
  // + 50 * 2500 = 1625000 us, and is late or early if the tempo change is missed.
  const auto song = qvr1::testing::WriteWithMido(
      "mid = MidiFile(type=1, ticks_per_beat=120)\n"
      "tempo = MidiTrack(); mid.tracks.append(tempo)\n"
      "tempo.append(MetaMessage('set_tempo', tempo=450000, time=0))\n"
      "tempo.append(MetaMessage('set_tempo', tempo=300000, time=400))\n"
      "t = MidiTrack(); mid.tracks.append(t)\n"
      "for i, n in enumerate((60, 62, 64, 65, 67, 69, 71, 72, 74, 76, 77, 79)):\n"
      "    t.append(Message('note_on', note=n, velocity=100, time=0 if i == 0 else 70))\n"
      "    t.append(Message('note_on', note=n, velocity=0, time=20))\n");
  LoadMidi(0, song.bytes);
  SoundCommandStartSequence(0);
  const uint32_t start = Driver().frame_counter;
  // 0 means not started yet. It cannot be a real result, because the first update already gives 1.
  std::vector<uint32_t> started(12, 0);
  // The voices are read after each update, so a sound is caught even if its entry is freed before
  // the song ends. The last note falls in update 173, inside the limit of 200.
  for (int update = 1; update < 200 && Driver().slots[0].play_state == kSequencePlaying; ++update) {
    SoundDriverTick();
    for (const auto& voice : Driver().voices) {
      if (voice.in_use && voice.slot == 0 && started[voice.sound] == 0)
        started[voice.sound] = voice.start_frame - start;
    }
  }
  ASSERT_EQ(song.notes.size(), 24u);  // each note-on and its release (velocity 0)
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    const uint32_t micros = song.notes[2 * i].micros;
    // The first update after the start advances seven frames at once.
    const uint32_t frame = micros / 16667 + 1;
    // Note 1 is due at 337500 us: 337500 / 16667 is 20, so frame 21, and less the six extra frames
    // of the first update that makes update 15. Notes due in the first seven frames all start in
    // update 1.
    EXPECT_EQ(started[i], frame <= 7 ? 1 : frame - 6) << micros << " us";
  }
}

TEST_F(DriverTest, ChannelEventsChangeTheSoundsOfTheChannelsProgramRow) {
  // The map names five keys for six sounds, so sound 5 belongs to no row and has to keep its
  // defaults below.
  LoadBank(0, 6, "000,00");  // row 0: sounds 0-2 (notes 60 62 64); row 1: sounds 3-4 (notes 60 62)
  Event(0, kMidiProgram, 0, 1);
  Event(0, kMidiNoteOn, 0, 60, 127);
  const DriverVoice* first = VoiceOf(0, 3);
  ASSERT_NE(first, nullptr) << "note 60 of program 1 is sound 3";
  // In MIDI, controller 7 is the volume and 10 the pan. Volume 64 becomes 64 / 127 and pan 0 is
  // fully left, -1. A bend is centred on 8192, so 4096 is half of the way down and gives a pitch
  // of -100.
  Event(0, kMidiControl, 0, 7, 64);
  Event(0, kMidiControl, 0, 10, 0);
  Event(0, kMidiPitchBend, 0, 0, 0, 4096);
  const SequenceRecord& record = Driver().slots[0];
  for (int32_t sound = 0; sound < 6; ++sound) {
    SCOPED_TRACE(sound);
    const bool row_1 = sound == 3 || sound == 4;
    EXPECT_EQ(record.sound_params[sound].volume, row_1 ? 64.0f / 127.0f : 1.0f);
    EXPECT_EQ(record.sound_params[sound].pan, row_1 ? -1.0f : 0.0f);
    EXPECT_EQ(record.sound_params[sound].pitch, row_1 ? -100 : 0);
  }
  // The library instance holds the pan in `offset` and the pitch in `mode`, so these two fields
  // show what reached the playing voice.
  EXPECT_EQ(Instance(*first).offset, -kDriverPanScale) << "the playing voice is panned";
  EXPECT_EQ(Instance(*first).mode, -100);

  // A sound of the row played again starts with the row's pan and pitch.
  for (int frame = 0; frame < 4; ++frame) SoundDriverTick();
  Event(0, kMidiNoteOn, 0, 60, 127);
  Event(0, kMidiNoteOn, 0, 62, 127);
  int replays = 0;
  for (const DriverVoice& voice : Driver().voices) {
    if (!voice.in_use || voice.instance_id == first->instance_id) continue;
    // Counting the replays keeps the loop from passing when it finds no new voice at all.
    ++replays;
    EXPECT_EQ(Instance(voice).offset, -kDriverPanScale) << voice.sound;
    EXPECT_EQ(Instance(voice).mode, -100) << voice.sound;
  }
  EXPECT_EQ(replays, 2);
}

TEST_F(DriverTest, AStopReleasesTheSoundAndAKillCutsTheSlot) {
  LoadBank(1, 2, "00", 5.0);
  // 48000 ticks at mido's default of 480 a beat and the default tempo are 50 seconds, so the
  // sequence is still playing whenever this test looks at it.
  LoadMidi(1, qvr1::testing::WriteWithMido("mid = MidiFile(type=0)\n"
                                           "t = MidiTrack(); mid.tracks.append(t)\n"
                                           "t.append(Message('note_on', note=64, velocity=100, time=48000))\n")
                  .bytes);
  SoundCommandStartSequence(1);
  SoundCommandPlay(1, 0, 0, 0);
  SoundCommandPlay(1, 0, 1, 0);
  // The ids are copied now because the kill below frees the entries they come from.
  const uint32_t ids[] = {VoiceOf(1, 0)->instance_id, VoiceOf(1, 1)->instance_id};

  SoundCommandStopSound(1, 0, 0);
  EXPECT_NE(VoiceOf(1, 0), nullptr) << "a released voice keeps its entry until it is gone";
  EXPECT_EQ(SoundLibInstanceIsEnded(ids[0]), 1u);
  EXPECT_EQ(SoundLibInstanceIsEnded(ids[1]), 0u);
  EXPECT_EQ(Driver().slots[1].play_state, kSequencePlaying);

  // Unlike the stop, the kill acts at once: entries and library instances are gone without a tick,
  // and the sequence stops too.
  SoundCommandKillBank(1);
  EXPECT_EQ(InUse(), 0);
  for (const uint32_t id : ids) EXPECT_EQ(SoundLibInstanceExists(id), 0u) << id;
  EXPECT_EQ(Driver().slots[1].play_state, kSequenceStopped);

  // A stop pass frees the entry of a voice the library no longer knows.
  for (int frame = 0; frame < 4; ++frame) SoundDriverTick();
  SoundCommandPlay(1, 0, 0, 0);
  ASSERT_EQ(InUse(), 1);
  // This call goes to the library directly, so the driver's entry stays in use with an id that no
  // longer exists until the next stop pass meets it.
  SoundLibStopCut(VoiceOf(1, 0)->instance_id);
  SoundCommandStopSound(1, -1, 0);
  EXPECT_EQ(InUse(), 0);
}

TEST_F(DriverTest, AReplayPansTheBanksSoundingVoicesAndSetsItsVolume) {
  LoadBank(1, 2, "00", 5.0);
  SoundCommandPlay(1, 0, 0, 0);
  for (int frame = 0; frame < 4; ++frame) SoundDriverTick();
  // A replay first pans the voices of the bank that are already sounding, then starts its own
  // sound. This one pans entry 0 and starts entry 1 at the centre; the next pans entries 0 and 1
  // and starts entry 2. Its different sound needs no ticks in between.
  SoundCommandReplay(1, 0, 0, 0, 0.5f, 0.5f);  // sound 0 again
  SoundCommandReplay(1, 0, 0, 1, 0.5f, 0.5f);
  ASSERT_EQ(InUse(), 3);
  EXPECT_EQ(Instance(Driver().voices[0]).offset, 0.5f * kDriverPanScale) << "the voice that was sounding";
  EXPECT_EQ(Instance(Driver().voices[1]).offset, 0.5f * kDriverPanScale) << "panned by the second replay";
  EXPECT_EQ(Instance(Driver().voices[2]).offset, 0.0f) << "a replay's own sound starts at the centre";
  EXPECT_EQ(Instance(Driver().voices[2]).volume, SoundDriverLibVolume(0.5f));
  EXPECT_EQ(Driver().slots[1].volume, 0.5f);
}

TEST_F(DriverTest, TheMasterVolumeReachesTheLibraryOnlyOnceInitialised) {
  // SetUp leaves `initialised` at 0, so the first call is dropped, not stored for later. Once the
  // flag is set, the value passes two conversions: the driver's volume curve, then the library's
  // level.
  const float before = SoundLibCategoryGetVolume(0);
  SoundDriverSetMasterVolume(Driver(), 0.25f);
  EXPECT_EQ(SoundLibCategoryGetVolume(0), before);
  Driver().initialised = 1;
  EXPECT_EQ(SoundLibCategoryGetVolume(0), before) << "nothing was remembered";
  SoundDriverSetMasterVolume(Driver(), 0.25f);
  EXPECT_EQ(SoundLibCategoryGetVolume(0), SoundVolumeToLevel(SoundDriverLibVolume(0.25f)));
  // This rules out a pass in which the new level happens to equal the old one.
  EXPECT_NE(SoundLibCategoryGetVolume(0), before);
}

TEST_F(DriverTest, AMidiFileTheReaderCannotParseLeavesTheSlotWithoutASequence) {
  // The chunks pass the check, but the track's first delta time runs past its end.
  const std::vector<uint8_t> cut_delta = {'M', 'T', 'h', 'd', 0,   0,   0, 6, 0, 0, 0,   1,
                                          0,   96,  'M', 'T', 'r', 'k', 0, 0, 0, 1, 0x81};
  qvr1::testing::LogCapture log;
  // The track is declared one byte long and holds 0x81. The top bit of a delta time byte says that
  // another byte follows, but the track has none left.
  LoadMidi(2, cut_delta);
  EXPECT_EQ(Driver().slots[2].sequence_work, 0u);
  EXPECT_TRUE(log.Contains("slot 2 gets no sequence: its MIDI file cannot be read (0x80000005)"));
  // Starting a slot without a sequence must leave it stopped.
  SoundCommandStartSequence(2);
  EXPECT_EQ(Driver().slots[2].play_state, kSequenceStopped);
}

}  // namespace
