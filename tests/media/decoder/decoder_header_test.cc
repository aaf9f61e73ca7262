// Format detection and set-up on headers of exactly the bytes given: what is
// recognised, what waits for more data, and what is refused; the tagged
// header's fields; a short AIFF file and an AU file of no channels through
// the player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/decoder/audio_decoder.h"
#include "media/decoder/native_header.h"
#include "media/decoder/pcm_formats.h"
#include "media/player/player_handle.h"
#include "rex/memory/guest_access.h"
#include "tests/media/native_stream.h"
#include "tests/media/player_fixture.h"
#include "tests/media/tool_audio.h"

namespace {

using qvr1::testing::GuestBuffer;

// Big-endian whatever the host, so 4096 becomes the bytes 0, 0, 0x10, 0. The braces build the
// string from four characters, which keeps zero bytes.
std::string Word32(uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

// An AU header of 24 bytes: 16-bit samples, 22,050 Hz.
std::string AuHeader(uint32_t channels) {
  return ".snd" + Word32(24) + Word32(4096) + Word32(3) + Word32(22050) + Word32(channels);
}

class DecoderHeaders : public qvr1::testing::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    StartUp(true);
    output_ = std::make_unique<GuestBuffer>(2 * 16576);
    decoder_ = MediaAudioDecoderCreate(2, *output_, 8192, 8288);
    ASSERT_NE(decoder_, 0u);
  }
  void TearDown() override {
    // The decoder goes before the base tears down and while the output buffer it was given still
    // exists, since that member lives until the fixture is destroyed.
    MediaAudioDecoderDestroy(decoder_);
    PlayerTest::TearDown();
  }
  // The header answer for exactly these bytes.
  int32_t Header(const std::string& bytes) {
    // The length passed is exactly that of the string, so an answer may not count on bytes past
    // it. One decoder answers header after header, and a field that a header leaves alone keeps
    // its earlier value.
    const uint32_t data = GuestCopy(bytes);
    return MediaAudioDecodeHeader(decoder_, data, static_cast<int32_t>(bytes.size()));
  }

  std::unique_ptr<GuestBuffer> output_;
  uint32_t decoder_ = 0;
};

TEST_F(DecoderHeaders, RecognisedWaitingAndRefusedHeaders) {
  const std::string aiff = qvr1::testing::PcmBySox(folder_, "aiff", "-e signed -b 16", 1, 22050, 0.2).bytes;
  const std::string tiny_aiff = qvr1::testing::PcmBySox(folder_, "aiff", "-e signed -b 8", 1, 8000, 0.05).bytes;
  // The cases below need one file on each side of 4,096 bytes; were the tools to write other
  // sizes, the test stops here instead of testing the wrong thing.
  ASSERT_GT(aiff.size(), 4096u);
  ASSERT_LT(tiny_aiff.size(), 4096u);
  std::string no_channels_aiff = tiny_aiff;
  // The chunk's name and size take 8 bytes, then come 2 bytes of channel count, 4 of frame count
  // and, at +14, 2 of sample size.
  no_channels_aiff.replace(no_channels_aiff.find("COMM") + 8, 2, std::string(2, '\0'));
  std::string aiff_12_bits = tiny_aiff;
  // Braces make a string of the two bytes 0 and 12, a big-endian 12; parentheses would mean a
  // count and a character.
  aiff_12_bits.replace(aiff_12_bits.find("COMM") + 14, 2, std::string{'\0', 12});
  std::string wave_12_bits = qvr1::testing::PcmBySox(folder_, "wav", "-e signed -b 16", 1, 8000, 0.05).bytes;
  // WAVE fields are little-endian, so the low byte alone turns 16 into 12.
  wave_12_bits[34] = 12;  // bits per sample of the format chunk
  std::string native = qvr1::testing::NativeByFfmpeg(folder_, 1, 22050, 0.05).bytes;
  std::string native_10_byte_blocks = native;
  native_10_byte_blocks[5] = 10;
  struct Case {
    const char* name;
    std::string bytes;
    int32_t answer;  // the header size, 0 to wait, -1 refused
  };
  // A header one byte short waits, as more data may complete it, while a complete header with a
  // bad field is refused at once. The AIFF answers are the place of SSND plus 16: 8 bytes of chunk
  // name and size, then 4 of offset and 4 of block size, after which the samples start.
  const Case cases[] = {
      {"AU", AuHeader(1) + std::string(16, '\0'), 24},
      {"AU of no channels", AuHeader(0), -1},
      {"AU cut short", AuHeader(1).substr(0, 23), 0},
      {"tagged cut short", "MSND" + std::string(39, '\0'), 0},
      {"AIFF cut before 4,096 bytes", aiff.substr(0, 3000), 0},
      {"AIFF", aiff.substr(0, 4096), static_cast<int32_t>(aiff.find("SSND")) + 16},
      {"whole AIFF file under 4,096 bytes", tiny_aiff, static_cast<int32_t>(tiny_aiff.find("SSND")) + 16},
      {"AIFF of no channels", no_channels_aiff, -1},
      {"AIFF of 12-bit samples", aiff_12_bits, -1},
      {"WAVE of 12-bit samples", wave_12_bits, -1},
      {"native", native, static_cast<int32_t>(qvr1::testing::NativeDataOffset(native))},
      {"native of 10-byte blocks", native_10_byte_blocks, -1},
      {"unknown data", std::string(64, 'x'), -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Header(c.bytes), c.answer) << c.name;
  }
}

