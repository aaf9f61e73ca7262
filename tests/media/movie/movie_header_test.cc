// The movie header: byte readers, header sectors of both generations made by
// the test writer through the readers' getters, and the header packet's
// recognition in a channel's ring filling the movie information record.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "media/base/movie_helpers.h"
#include "media/buffer/media_chunk.h"
#include "media/movie/movie_error.h"
#include "media/movie/movie_handle.h"
#include "media/movie/movie_header.h"
#include "media/movie/movie_info.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/media/media_fixture.h"
#include "tests/media/movie/movie_header_writer.h"

namespace {

using qvr1::testing::GuestBuffer;
using qvr1::testing::MovieHeaderAudio;
using qvr1::testing::MovieHeaderLayout;
using qvr1::testing::MovieHeaderVideo;
using qvr1::testing::WriteMovieHeader;

struct HeaderCallbackCall {
  uint32_t user;
  uint32_t size;
  uint8_t signature_byte;  // byte 32 of the sector it was given
};
std::vector<HeaderCallbackCall> g_header_callbacks;
std::vector<uint32_t> g_header_errors;

void RecordHeaderCallback(uint32_t user, uint32_t sector, uint32_t size) {
  g_header_callbacks.push_back({user, size, rex::Load<uint8_t>(sector + 32)});
}
void RecordHeaderError(uint32_t, uint32_t code) { g_header_errors.push_back(code); }

}  // namespace

REX_FUNC(RecordHeaderCallback);
REX_FUNC(RecordHeaderError);

namespace {

// A movie with one audio and one video stream, extension set, in either generation.
MovieHeaderLayout FullMovie(int generation) {
  MovieHeaderLayout layout;
  layout.generation = generation;
  layout.value_a = 0x1234;
  layout.value_b = 7;
  layout.value_c = 3;
  layout.value_d = 0x1234;
  layout.counts = {5, 1, 1, 9};
  layout.words = {11, 22, 33, 44};
  layout.privates = {0xBF};
  MovieHeaderVideo video;
  video.id = 0xE2;
  video.width = 720;
  video.height = 480;
  video.value_a = 0x0456;
  video.ext_flag = 1;
  video.ext = {10, 20, 0x11, 30, 63, 64};
  MovieHeaderAudio audio;
  audio.id = 0xC1;
  audio.value_a = 2;
  audio.value_b = 0xBB80;
  if (generation == 1) {
    layout.version_bytes = {1, 10, 0, 0};
    layout.version_text = "movie VER 1.10";
    audio.code = 1;  // coding number 2, which has a variant
    audio.variant = 4;
    video.code = 3;  // coding number 4
    video.rate_code = 4;
  } else {
    layout.version_bytes = {2, 2, 1, 3};
    layout.indexed = true;
    layout.version_text = "made VER 3.07";
    audio.code = 0x25;  // coding number 4, variant 2
    video.code = 0x47;  // coding number 5
    video.rate_milli = 29970;
  }
  layout.audio = {audio};
  layout.video = {video};
  return layout;
}

class MovieHeaderTest : public qvr1::testing::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    g_header_callbacks.clear();
    g_header_errors.clear();
    *gMovieErrors = MovieErrorState{};
    gMovieErrors->hook.function = rex::GuestAddressOfFunction<&RecordHeaderError>();
  }
  void TearDown() override {
    *gMovieErrors = MovieErrorState{};
    MediaTest::TearDown();
  }

  // Puts the sector into guest memory and opens and parses a reader on it; returns the parse's result.
  uint32_t Open(const std::vector<uint8_t>& bytes) {
    std::memcpy(rex::GuestPtr<uint8_t>(sector_), bytes.data(), bytes.size());
    if (MediaMovieHeaderOpen(sector_, static_cast<uint32_t>(bytes.size()), reader_) == 0) return 0;
    return MediaMovieHeaderParse(reader_, out_);
  }
  MediaMovieHeaderReader& reader() { return *rex::GuestPtr<MediaMovieHeaderReader>(reader_); }
  int32_t Out(uint32_t index = 0) const { return rex::Load<int32_t>(out_ + 4 * index); }
  // A stream getter's (result, value).
  std::pair<uint32_t, int32_t> Stream(uint32_t (*getter)(uint32_t, uint8_t, uint32_t), uint8_t id) {
    rex::Store<int32_t>(out_, 0x5555);
    const uint32_t found = getter(reader_, id, out_);
    return {found, Out()};
  }
  std::pair<uint32_t, int32_t> Header(uint32_t (*getter)(uint32_t, uint32_t)) {
    rex::Store<int32_t>(out_, 0x5555);
    const uint32_t found = getter(reader_, out_);
    return {found, Out()};
  }

  GuestBuffer sector_{4096};
  GuestBuffer reader_{sizeof(MediaMovieHeaderReader)};
  GuestBuffer out_{8};
};

