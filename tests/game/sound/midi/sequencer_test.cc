// The sequencer over files mido writes (tempo changes, running status, long
// meta events) and over hand-laid tracks: when each event fires, in which
// order, and what the event record carries.
#include "game/sound/midi/sequencer.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/sound/midi/sequence_event.h"
#include "game/sound/midi/sequence_work.h"
#include "game/sound/midi/smf_reader.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/game/sound/midi/midi_file.h"
#include "tests/sdk/guest_text.h"
#include "tests/support/guest/guest_test.h"

namespace {

struct Heard {
  uint32_t order;  // events heard before it
  uint32_t frame;
  uint32_t elapsed;
  uint32_t track;
  SequenceEvent event;
};
std::vector<Heard> gHeard;
uint32_t gFrame = 0;

}  // namespace

// The handler of the tests' records: keeps a copy of every event it hears.
void SequencerTestHear(uint32_t /*user*/, uint32_t elapsed, uint32_t track, uint32_t event) {
  gHeard.push_back(
      {static_cast<uint32_t>(gHeard.size()), gFrame, elapsed, track, *rex::GuestPtr<SequenceEvent>(event)});
}
REX_FUNC(SequencerTestHear);

namespace {

using qvr1::testing::GuestBuffer;
using qvr1::testing::GuestBytes;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kFrameMicros = 16667;

class SequencerTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    gHeard.clear();
    gFrame = 0;
  }
  void Load(const Bytes& bytes) {
    file_.emplace(bytes);
    ASSERT_EQ(SmfParse(work_, file_->address(), file_->size(), rex::GuestAddressOfFunction<SequencerTestHear>(), 0),
              kSmfOk);
  }
  // Runs frames until the sequence ends (at most `limit`); the last result.
  uint32_t RunFrames(uint32_t limit) {
    uint32_t code = kSmfOk;
    while (code == kSmfOk && gFrame < limit) {
      ++gFrame;
      code = SequencerRun(work_, kFrameMicros);
    }
    return code;
  }
  std::vector<Heard> Of(uint32_t type) {
    std::vector<Heard> found;
    for (const Heard& h : gHeard)
      if (h.event.type == type) found.push_back(h);
    return found;
  }
  const SequenceWork& Work() { return *rex::GuestPtr<SequenceWork>(work_); }

  GuestBuffer work_{SequenceWorkSize(16)};
  std::optional<GuestBytes> file_;
};

// The first frame whose summed budget passes the time.
uint32_t FrameOf(uint32_t micros) { return micros / kFrameMicros + 1; }

TEST_F(SequencerTest, NoteOnsFireInTheFrameWhoseBudgetPassesTheirTime) {
  const char* kSongs[] = {
      // format 0: tempo changes between notes, running status inside chords
      "mid = MidiFile(type=0, ticks_per_beat=480)\n"
      "t = MidiTrack(); mid.tracks.append(t)\n"
      "t.append(MetaMessage('set_tempo', tempo=500000, time=0))\n"
      "for i, n in enumerate((60, 62, 64, 65, 67)):\n"
      "    t.append(Message('note_on', channel=1, note=n, velocity=100, time=0 if i == 0 else 333))\n"
      "    t.append(Message('note_on', channel=1, note=n + 4, velocity=90, time=0))\n"
      "    t.append(Message('note_off', channel=1, note=n, velocity=0, time=100))\n"
      "    t.append(MetaMessage('set_tempo', tempo=400000 + 37000 * i, time=0))\n",
      // format 1: a tempo track and two note tracks that interleave
      "mid = MidiFile(type=1, ticks_per_beat=96)\n"
      "tempo = MidiTrack(); mid.tracks.append(tempo)\n"
      "tempo.append(MetaMessage('set_tempo', tempo=600000, time=0))\n"
      "tempo.append(MetaMessage('set_tempo', tempo=250000, time=150))\n"
      "for ch, step in ((2, 41), (3, 29)):\n"
      "    t = MidiTrack(); mid.tracks.append(t)\n"
      "    for k in range(12):\n"
      "        t.append(Message('note_on', channel=ch, note=50 + k, velocity=64, time=step))\n"
      "        t.append(Message('note_on', channel=ch, note=50 + k, velocity=0, time=5))\n",
  };
  for (const char* song : kSongs) {
    SCOPED_TRACE(song);
    SetUp();
    const auto file = qvr1::testing::WriteWithMido(song);
    Load(file.bytes);
    EXPECT_EQ(RunFrames(1000), kSmfEnded);
    std::vector<Heard> sounding;  // the note-ons mido lists (those of velocity 0 as well)
    for (const Heard& h : Of(kMidiNoteOn)) sounding.push_back(h);
    ASSERT_EQ(sounding.size(), file.notes.size());
    for (size_t i = 0; i < sounding.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(sounding[i].frame, FrameOf(file.notes[i].micros)) << "at " << file.notes[i].micros << " us";
      // each event's time is cut to whole microseconds: the cuts add up
      EXPECT_NEAR(sounding[i].elapsed, file.notes[i].micros, sounding[i].order + 1);
      EXPECT_EQ(sounding[i].event.channel, file.notes[i].channel);
      EXPECT_EQ(sounding[i].event.data1, file.notes[i].note);
      EXPECT_EQ(sounding[i].event.data2, file.notes[i].velocity);
    }
  }
}