TEST_F(DecoderHeaders, TaggedHeadersGiveTheirSizeLayoutChannelsRateAndCount) {
  struct Case {
    uint8_t units;          // +7, header size in 16-byte units
    uint8_t layout;         // +8
    uint8_t channels_byte;  // +9, channels - 1 in bits 0-1
    uint32_t data_bytes;    // +12
    uint16_t rate;          // +42
    uint32_t source_bits;   // what the layout says of the source samples
    uint32_t channels;
  };
  // The order matters: the row with layout 9 must follow the one with layout 1, whose 8 source
  // bits it is expected to keep. In 0xFD the low two bits are 01, which gives 2 channels.
  const Case cases[] = {
      {3, 0, 0, 2000, 22050, 16, 1}, {4, 1, 1, 4096, 32000, 8, 2},    {5, 3, 3, 800, 11025, 4, 4},
      {3, 0, 0, 100, 8000, 16, 1},   {3, 2, 0xFD, 1002, 44100, 4, 2},  // only bits 0-1 count
      {3, 1, 0, 100, 8000, 8, 1},    {3, 9, 0, 100, 8000, 8, 1},  // a larger layout byte keeps the layout before it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "layout " << int{c.layout});
    std::string bytes = "MSND" + std::string(44, '\0');
    bytes[7] = static_cast<char>(c.units);
    bytes[8] = static_cast<char>(c.layout);
    bytes[9] = static_cast<char>(c.channels_byte);
    bytes.replace(12, 4, Word32(c.data_bytes));
    bytes[42] = static_cast<char>(c.rate >> 8);
    bytes[43] = static_cast<char>(c.rate);
    // The string is 48 bytes long in each row, yet 4 and 5 units answer 64 and 80: the size comes
    // from the header's field and need not be present in the data.
    EXPECT_EQ(Header(bytes), c.units * 16);
    const MediaAudioDecoder& record = media::DecoderAt(decoder_);
    EXPECT_EQ(record.channels, c.channels);
    EXPECT_EQ(uint32_t{record.sample_rate}, c.rate);
    // The count is of samples over all channels: 4,096 bytes give 2,048 for the two-channel row as
    // well. It also does not depend on the source bits.
    EXPECT_EQ(MediaAudioGetSampleCount(decoder_), c.data_bytes / 2) << "16-bit samples";
    EXPECT_EQ(MediaAudioGetSourceBits(decoder_), c.source_bits);
  }
}

TEST_F(DecoderHeaders, AFourBitWaveIsSetUpAsSixteenBitFramesOfTwoBytesAChannel) {
  for (const uint32_t channels : {1u, 2u}) {
    SCOPED_TRACE(channels);
    // An ordinary 16-bit file is the base; two header bytes are changed and the sample data stays
    // as it was.
    std::string bytes = qvr1::testing::PcmBySox(folder_, "wav", "-e signed -b 16", channels, 8000, 0.05).bytes;
    bytes[32] = 1;  // block align: a 4-bit frame's byte
    bytes[34] = 4;  // bits per sample
    // 44 is the plain WAVE header: 12 bytes of RIFF, 24 of format chunk and 8 of data chunk head.
    const uint32_t data_bytes = static_cast<uint32_t>(bytes.size()) - 44;
    EXPECT_EQ(Header(bytes), 44);
    const MediaAudioDecoder& record = media::DecoderAt(decoder_);
    EXPECT_EQ(record.layout, kMediaLayoutSpecial);
    EXPECT_EQ(record.bits_per_sample, 16u);
    EXPECT_EQ(record.block_size, 2 * channels);
    EXPECT_EQ(record.samples_per_block, 4);
    // Here the count is per channel, unlike that of the tagged header: 1,600 bytes in two channels
    // are 400 samples.
    EXPECT_EQ(MediaAudioGetSampleCount(decoder_), data_bytes / 2 / channels);
  }
}