using Result = std::pair<uint32_t, int32_t>;

TEST_F(MovieHeaderTest, ByteReadersTakeTheirLengthInEitherOrder) {
  GuestBuffer bytes(8);
  const uint8_t values[] = {0x12, 0x34, 0x56, 0x78, 0x05};
  std::memcpy(rex::GuestPtr<uint8_t>(bytes), values, sizeof(values));
  struct Case {
    uint32_t offset;
    int32_t n;
    uint32_t big, little;
  };
  const Case cases[] = {
      {0, 4, 0x12345678, 0x78563412}, {0, 2, 0x1234, 0x3412}, {0, 1, 0x12, 0x12}, {0, 0, 0, 0}, {0, -3, 0, 0},
      {0, 5, 0x34567805, 0x78563412},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(MediaReadBE(bytes + test.offset, test.n), test.big) << test.n;
    EXPECT_EQ(MediaReadLE(bytes + test.offset, test.n), test.little) << test.n;
  }
  const uint8_t counting[] = {1, 2, 3, 4, 5};
  std::memcpy(rex::GuestPtr<uint8_t>(bytes), counting, sizeof(counting));
  EXPECT_EQ(MediaReadBE(bytes, 5), 0x02030405u);
  EXPECT_EQ(MediaReadLE(bytes, 5), 0x04030201u);
  EXPECT_EQ(MediaPtrDiff(10, 14), 4);
  EXPECT_EQ(MediaPtrDiff(14, 10), -4);
}

TEST_F(MovieHeaderTest, OpeningAndParsingSortSectorsByGenerationAndVersion) {
  auto text = [](const char* version_text, int generation, std::array<uint8_t, 4> bytes) {
    MovieHeaderLayout layout;
    layout.generation = generation;
    layout.version_text = version_text;
    layout.version_bytes = bytes;
    return WriteMovieHeader(layout);
  };
  auto damaged = WriteMovieHeader(FullMovie(2));
  damaged[40] ^= 0x20;
  auto short_sector = WriteMovieHeader(FullMovie(1));
  short_sector.pop_back();
  struct Case {
    const char* name;
    std::vector<uint8_t> sector;
    uint32_t result;
    int32_t out;
    int32_t content, format, extra;
  };
  const Case cases[] = {
      {"first: the text is larger", text("xx VER 1.10", 1, {1, 7, 0, 0}), 1, 1, 110, 100, 0},
      {"first: the bytes are larger", text("VER 1.06", 1, {1, 7, 0, 0}), 1, 1, 107, 100, 0},
      {"first: 1.1 is 101", text("VER 1.1", 1, {0, 0, 0, 0}), 1, 1, 101, 100, 0},
      {"first: no keyword", text("version 1.10", 1, {1, 10, 0, 0}), 0, 0, 0, 0, 0},
      {"second: versions from the bytes", text("VER 2.05", 2, {2, 1, 3, 4}), 1, 1, 205, 201, 304},
      {"second: no keyword is content 0", text("", 2, {2, 2, 0, 0}), 1, 1, 0, 202, 0},
      {"second: a full stop is major 0", text("VER .5", 2, {2, 2, 0, 0}), 1, 1, 5, 202, 0},
      {"neither signature", damaged, 0, -1, 0, 0, 0},
      {"short", short_sector, 0, 0, 0, 0, 0},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    rex::Store<int32_t>(out_, 0x5555);
    EXPECT_EQ(Open(test.sector), test.result);
    if (test.sector.size() < kMovieHeaderSectorSize) {
      // A short sector does not open: the record stays all zero.
      EXPECT_EQ(reader().state, MovieReaderState::kCleared);
      EXPECT_EQ(reader().buffer, 0u);
      continue;
    }
    EXPECT_EQ(Out(), test.out);
    EXPECT_EQ(reader().content_version, test.content);
    EXPECT_EQ(reader().format_version, test.format);
    EXPECT_EQ(reader().extra_version, test.extra);
    EXPECT_EQ(MediaMovieHeaderIsParsed(reader_), test.result);
  }
}

