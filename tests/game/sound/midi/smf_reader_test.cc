// The MIDI file reader: the check and the parse of hand-laid files (header
// lengths, chunk types, formats, files cut short anywhere), and of files mido
// writes.
#include "game/sound/midi/smf_reader.h"

#include <gtest/gtest.h>

#include "game/sound/midi/sequence_work.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/game/sound/midi/midi_file.h"
#include "tests/sdk/guest_text.h"
#include "tests/support/guest/guest_test.h"

// The event handler of the parsed records; the reader only stores its address.
void SmfReaderTestIgnoreEvent(uint32_t, uint32_t, uint32_t, uint32_t) {}
REX_FUNC(SmfReaderTestIgnoreEvent);

namespace {

using qvr1::testing::GuestBuffer;
using qvr1::testing::GuestBytes;
using Bytes = std::vector<uint8_t>;

// Builds the MThd chunk. Only the low byte of each argument is written, so a value above 255 would
// not survive. The last two bytes are the division, 0x01E0 = 480 ticks per beat.
Bytes Header(uint16_t format, uint16_t tracks, uint32_t length = 6) {
  Bytes b = {'M',  'T',
             'h',  'd',
             0,    0,
             0,    static_cast<uint8_t>(length),
             0,    static_cast<uint8_t>(format),
             0,    static_cast<uint8_t>(tracks),
             0x01, 0xE0};
  // A length of 6 keeps the 14 bytes as they are; 8 appends two zero bytes, so the first track
  // starts at offset 16 instead of 14.
  b.resize(8 + length);
  return b;
}

// The length field is passed apart from the data, so that a case can declare a length its bytes do
// not have. It is written high byte first, as the format requires.
Bytes Chunk(const char* id, const Bytes& data, uint32_t length) {
  Bytes b(id, id + 4);
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(length >> shift));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}
Bytes Track(const Bytes& data) { return Chunk("MTrk", data, static_cast<uint32_t>(data.size())); }

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// Drops the last n bytes; n must not exceed the size, or the subtraction wraps.
Bytes Cut(Bytes b, size_t n) {
  b.resize(b.size() - n);
  return b;
}

// A delta time of 0, then the end-of-track meta event FF 2F with length 0: the smallest body that
// holds a whole event.
const Bytes kEndOfTrack = {0x00, 0xFF, 0x2F, 0x00};

class SmfReaderTest : public qvr1::testing::GuestTest {
 protected:
  // The check reports the needed work size through work_size_, apart from its result code.
  uint32_t Validate(const GuestBytes& file) { return SmfValidate(file.address(), file.size(), work_size_); }
  uint32_t Parse(const GuestBytes& file) {
    return SmfParse(work_, file.address(), file.size(), rex::GuestAddressOfFunction<SmfReaderTestIgnoreEvent>(),
                    0x1234);
  }
  const SequenceWork& Work() { return *rex::GuestPtr<SequenceWork>(work_); }
  const SequenceTrack& TrackEntry(uint32_t t) { return rex::GuestPtr<SequenceTrack>(Work().tracks)[t]; }

  GuestBuffer work_size_{4};
  // Room for sixteen tracks, the most a file parsed by this fixture may have.
  GuestBuffer work_{SequenceWorkSize(16)};
};

TEST_F(SmfReaderTest, ChecksAndParsesEveryLayoutItMeets) {
  struct Case {
    const char* what;
    Bytes file;
    uint32_t code;
    uint32_t tracks;
  };
  // The refused files differ from a good one in one respect where possible: the RIFF case is 14
  // bytes long, so its id is what fails. In the wrapping case, body address + 0xFFFFFFFC lands 4
  // bytes before the body, still inside the file, so comparing that sum with the file's end would
  // let it through.
  const Case cases[] = {
      {"one track of four bytes", Header(0, 1) + Track(kEndOfTrack), kSmfOk, 1},
      {"format 1, two tracks", Header(1, 2) + Track(kEndOfTrack) + Track(kEndOfTrack), kSmfOk, 2},
      {"no tracks", Header(0, 0), kSmfOk, 0},
      {"a longer header moves the tracks", Header(0, 1, 8) + Track(kEndOfTrack), kSmfOk, 1},
      {"bytes after the last track", Header(0, 1) + Track(kEndOfTrack) + Bytes{1, 2, 3}, kSmfOk, 1},
      {"no MThd", Chunk("RIFF", Bytes(6), 6), kSmfBadChunk, 0},
      {"another chunk among the tracks", Header(0, 1) + Chunk("XFIH", Bytes(2), 2), kSmfBadChunk, 0},
      {"format 2", Header(2, 1) + Track(kEndOfTrack), kSmfBadFormat, 0},
      {"last track one byte short", Cut(Header(0, 1) + Track(kEndOfTrack), 1), kSmfTruncated, 0},
      {"a track head missing", Header(1, 2) + Track(kEndOfTrack), kSmfTruncated, 0},
      {"a track head cut in half", Header(1, 2) + Track(kEndOfTrack) + Bytes{'M', 'T'}, kSmfTruncated, 0},
      {"shorter than the header", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0}, kSmfTruncated, 0},
      {"a length that wraps the address space", Header(0, 1) + Chunk("MTrk", kEndOfTrack, 0xFFFFFFFC), kSmfTruncated,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GuestBytes file(c.file);
    // Both outputs are cleared for each case, so that a size or tag left by the previous one
    // cannot pass for this one's.
    rex::Store<uint32_t>(work_size_, 0);
    rex::Store<uint32_t>(work_, 0);
    EXPECT_EQ(Validate(file), c.code);
    // A refused file must leave the size at 0; an accepted one gets the size for exactly its own
    // number of tracks, even when that is none.
    EXPECT_EQ(rex::Load<uint32_t>(work_size_), c.code == kSmfOk ? SequenceWorkSize(c.tracks) : 0u);
    EXPECT_EQ(Parse(file), c.code);
    EXPECT_EQ(Work().tag, c.code == kSmfOk ? kSmfTag : 0u);
  }
}