TEST_F(SequencerTest, MetaEventsReadBack) {
  const auto file = qvr1::testing::WriteWithMido(
      "mid = MidiFile(type=0, ticks_per_beat=480)\n"
      "t = MidiTrack(); mid.tracks.append(t)\n"
      "t.append(MetaMessage('track_name', name='x' * 200))\n"
      "t.append(MetaMessage('set_tempo', tempo=500000))\n"
      "t.append(MetaMessage('time_signature', numerator=6, denominator=8))\n"
      "t.append(MetaMessage('set_tempo', tempo=400000))\n"
      "t.append(Message('note_on', note=60, velocity=1))\n");
  Load(file.bytes);
  RunFrames(1);
  const auto meta = Of(kMidiMeta);
  ASSERT_GE(meta.size(), 4u);
  EXPECT_EQ(meta[0].event.channel, kMetaText);
  EXPECT_EQ(rex::Load<uint8_t>(meta[0].event.value + 199), 'x');
  EXPECT_EQ(meta[1].event.value, 500000u);
  EXPECT_EQ(meta[1].event.extra, 120u);
  const auto* signature = reinterpret_cast<const uint8_t*>(&meta[2].event.value);
  EXPECT_EQ(signature[0], 6);
  EXPECT_EQ(signature[1], 8);
  EXPECT_EQ(meta[3].event.extra, 150u);
  ASSERT_EQ(Of(kMidiNoteOn).size(), 1u);  // the long text was skipped whole
  EXPECT_EQ(Of(kMidiNoteOn)[0].event.data1, 60);
}

Bytes OneTrack(uint16_t division, const Bytes& events) {
  Bytes b = {'M',
             'T',
             'h',
             'd',
             0,
             0,
             0,
             6,
             0,
             0,
             0,
             1,
             static_cast<uint8_t>(division >> 8),
             static_cast<uint8_t>(division),
             'M',
             'T',
             'r',
             'k',
             0,
             0,
             0,
             static_cast<uint8_t>(events.size())};
  b.insert(b.end(), events.begin(), events.end());
  return b;
}

TEST_F(SequencerTest, TimesBudgetAndEndFollowTheFrames) {
  // 480 ticks at 120 beats per minute: 500,000 us, reached in the 30th frame with 10 us over.
  // The end of the track follows 96 ticks (100,000 us) later: in frame 36.
  Load(OneTrack(480, {0x83, 0x60, 0x90, 60, 100, 0x60, 0xFF, 0x2F, 0x00}));
  EXPECT_EQ(RunFrames(29), kSmfOk);
  EXPECT_TRUE(gHeard.empty());
  EXPECT_EQ(RunFrames(30), kSmfOk);
  ASSERT_EQ(gHeard.size(), 1u);
  EXPECT_EQ(Work().time_budget, 10u);
  EXPECT_EQ(Work().elapsed_micros, 500000u);
  EXPECT_EQ(Work().elapsed_ticks, 480u);
  EXPECT_EQ(RunFrames(100), kSmfEnded);
  EXPECT_EQ(gFrame, 36u);
  EXPECT_EQ(SequencerRun(work_, 0), kSmfEnded);
  SmfClose(work_);
  EXPECT_EQ(SequencerRun(work_, kFrameMicros), kSmfNotParsed);
}

TEST_F(SequencerTest, AnEventExactlyAtTheBudgetWaitsForTheNextRun) {
  // 1 tick at division 1 and tempo 16,667: due at exactly one frame.
  Load(OneTrack(1, {0x00, 0xFF, 0x51, 0x03, 0x00, 0x41, 0x1B, 0x01, 0x90, 60, 100}));
  EXPECT_EQ(SequencerRun(work_, kFrameMicros), kSmfOk);
  EXPECT_EQ(Of(kMidiNoteOn).size(), 0u);
  EXPECT_EQ(SequencerRun(work_, 1), kSmfEnded);
  EXPECT_EQ(Of(kMidiNoteOn).size(), 1u);
}

TEST_F(SequencerTest, ChannelMessagesAndSkippedBytes) {
  Load(OneTrack(96, {
                        0x00, 0xE3, 0x7F, 0x7F,        // maximum bend on channel 3
                        0x00, 0x00, 0x40,              // running status: centre bend
                        0x00, 0xC5, 0x07,              // program 7 on channel 5
                        0x00, 0xF2, 0x11, 0x22,        // song position: skipped with its two bytes
                        0x00, 0x35,                    // a data byte with no running status: skipped
                        0x00, 0xF0, 0x02, 0x7E, 0xF7,  // system exclusive of two bytes
                        0x00, 0xB1, 0x07, 0x64,        // controller 7 on channel 1
                    }));
  EXPECT_EQ(SequencerRun(work_, kFrameMicros), kSmfEnded);
  ASSERT_EQ(gHeard.size(), 7u);
  EXPECT_EQ(static_cast<int32_t>(gHeard[0].event.value), -8191);
  EXPECT_EQ(gHeard[0].event.channel, 3);
  EXPECT_EQ(gHeard[1].event.type, kMidiPitchBend);
  EXPECT_EQ(gHeard[1].event.value, 0u);
  EXPECT_EQ(gHeard[2].event.type, kMidiProgram);
  EXPECT_EQ(gHeard[2].event.data1, 7);
  EXPECT_EQ(gHeard[3].event.type, 0xF0u);
  EXPECT_EQ(gHeard[4].event.type, 0x30u);
  EXPECT_EQ(gHeard[5].event.type, kMidiSystemExclusive);
  EXPECT_EQ(gHeard[5].event.channel, 2);
  EXPECT_EQ(gHeard[6].event.type, kMidiControl);
  EXPECT_EQ(gHeard[6].event.data2, 0x64);
}

TEST_F(SequencerTest, AnEventCutByTheTrackEndEndsTheTrack) {
  Load(OneTrack(96, {0x00, 0x90, 60, 100, 0x00, 0x90, 62}));
  EXPECT_EQ(SequencerRun(work_, kFrameMicros), kSmfEnded);
  ASSERT_EQ(gHeard.size(), 1u);
  EXPECT_EQ(gHeard[0].event.data1, 60);
}

}  // namespace