TEST_F(DecoderHeaders, PlayersEndOnRefusedHeadersAndPlayShortFiles) {
  const qvr1::testing::ToolAudio tiny = qvr1::testing::PcmBySox(folder_, "aiff", "-e signed -b 8", 1, 8000, 0.05);
  folder_.Write("tiny.aiff", tiny.bytes);
  // The 4,096 bytes the header announces do follow, so it is the channel count that ends the
  // player and not a short file.
  folder_.Write("none.au", AuHeader(0) + std::string(4096, '\0'));
  const uint32_t player = NewPlayer(1);
  RecordOutput(player);
  GuestBuffer none("none.au"), short_file("tiny.aiff");
  MediaPlayerStartFile(player, none);
  EXPECT_EQ(PlayToEnd(player).back(), kMediaPlayerError);
  EXPECT_EQ(TakeReports().size(), 1u);
  // The same player is started again after its error and has to go through the full run of states.
  MediaPlayerStartFile(player, short_file);
  EXPECT_EQ(PlayToEnd(player), (std::vector<uint32_t>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(TakeReports().empty());

  // A total of 2^31 samples or more: the stream plays to its end marker.
  qvr1::testing::ToolAudio huge = qvr1::testing::NativeByFfmpeg(folder_, 1, 22050, 0.2);
  huge.bytes = qvr1::testing::StepLessOne(huge.bytes);
  // 0x90000000 is 2,415,919,104, above 2^31, and would be negative if it were taken as a signed
  // 32-bit count.
  huge.bytes.replace(12, 4, Word32(0x90000000));
  // The recorder still holds the output of the AIFF file, which would shift the comparison below.
  qvr1::testing::Recorded().frames.clear();
  MediaPlayerStartMemory(player, GuestCopy(huge.bytes));
  EXPECT_EQ(PlayToEnd(player), (std::vector<uint32_t>{1, 2, 3, 4, 5}));
  const std::vector<int16_t>& frames = qvr1::testing::Recorded().frames;
  // Output frames have two values each, so the one source channel is compared with the values at
  // 0, 2, 4 and so on. More frames than the source has are allowed.
  ASSERT_GE(frames.size(), 2 * huge.samples.size());
  for (size_t i = 0; i < huge.samples.size(); ++i) ASSERT_EQ(frames[2 * i], huge.samples[i]) << "sample " << i;
  EXPECT_TRUE(TakeReports().empty());
}

TEST_F(DecoderHeaders, AnInformationChunkAfterALoopRecordMustLieInTheBytes) {
  // A version-3 header whose data starts at 60: the loop record at 20, the chunk after it at 44.
  std::string header(76, '\0');
  // The length is given because the second byte is zero, where a plain C string would end.
  header.replace(0, 2, "\x80\x00", 2);
  // The field counts from byte 4 on, so 56 puts the data at 60.
  header[3] = 56;
  header[18] = 3;
  header[23] = 1;  // the loop flag
  header.replace(44, 4, "AINF");
  // The volume is a big-endian 16-bit value at +24 of the chunk; this is its low byte.
  header[44 + 25] = 7;  // the volume
  GuestBuffer size(4), identifier(16), volume(2), pans(4);
  const uint32_t data = GuestCopy(header);
  // The copy holds all 76 bytes, so the refusal rests on the size passed: the chunk starts at 44,
  // inside the 60 bytes, but does not end there.
  EXPECT_EQ(MediaAudioFindInfoChunk(data, 60, size, identifier, volume, pans), -1) << "the chunk ends at 76";
  EXPECT_EQ(MediaAudioFindInfoChunk(data, 76, size, identifier, volume, pans), 0);
  EXPECT_EQ(rex::Load<int16_t>(volume), 7);
}

}  // namespace