TEST_F(MovieHeaderTest, GettersReadEachGenerationsFields) {
  struct Case {
    const char* name;
    uint32_t (*getter)(uint32_t, uint8_t, uint32_t);
    uint8_t id;
    Result first, second;
  };
  const Case cases[] = {
      {"has audio", MediaMovieHeaderHasStream, 0xC1, {1, 1}, {1, 1}},
      {"no such audio", MediaMovieHeaderHasStream, 0xC0, {0, 0}, {0, 0}},
      {"private 2", MediaMovieHeaderHasStream, 0xBF, {1, 1}, {1, 1}},
      {"audio coding", MediaMovieHeaderGetAudioCoding, 0xC1, {1, 2}, {1, 4}},
      {"audio variant", MediaMovieHeaderGetAudioVariant, 0xC1, {1, 4}, {1, 2}},
      {"audio value A", MediaMovieHeaderGetAudioValueA, 0xC1, {1, 2}, {1, 2}},
      {"audio value B", MediaMovieHeaderGetAudioValueB, 0xC1, {1, 0xBB80}, {1, 0xBB80}},
      {"video coding", MediaMovieHeaderGetVideoCoding, 0xE2, {1, 4}, {1, 5}},
      {"video value A", MediaMovieHeaderGetVideoValueA, 0xE2, {1, 0x456}, {1, 0x456}},
      {"frame rate", MediaMovieHeaderGetFrameRate, 0xE2, {1, 29970}, {1, 29970}},
      {"extension flag of video", MediaMovieHeaderGetExtFlag, 0xE2, {1, 1}, {1, 1}},
      {"extension flag of audio", MediaMovieHeaderGetExtFlag, 0xC1, {0, 0}, {0, 0}},
      {"ext value 1", MediaMovieHeaderGetExtValue1, 0xE2, {1, 10}, {1, 10}},
      {"ext flag low", MediaMovieHeaderGetExtFlagLow, 0xE2, {1, 1}, {1, 1}},
      {"ext flag high", MediaMovieHeaderGetExtFlagHigh, 0xE2, {1, 1}, {1, 1}},
      {"ext value 3", MediaMovieHeaderGetExtValue3, 0xE2, {1, 30}, {1, 30}},
      {"ext level 1 below 64", MediaMovieHeaderGetExtLevel1, 0xE2, {1, 63}, {1, 63}},
      {"ext level 2 at 64", MediaMovieHeaderGetExtLevel2, 0xE2, {1, -1}, {1, -1}},
      {"absent video", MediaMovieHeaderGetFrameRate, 0xE3, {0, 0}, {0, 0}},
      // A field past the end of a second-generation audio or private descriptor is absent.
      {"extension of audio", MediaMovieHeaderGetExtLevel1, 0xC1, {1, 0}, {0, 0}},
      {"extension of the last private slot", MediaMovieHeaderGetExtValue1, 0xBF, {1, 0}, {0, 0}},
  };
  for (const int generation : {1, 2}) {
    ASSERT_EQ(Open(WriteMovieHeader(FullMovie(generation))), 1u);
    for (const auto& test : cases) {
      EXPECT_EQ(Stream(test.getter, test.id), generation == 1 ? test.first : test.second)
          << test.name << ", generation " << generation;
    }
    EXPECT_EQ(MediaMovieHeaderGetPictureSize(reader_, 0xE2, out_, out_ + 4), 1u);
    EXPECT_EQ(Out(0), 720);
    EXPECT_EQ(Out(1), 480);
  }
}