TEST_F(SmfReaderTest, ParseLaysOutTheWorkRecordAtTheFirstEvents) {
  GuestBytes file(Header(0, 1) + Track(kEndOfTrack));
  ASSERT_EQ(Validate(file), kSmfOk);
  // The track entries start at offset 60, which leaves 16 bytes for the single entry.
  EXPECT_EQ(rex::Load<uint32_t>(work_size_), 76u);
  ASSERT_EQ(Parse(file), kSmfOk);
  EXPECT_EQ(Work().format, 0u);
  EXPECT_EQ(Work().track_count, 1u);
  EXPECT_EQ(Work().division, 480u);
  EXPECT_EQ(Work().user, 0x1234u);
  EXPECT_EQ(Work().data, file.address());
  EXPECT_EQ(Work().tempo, kSmfStartTempo);
  EXPECT_EQ(Work().tracks, work_.address() + 60);
  EXPECT_EQ(TrackEntry(0).ticks_to_next, 0u);
  // 14 header bytes + 8 bytes of track head + 1 delta byte = 23, so next is at the event itself,
  // with its delta already taken into ticks_to_next. The end is one past the last byte: 14 + 8 + 4
  // = 26.
  EXPECT_EQ(TrackEntry(0).next, file.address() + 23);
  EXPECT_EQ(TrackEntry(0).end, file.address() + 26);
  EXPECT_EQ(SmfClose(work_), kSmfOk);
  EXPECT_EQ(Work().tag, 0u);
}

// An empty track is legal and simply counts as ended, while a delta that has begun but does not
// finish refuses the whole file.
TEST_F(SmfReaderTest, TracksWithoutAWholeFirstDeltaAreEndedOrRefused) {
  GuestBytes empty(Header(0, 1) + Track({}));
  ASSERT_EQ(Parse(empty), kSmfOk);
  EXPECT_EQ(TrackEntry(0).ticks_to_next, kSmfTrackEnded);
  EXPECT_EQ(TrackEntry(0).next, 0u);

  // The high bit of a delta byte says that another follows. The first delta runs out of track data
  // after such a byte; the second is complete but five bytes long, one more than the format
  // allows.
  for (const Bytes& delta : {Bytes{0x81}, Bytes{0x81, 0x80, 0x80, 0x80, 0x00}}) {
    GuestBytes cut(Header(0, 1) + Track(delta));
    EXPECT_EQ(Parse(cut), kSmfTruncated);
    // The empty file parsed just before was accepted, so a tag of 0 also shows that a refused
    // parse does not leave an older record looking valid.
    EXPECT_EQ(Work().tag, 0u);
  }
}

TEST_F(SmfReaderTest, FormatTwoIsStoredBeforeItIsRefused) {
  GuestBytes file(Header(2, 1) + Track(kEndOfTrack));
  EXPECT_EQ(Parse(file), kSmfBadFormat);
  // A filled format field is therefore no sign of a successful parse; the result code and the tag
  // are.
  EXPECT_EQ(Work().format, 2u);
}

TEST_F(SmfReaderTest, ReadsFilesMidoWrites) {
  // The delays need delta times of one, two and three bytes: 0 is 00, 200 is 81 48 and 20000 is 81
  // 9C 20.
  const auto song = qvr1::testing::WriteWithMido(
      "mid = MidiFile(type=1, ticks_per_beat=96)\n"
      "for delay in (0, 200, 20000):\n"
      "    t = MidiTrack(); mid.tracks.append(t)\n"
      "    t.append(Message('note_on', note=60, velocity=90, time=delay))\n");
  GuestBytes file(song.bytes);
  ASSERT_EQ(Validate(file), kSmfOk);
  ASSERT_EQ(Parse(file), kSmfOk);
  EXPECT_EQ(Work().format, 1u);
  EXPECT_EQ(Work().track_count, 3u);
  EXPECT_EQ(Work().division, 96u);
  EXPECT_EQ(TrackEntry(0).ticks_to_next, 0u);
  EXPECT_EQ(TrackEntry(1).ticks_to_next, 200u);
  EXPECT_EQ(TrackEntry(2).ticks_to_next, 20000u);
  // The last track has to end exactly where the file does, which holds only if the lengths of all
  // three tracks were followed correctly.
  EXPECT_EQ(TrackEntry(2).end, file.address() + file.size());
}

}  // namespace