TEST_F(MovieHeaderTest, VersionRulesAndDescriptorLookupsOfTheFormat) {
  MovieHeaderLayout layout = FullMovie(1);
  // Content 1.07: stream fields readable, summary word 0 and the extension flag not.
  layout.version_bytes = {1, 7, 0, 0};
  layout.version_text = "VER 1.06";
  ASSERT_EQ(Open(WriteMovieHeader(layout)), 1u);
  EXPECT_EQ(Header(MediaMovieHeaderGetSummaryWord0), Result(0, 0));
  EXPECT_EQ(Stream(MediaMovieHeaderGetExtFlag, 0xE2), Result(0, 0));
  EXPECT_EQ(Stream(MediaMovieHeaderGetFrameRate, 0xE2), Result(1, 29970));
  // Content 1.08: only the presence of a stream.
  layout.version_bytes = {1, 8, 0, 0};
  ASSERT_EQ(Open(WriteMovieHeader(layout)), 1u);
  EXPECT_EQ(Stream(MediaMovieHeaderGetFrameRate, 0xE2), Result(0, 0));
  EXPECT_EQ(Stream(MediaMovieHeaderGetAudioCoding, 0xC1), Result(0, 0));
  EXPECT_EQ(Stream(MediaMovieHeaderHasStream, 0xE2), Result(1, 1));

  // The second signature with format version 1.05 reads the first layout.
  layout = FullMovie(1);
  auto sector = WriteMovieHeader(layout);
  std::memcpy(&sector[32], kMovieHeaderSignature2.data(), 24);
  sector[56] = 1;
  sector[57] = 5;
  std::memcpy(&sector[64], "VER 1.10", 8);
  ASSERT_EQ(Open(sector), 1u);
  EXPECT_EQ(reader().format_version, 105);
  EXPECT_EQ(Header(MediaMovieHeaderGetValueC), Result(1, 3));  // u16 LE at 136
  // Format version 300: every getter answers 0 and leaves its out word alone.
  sector[56] = 3;
  sector[57] = 0;
  ASSERT_EQ(Open(sector), 1u);
  EXPECT_EQ(Header(MediaMovieHeaderGetValueC), Result(0, 0x5555));
  EXPECT_EQ(Stream(MediaMovieHeaderHasStream, 0xE2), Result(0, 0x5555));

  // Second generation: headerValueA 0 is absent but D reads it; B and C are fixed.
  layout = FullMovie(2);
  layout.indexed = false;
  layout.value_a = 0;
  ASSERT_EQ(Open(WriteMovieHeader(layout)), 1u);
  EXPECT_EQ(Header(MediaMovieHeaderGetValueA), Result(0, 0));
  EXPECT_EQ(Header(MediaMovieHeaderGetValueD), Result(1, 0));
  EXPECT_EQ(Header(MediaMovieHeaderGetValueB), Result(1, 0));
  EXPECT_EQ(Header(MediaMovieHeaderGetValueC), Result(1, 2));

  // Format 200 packs the coding into nibbles; 201 reads the byte whole.
  layout.audio[0].code = 0x42;
  layout.version_bytes = {2, 0, 0, 0};
  ASSERT_EQ(Open(WriteMovieHeader(layout)), 1u);
  EXPECT_EQ(Stream(MediaMovieHeaderGetAudioCoding, 0xC1), Result(1, 3));
  EXPECT_EQ(Stream(MediaMovieHeaderGetAudioVariant, 0xC1), Result(1, 2));
  layout.version_bytes = {2, 1, 0, 0};
  ASSERT_EQ(Open(WriteMovieHeader(layout)), 1u);
  EXPECT_EQ(Stream(MediaMovieHeaderGetAudioCoding, 0xC1), Result(1, 0));
  EXPECT_EQ(Stream(MediaMovieHeaderGetAudioVariant, 0xC1), Result(0, 0));
  // Up to 201 the tables are searched within their counts.
  layout.counts[1] = 0;
  ASSERT_EQ(Open(WriteMovieHeader(layout)), 1u);
  EXPECT_EQ(Stream(MediaMovieHeaderHasStream, 0xC1), Result(0, 0));
  // From 202 a descriptor is taken by index and must hold its id.
  layout.version_bytes = {2, 2, 0, 0};
  ASSERT_EQ(Open(WriteMovieHeader(layout)), 1u);
  EXPECT_EQ(Stream(MediaMovieHeaderHasStream, 0xC1), Result(0, 0));  // written at index 0
  layout.indexed = true;
  ASSERT_EQ(Open(WriteMovieHeader(layout)), 1u);
  EXPECT_EQ(Stream(MediaMovieHeaderHasStream, 0xC1), Result(1, 1));
  EXPECT_EQ(Stream(MediaMovieHeaderHasStream, 0xF2), Result(0, 0));

  // Both private slots: a match in slot 2 wins.
  layout.privates = {0xBD, 0xBF};
  ASSERT_EQ(Open(WriteMovieHeader(layout)), 1u);
  EXPECT_EQ(MediaMovieHeaderFindStream2(reader_, 0xBF), sector_ + 2016);
  EXPECT_EQ(MediaMovieHeaderFindStream2(reader_, 0xBD), sector_ + 1984);

  // First generation: the picture size's 24-bit big-endian layout, the coding without a variant.
  layout = FullMovie(1);
  layout.video[0].width = 0x2D0;
  layout.video[0].height = 0x0F0;
  layout.audio[0].code = 0;
  ASSERT_EQ(Open(WriteMovieHeader(layout)), 1u);
  EXPECT_EQ(MediaMovieHeaderGetPictureSize(reader_, 0xE2, out_, out_ + 4), 1u);
  EXPECT_EQ(Out(0), 720);
  EXPECT_EQ(Out(1), 240);
  EXPECT_EQ(Stream(MediaMovieHeaderGetAudioVariant, 0xC1), Result(0, 0));
}

TEST_F(MovieHeaderTest, TheVersionTextReaders) {
  struct Case {
    const char* text;
    uint32_t found;
    int32_t major, minor;
  };
  const Case cases[] = {
      {"VER 1.10", 1, 1, 10},
      {"x VER 2.05 y", 1, 2, 5},
      {"VER 12 3", 1, 12, 3},
      {"VER ", 1, 0, 0},
      {"VER 99999999999.1", 1, 1215752191, 1},  // wraps in 32 bits
      {"ver 1.10", 0, 0, 0},
      {"VER 1\x80"
       "5",
       1, 1, 5},
  };
  for (const auto& test : cases) {
    const GuestBuffer text(test.text);
    EXPECT_EQ(MediaMovieFindVersionText(text, out_, out_ + 4), test.found) << test.text;
    EXPECT_EQ(Out(0), test.major) << test.text;
    EXPECT_EQ(Out(1), test.minor) << test.text;
  }
  const GuestBuffer decimal("207.1");
  EXPECT_EQ(MediaMovieParseDecimal(decimal, out_), decimal + 3);
  EXPECT_EQ(Out(), 207);
}

class MovieInfoTest : public MovieHeaderTest {
 protected:
  void SetUp() override {
    MovieHeaderTest::SetUp();
    *movie() = MovieHandle{};
    movie()->header_callback = rex::GuestAddressOfFunction<&RecordHeaderCallback>();
    movie()->header_user = 0x77;
  }
  MovieHandle* movie() { return rex::GuestPtr<MovieHandle>(handle_); }
  // Places the sector in a ring of `ring_size` bytes so that the payload starts `payload_at` bytes into it;
  // returns the payload's address. `prefix` is the distance of the packet start code before the payload
  // (8: the body's first two bytes are taken as packet header).
  uint32_t PlaceInRing(const std::vector<uint8_t>& sector, uint32_t ring_size, uint32_t payload_at,
                       uint32_t prefix = 6) {
    const std::vector<uint8_t>& bytes = sector;
    const uint32_t start = (payload_at + ring_size - prefix - 12) % ring_size;
    for (size_t index = 0; index < bytes.size(); ++index) {
      rex::Store<uint8_t>(ring_ + (start + index) % ring_size, bytes[index]);
    }
    auto* area = rex::GuestPtr<MediaChunk>(area_);
    area->data = ring_.address();
    area->length = static_cast<int32_t>(ring_size);
    return ring_ + payload_at;
  }
  uint32_t Packet(int32_t kind, uint32_t payload, int32_t length = 2030) {
    return MediaMovieHeaderPacket(handle_, kind, payload, length, result_, area_);
  }
  uint32_t StoreResult() const { return rex::Load<uint32_t>(result_); }

  GuestBuffer handle_{sizeof(MovieHandle)};
  GuestBuffer ring_{8192};
  GuestBuffer area_{sizeof(MediaChunk)};
  GuestBuffer result_{4};
};

TEST_F(MovieInfoTest, HeadersOfBothGenerationsFillTheRecord) {
  struct Expected {
    int32_t content_major, content_minor, summary_word0, value_a, value_b, value_c, value_d;
    int32_t audio_coding, audio_variant, video_coding, frame_rate;
  };
  const Expected first{1, 10, 11, 0x1234, 7, 3, 0x1234, 2, 4, 4, 29970};
  const Expected second{3, 7, 11, 0x1234, 0, 2, 0x1234, 4, 2, 5, 29970};
  for (const int generation : {1, 2}) {
    SCOPED_TRACE(generation);
    *movie() = MovieHandle{};
    const Expected& expected = generation == 1 ? first : second;
    const uint32_t payload = PlaceInRing(WriteMovieHeader(FullMovie(generation)), 4096, 100);
    ASSERT_EQ(Packet(2, payload), 1u);
    EXPECT_EQ(StoreResult(), 1u);
    const MediaMovieInfo& info = movie()->info;
    EXPECT_EQ(info.valid, 1);
    EXPECT_EQ(info.content_major, expected.content_major);
    EXPECT_EQ(info.content_minor, expected.content_minor);
    EXPECT_EQ(info.summary_word0, expected.summary_word0);
    EXPECT_EQ(info.header_value_a, expected.value_a);
    EXPECT_EQ(info.header_value_b, expected.value_b);
    EXPECT_EQ(info.header_value_c, expected.value_c);
    EXPECT_EQ(info.header_value_d, expected.value_d);
    EXPECT_EQ(info.summary_count0, 5);
    EXPECT_EQ(info.summary_count3, 9);
    EXPECT_EQ(info.summary_word3, 44);
    EXPECT_EQ(info.first_private1_id, 0);
    EXPECT_EQ(info.first_private2_id, 0xBF);
    EXPECT_EQ(info.first_audio_id, 0xC1);
    EXPECT_EQ(info.first_video_id, 0xE2);
    EXPECT_EQ(info.audio_coding, expected.audio_coding);
    EXPECT_EQ(info.audio_variant, expected.audio_variant);
    EXPECT_EQ(info.audio_value_b, 0xBB80);
    EXPECT_EQ(info.video_coding, expected.video_coding);
    EXPECT_EQ(info.width, 720);
    EXPECT_EQ(info.height, 480);
    EXPECT_EQ(info.frame_rate, expected.frame_rate);
    EXPECT_EQ(info.ext_flag, 1);
    EXPECT_EQ(info.ext_flag_low, 1);
    EXPECT_EQ(info.ext_level1, 63);
    EXPECT_EQ(info.ext_level2, -1);
    EXPECT_EQ(info.header_size, 2048);
    EXPECT_EQ(MediaMovieGetExtValue1(handle_), 10);
    // The handle's copies of the counts.
    EXPECT_EQ(movie()->audio_stream_count, 1);
    EXPECT_EQ(movie()->video_stream_count, 1);
    EXPECT_EQ(movie()->summary_count3, 9);
  }
}

TEST_F(MovieInfoTest, OnlyTheHeaderPacketIsTakenAndOnlyOnce) {
  const auto sector = WriteMovieHeader(FullMovie(2));
  // Not kind 2: nothing is examined.
  uint32_t payload = PlaceInRing(sector, 4096, 100);
  EXPECT_EQ(Packet(1, payload), 0u);
  // A private-stream-1 start code is not the header's.
  auto other = sector;
  other[15] = 0xBD;
  payload = PlaceInRing(other, 4096, 100);
  EXPECT_EQ(Packet(2, payload), 0u);
  // A payload outside the channel's buffer is not read.
  EXPECT_EQ(Packet(2, ring_ + 4096 + 100), 0u);
  EXPECT_EQ(Packet(2, ring_.address() - 20), 0u);
  // A sector longer than the ring cannot be whole in it.
  payload = PlaceInRing(sector, 1024, 100);
  EXPECT_EQ(Packet(2, payload), 0u);
  EXPECT_TRUE(g_header_callbacks.empty());
  EXPECT_EQ(movie()->info.valid, 0);

  // The start code 8 bytes before the payload, and the header across the ring's wrap: before the payload
  // (it starts 10 bytes into the ring) and inside it.
  for (const uint32_t payload_at : {10u, 3000u}) {
    SCOPED_TRACE(payload_at);
    *movie() = MovieHandle{};
    movie()->header_callback = rex::GuestAddressOfFunction<&RecordHeaderCallback>();
    movie()->header_user = 0x77;
    g_header_callbacks.clear();
    payload = PlaceInRing(sector, 4096, payload_at, 8);
    ASSERT_EQ(Packet(2, payload, 2028), 1u);
    EXPECT_EQ(StoreResult(), 1u);
    EXPECT_EQ(movie()->info.first_video_id, 0xE2);
    ASSERT_EQ(g_header_callbacks.size(), 1u);
    EXPECT_EQ(g_header_callbacks[0].user, 0x77u);
    EXPECT_EQ(g_header_callbacks[0].signature_byte, 'Q');
  }

  // A second header: the callback runs again, the record keeps the first.
  auto later = WriteMovieHeader(FullMovie(2));
  later[1000] = 0xE5;  // another video stream at video index 2
  payload = PlaceInRing(later, 4096, 500);
  ASSERT_EQ(Packet(2, payload), 1u);
  EXPECT_EQ(StoreResult(), 0u);
  EXPECT_EQ(g_header_callbacks.size(), 2u);
  EXPECT_EQ(movie()->info.header_copy[1000], 0);
  EXPECT_TRUE(g_header_errors.empty());
}

TEST_F(MovieInfoTest, MissingStreamsAndOldVersions) {
  // First generation without video: no video fields (the empty descriptor is not read as one).
  MovieHeaderLayout layout = FullMovie(1);
  layout.video.clear();
  layout.privates.clear();
  ASSERT_EQ(Packet(2, PlaceInRing(WriteMovieHeader(layout), 4096, 100)), 1u);
  const MediaMovieInfo& info = movie()->info;
  EXPECT_EQ(info.first_video_id, 0);
  EXPECT_EQ(info.video_coding, -1);
  EXPECT_EQ(info.width, -1);
  EXPECT_EQ(info.frame_rate, -1);
  EXPECT_EQ(info.ext_flag, 0);
  EXPECT_EQ(MediaMovieGetExtValue1(handle_), -1);

  // Second generation without audio, content 1.05: audio words untouched, summary word 0 negated.
  *movie() = MovieHandle{};
  movie()->info.audio_coding = 0x3333;
  layout = FullMovie(2);
  layout.audio.clear();
  layout.words[0] = 7;
  layout.version_text = "VER 1.05";
  ASSERT_EQ(Packet(2, PlaceInRing(WriteMovieHeader(layout), 4096, 100)), 1u);
  EXPECT_EQ(info.first_audio_id, 0);
  EXPECT_EQ(info.audio_coding, 0x3333);
  EXPECT_EQ(info.summary_word0, -7);

  // A record whose kept copy is too short to open is reported, with no handle.
  *movie() = MovieHandle{};
  movie()->info.header_size = 2047;
  MediaMovieInfoBuild(handle_ + offsetof(MovieHandle, info));
  EXPECT_EQ(movie()->info.valid, 0);
  EXPECT_EQ(g_header_errors, std::vector<uint32_t>{kMovieHeaderTooShort});
}

}  // namespace
