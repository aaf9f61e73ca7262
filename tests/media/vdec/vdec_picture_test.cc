// Whole pictures: ffmpeg-made MPEG-1 clips decoded picture by picture and
// compared in display order with ffmpeg's own decode of the same clip, the
// stop request from the macroblock callback, and the pitches the output
// blocks step by.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "media/buffer/buffer_calls.h"
#include "media/os/media_thread.h"
#include "media/vdec/decode_entry.h"
#include "media/vdec/picture_decode.h"
#include "media/vdec/pixel_kernels.h"
#include "media/vdec/shared_tables.h"
#include "media/vdec/slice_data.h"
#include "media/vdec/vdec_init.h"
#include "media/vdec/vdec_pool.h"
#include "media/vdec/video_decoder.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/media/media_fixture.h"
#include "tests/media/vdec/plane_psnr.h"
#include "tests/media/vdec/vdec_bit_string.h"
#include "tests/media/vdec/vdec_input_fixture.h"
#include "tests/rex/filesystem/temp_folder.h"
#include "tests/support/host/command_output.h"

namespace {

using qvr1::testing::CommandOutput;
using qvr1::testing::GuestBuffer;

// The macroblock callback of the stop test: counts its calls and stops the decoder at the second.
uint32_t g_picture_callbacks = 0;
void StopPictureAtSecondCall(uint32_t decoder) {
  if (++g_picture_callbacks == 2) MediaVdecAbort(decoder);
}

// The macroblock callback of the type test: each decoded macroblock's address, type word and quantiser scale.
struct PictureTestMacroblock {
  int32_t address;
  uint32_t type, scale, picture_type;
};
std::vector<PictureTestMacroblock> g_picture_macroblocks;
void LogPictureMacroblock(uint32_t decoder) {
  const auto& context = *rex::GuestPtr<VideoDecoder>(decoder);
  g_picture_macroblocks.push_back(
      {context.mb_address, context.mb_type, context.quantiser_scale, context.picture_info.picture_coding_type});
}

// Kernels that count their calls and do what the plain members do: 8 x 8 and 16 x 16 full-sample
// interpolation, store, combine and skip copy.
int g_picture_kernel_calls[5] = {};
void CountedPictureInterp8(uint32_t record) {
  ++g_picture_kernel_calls[0];
  MediaVdecInterp8Full(record);
}
void CountedPictureInterp16(uint32_t record) {
  ++g_picture_kernel_calls[1];
  MediaVdecInterp16Full(record);
}
void CountedPictureStore(uint32_t coefficients, uint32_t target, uint32_t unused, uint32_t mask) {
  ++g_picture_kernel_calls[2];
  MediaVdecStoreBlocks(coefficients, target, unused, mask);
}
void CountedPictureCombine(uint32_t sources, uint32_t target, uint32_t coded, uint32_t mask) {
  ++g_picture_kernel_calls[3];
  MediaVdecCombineBlocks(sources, target, coded, mask);
}
void CountedPictureSkipCopy(uint32_t offsets, uint32_t source, uint32_t destination, uint32_t mask) {
  ++g_picture_kernel_calls[4];
  MediaVdecSkipCopyPlain(offsets, source, destination, mask);
}

}  // namespace

REX_FUNC(StopPictureAtSecondCall);
REX_FUNC(LogPictureMacroblock);
REX_FUNC(CountedPictureInterp8);
REX_FUNC(CountedPictureInterp16);
REX_FUNC(CountedPictureStore);
REX_FUNC(CountedPictureCombine);
REX_FUNC(CountedPictureSkipCopy);

namespace {

// One picture's planes in guest memory, 128-byte aligned with 128-byte-multiple pitches.
class PictureTestPlanes {
 public:
  PictureTestPlanes(uint32_t width, uint32_t height)
      : luma_pitch_((width + 127) & ~127u),
        chroma_pitch_((width / 2 + 127) & ~127u),
        height_(height),
        memory_(luma_pitch_ * height + 2 * chroma_pitch_ * (height / 2) + 3 * 128) {}
  void Describe(MediaVdecPictureBuffer& picture) const {
    const uint32_t base = (memory_.address() + 127) & ~127u;
    const uint32_t chroma_bytes = ((chroma_pitch_ * (height_ / 2)) + 127) & ~127u;
    picture.planes[0] = base;
    picture.planes[1] = base + chroma_bytes;
    picture.planes[2] = base + 2 * chroma_bytes;
    picture.pitches[0] = static_cast<int16_t>(chroma_pitch_);
    picture.pitches[1] = static_cast<int16_t>(luma_pitch_);
  }
  // The picture as yuv420p bytes of `width` x height.
  std::string Read(uint32_t width) const {
    MediaVdecPictureBuffer picture{};
    Describe(picture);
    std::string bytes;
    for (uint32_t plane : {2u, 0u, 1u}) {
      const uint32_t rows = plane == 2 ? height_ : height_ / 2;
      const uint32_t columns = plane == 2 ? width : width / 2;
      for (uint32_t row = 0; row < rows; ++row) {
        const auto* line = rex::GuestPtr<char>(
            picture.planes[plane] + row * static_cast<uint32_t>(int32_t{picture.pitches[plane == 2 ? 1 : 0]}));
        bytes.append(line, columns);
      }
    }
    return bytes;
  }

 private:
  uint32_t luma_pitch_;
  uint32_t chroma_pitch_;
  uint32_t height_;
  GuestBuffer memory_;
};

struct PictureTestDecoded {
  std::vector<std::string> pictures;  // in display order
  std::vector<uint32_t> types;        // in decoding order
  // What the macroblock callback logged of each picture, in display order.
  std::vector<std::vector<PictureTestMacroblock>> macroblocks;
};

class VdecPictureTest : public qvr1::testing::VdecInputTest {
 protected:
  void SetUp() override {
    VdecInputTest::SetUp();
    ASSERT_EQ(MediaVdecInit(kMediaVdecSlotsPerDecoder, area_), 0u);
    decoder_ = MediaVdecCreate();
    ASSERT_NE(decoder_, 0u);
  }
  void TearDown() override {
    MediaVdecFinish();
    VdecInputTest::TearDown();
  }

  VideoDecoder& Context() { return *rex::GuestPtr<VideoDecoder>(decoder_); }

  // Decodes every picture of the fed clip with three rotating picture buffers.
  PictureTestDecoded DecodeAll(uint32_t width, uint32_t height) {
    std::vector<std::unique_ptr<PictureTestPlanes>> planes;
    for (int index = 0; index < 3; ++index) planes.push_back(std::make_unique<PictureTestPlanes>(width, height));
    GuestBuffer frame_memory(sizeof(MediaVdecOutputFrame));
    auto& frame = *rex::GuestPtr<MediaVdecOutputFrame>(frame_memory);
    int older = 0;
    int newer = 1;
    std::vector<std::tuple<uint32_t, int32_t, std::string, std::vector<PictureTestMacroblock>>> keyed;
    PictureTestDecoded decoded;
    while (MediaVdecDecode(decoder_, input_) == 0) {
      const uint32_t type = Context().picture_info.picture_coding_type;
      decoded.types.push_back(type);
      int target = 3 - older - newer;
      if (type != 3) {
        // A new anchor takes the older anchor's buffer; the newer one becomes its forward reference.
        target = older;
        older = newer;
        newer = target;
      }
      frame = MediaVdecOutputFrame{};
      planes[older]->Describe(frame.forward);
      planes[newer]->Describe(frame.backward);
      planes[target]->Describe(frame.target);
      g_picture_macroblocks.clear();
      const int32_t result = MediaVdecDecodePicture(decoder_, input_, frame_memory);
      EXPECT_EQ(result, 0) << "picture " << decoded.types.size();
      EXPECT_EQ(frame.status_a_increase, 0u) << "picture " << decoded.types.size();
      keyed.emplace_back(Context().picture_info.gop_count,
                         static_cast<int32_t>(Context().picture_info.display_order_key), planes[target]->Read(width),
                         std::move(g_picture_macroblocks));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
      return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
    });
    for (auto& entry : keyed) {
      decoded.pictures.push_back(std::move(std::get<2>(entry)));
      decoded.macroblocks.push_back(std::move(std::get<3>(entry)));
    }
    return decoded;
  }

  GuestBuffer area_{MediaVdecWorkAreaBytes(kMediaVdecSlotsPerDecoder)};
  uint32_t decoder_ = 0;
};

struct PictureTestClip {
  const char* name;
  const char* source;
  uint32_t width, height;
  const char* options;
  int max_difference;
};

using qvr1::testing::PictureTestCompare;

TEST_F(VdecPictureTest, FfmpegClipsDecodeAsFfmpegDecodesThem) {
  std::string matrix;
  for (int index = 0; index < 64; ++index) matrix += (index == 0 ? "" : ",") + std::to_string(8 + (index * 7) % 50);
  const std::string matrices = "-intra_matrix " + matrix + " -inter_matrix " + matrix;
  const PictureTestClip clips[] = {
      {"intra only", "testsrc=size=352x240:rate=25", 352, 240, "-g 1 -qscale:v 4", 2},
      {"groups of 12", "testsrc=size=352x240:rate=25", 352, 240, "-g 12 -bf 2 -qscale:v 4", 4},
      {"three b pictures", "testsrc=size=352x240:rate=25", 352, 240, "-g 12 -bf 3 -qscale:v 4", 4},
      {"finest scale", "testsrc=size=352x240:rate=25", 352, 240, "-g 12 -bf 2 -qscale:v 1", 4},
      {"coarsest scale", "testsrc=size=352x240:rate=25", 352, 240, "-g 12 -bf 2 -qscale:v 31", 4},
      {"custom matrices", "testsrc=size=352x240:rate=25", 352, 240, nullptr, 4},
      {"four slices", "testsrc=size=720x576:rate=25", 720, 576, "-g 12 -bf 2 -qscale:v 4 -slices 4", 4},
      {"escapes", "testsrc2=size=352x240:rate=25", 352, 240, "-g 1 -qscale:v 1 -b:v 30M", 2},
      {"still", "smptebars=size=352x240:rate=25", 352, 240, "-g 12 -bf 2 -qscale:v 4", 4},
  };
  qvr1::testing::TempFolder folder;
  for (const PictureTestClip& clip : clips) {
    SCOPED_TRACE(clip.name);
    const std::string raw = (folder.path() / "clip.yuv").string();
    const std::string options = clip.options != nullptr ? clip.options : "-g 12 -bf 2 -qscale:v 3 " + matrices;
    const std::string file = qvr1::testing::WriteFfmpegClip(folder, clip.source, "-t 0.6 " + options);
    CommandOutput("ffmpeg -v error -y -idct simple -i '" + file +
                  "' -fps_mode passthrough -f rawvideo -pix_fmt yuv420p '" + raw + "'");
    const std::string reference = folder.Read("clip.yuv");
    Feed(folder.Read("clip.m1v"));
    const PictureTestDecoded decoded = DecodeAll(clip.width, clip.height);
    const size_t luma = size_t{clip.width} * clip.height;
    const size_t picture_bytes = luma * 3 / 2;
    ASSERT_EQ(decoded.pictures.size(), reference.size() / picture_bytes);
    for (size_t index = 0; index < decoded.pictures.size(); ++index) {
      const std::string expected = reference.substr(index * picture_bytes, picture_bytes);
      const size_t offsets[3] = {0, luma, luma + luma / 4};
      const size_t sizes[3] = {luma, luma / 4, luma / 4};
      for (int plane = 0; plane < 3; ++plane) {
        const auto [psnr, largest] =
            PictureTestCompare(decoded.pictures[index], expected, offsets[plane], sizes[plane]);
        EXPECT_GE(psnr, 55.0) << "picture " << index << " plane " << plane;
        EXPECT_LE(largest, clip.max_difference) << "picture " << index << " plane " << plane;
      }
    }
  }
}

// ffmpeg's words for a picture's macroblocks (its -debug mb_type+qp log): twice the quantiser scale (its MPEG-1
// decoder keeps the scale doubled), then i for intra,
// S for skipped, > forward, < backward and X both; from the macroblocks the callback logged, the skipped ones
// being those it passed by, at the scale of the macroblock before them. A P-picture's macroblock without a
// vector is a forward one with a zero vector.
std::vector<std::string> PictureTestMacroblockWords(const std::vector<PictureTestMacroblock>& logged) {
  std::vector<std::string> words;
  uint32_t scale = 0;
  for (const PictureTestMacroblock& macroblock : logged) {
    while (static_cast<int32_t>(words.size()) < macroblock.address) words.push_back(std::to_string(2 * scale) + "S");
    const bool forward = (macroblock.type & 0x08) != 0 || macroblock.picture_type == 2;
    const bool backward = (macroblock.type & 0x04) != 0;
    const char kind = (macroblock.type & 0x01) != 0 ? 'i' : forward && backward ? 'X' : backward ? '<' : '>';
    words.push_back(std::to_string(2 * macroblock.scale) + kind);
    scale = macroblock.scale;
  }
  return words;
}

TEST_F(VdecPictureTest, MacroblockTypesAndQuantisersAsFfmpegLogsThem) {
  qvr1::testing::TempFolder folder;
  // Rate control with luminance and darkness masking and rate-distortion choices varies the scale per macroblock.
  const std::string file = qvr1::testing::WriteFfmpegClip(
      folder, "testsrc2=size=352x240:rate=25",
      "-t 0.6 -g 12 -bf 2 -b:v 600k -lumi_mask 0.5 -dark_mask 0.5 -mpv_flags +qp_rd -mbd rd -slices 4");
  // The log in display order: "New frame, type: T", then one line of words per macroblock row.
  const std::string log = CommandOutput("ffmpeg -nostdin -nostats -threads 1 -debug mb_type+qp -i '" + file +
                                        "' -f null - 2>&1 | grep -F '[mpeg1video @'");
  std::vector<std::vector<std::string>> expected;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    const std::string text = line.substr(line.find(']') + 1);
    if (text.find("New frame") != std::string::npos) {
      expected.emplace_back();
      continue;
    }
    if (expected.empty() || text.find_first_of("0123456789") == std::string::npos) continue;
    std::istringstream words(text);
    for (std::string word; words >> word;) expected.back().push_back(word);
  }
  Context().mb_callback_interval = 1;
  Context().mb_callback_function = rex::GuestAddressOfFunction<&LogPictureMacroblock>();
  Context().mb_callback_user = decoder_;
  Feed(folder.Read("clip.m1v"));
  const PictureTestDecoded decoded = DecodeAll(352, 240);
  // ffmpeg gives its last anchor picture out at the end of the stream without logging it.
  ASSERT_EQ(decoded.macroblocks.size(), expected.size() + 1);
  bool varied = false;
  for (size_t index = 0; index < expected.size(); ++index) {
    ASSERT_EQ(expected[index].size(), 22u * 15u) << "picture " << index;
    EXPECT_EQ(PictureTestMacroblockWords(decoded.macroblocks[index]), expected[index]) << "picture " << index;
    varied = varied || std::any_of(expected[index].begin(), expected[index].end(),
                                   [&](const std::string& word) { return word != expected[index][0]; });
  }
  EXPECT_TRUE(varied) << "the clip should vary its scales and types";
}

TEST_F(VdecPictureTest, AStopFromTheCallbackEndsThePictureAndEveryLaterOne) {
  qvr1::testing::TempFolder folder;
  qvr1::testing::WriteFfmpegClip(folder, "testsrc=size=352x240:rate=25", "-t 0.12 -g 1 -qscale:v 4");
  Feed(folder.Read("clip.m1v"));
  g_picture_callbacks = 0;
  Context().mb_callback_interval = 10;
  Context().mb_callback_function = rex::GuestAddressOfFunction<&StopPictureAtSecondCall>();
  Context().mb_callback_user = decoder_;
  PictureTestPlanes planes(352, 240);
  GuestBuffer frame_memory(sizeof(MediaVdecOutputFrame));
  auto& frame = *rex::GuestPtr<MediaVdecOutputFrame>(frame_memory);
  const auto describe = [&] {
    frame = MediaVdecOutputFrame{};
    planes.Describe(frame.target);
    planes.Describe(frame.forward);
    planes.Describe(frame.backward);
  };
  describe();
  const std::string blank = planes.Read(352);
  ASSERT_EQ(MediaVdecDecode(decoder_, input_), 0);
  ASSERT_EQ(MediaVdecDecodePicture(decoder_, input_, frame_memory), 0);
  // The stop came after the 20th macroblock and took effect after the 21st.
  EXPECT_EQ(g_picture_callbacks, 2u);
  EXPECT_EQ(Context().mb_address, 20);
  const std::string stopped = planes.Read(352);
  EXPECT_TRUE(stopped.compare(0, 16, blank, 0, 16) != 0);
  // Luminance from macroblock row 2 on stays as it was.
  EXPECT_TRUE(stopped.compare(352 * 32, 352 * (240 - 32), blank, 352 * 32, 352 * (240 - 32)) == 0);

  // The stop stays: the next pictures, decoded one after another and then on the workers, return at once.
  Context().mb_callback_function = 0;
  for (const uint32_t processors : {0u, 0x3Eu}) {
    SCOPED_TRACE(processors);
    ASSERT_EQ(MediaVdecSetParam(decoder_, kMediaVdecParamProcessors, processors), 0u);
    ASSERT_EQ(MediaVdecSkipToPicture(decoder_, input_), 0u);
    ASSERT_EQ(MediaVdecDecode(decoder_, input_), 0);
    const int32_t slices = media::BufferBytes(input_, kMediaLaneData);
    describe();
    ASSERT_EQ(MediaVdecDecodePicture(decoder_, input_, frame_memory), 0);
    EXPECT_EQ(frame.slice_count, 0);
    EXPECT_EQ(frame.status_a_increase, 0u);
    EXPECT_EQ(media::BufferBytes(input_, kMediaLaneData), slices) << "nothing of the picture is consumed";
    EXPECT_TRUE(planes.Read(352) == stopped) << "nothing is decoded";
  }
}

TEST_F(VdecPictureTest, RefusedFramesAndPictures) {
  PictureTestPlanes planes(352, 240);
  GuestBuffer frame_memory(sizeof(MediaVdecOutputFrame));
  auto& frame = *rex::GuestPtr<MediaVdecOutputFrame>(frame_memory);
  struct Case {
    const char* name;
    uint32_t plane_1;  // 0: as described
    int16_t luma_pitch;
    uint32_t expected;
  };
  const Case cases[] = {
      {"plane 1 equal to plane 2", 2, 384, kMediaVdecBadOutputFrame}, {"pitch of 16384", 0, 16384, 0},
      {"pitch of 16512", 0, 16512, kMediaVdecBadOutputFrame},         {"pitch 0", 0, 0, kMediaVdecBadOutputFrame},
      {"unaligned plane", 1, 384, kMediaVdecBadOutputFrame},
  };
  Feed(std::string("\0\0\1\xB7", 4));
  Context().picture_handler = rex::GuestAddressOfFunction<&MediaVdecSliceDecodeI>();
  for (const Case& test : cases) {
    frame = MediaVdecOutputFrame{};
    planes.Describe(frame.target);
    if (test.plane_1 == 2) frame.target.planes[1] = frame.target.planes[2];
    if (test.plane_1 == 1) frame.target.planes[1] = frame.target.planes[1] + 8;
    frame.target.pitches[1] = test.luma_pitch;
    Context().error_record.last_code = 0;
    const auto result = static_cast<uint32_t>(MediaVdecDecodePicture(decoder_, input_, frame_memory));
    EXPECT_EQ(result, test.expected) << test.name;
    if (test.expected != 0) {
      EXPECT_EQ(Context().error_record.last_code, test.expected) << test.name;
    }
  }
  // With no block decoder installed (the first picture keeps the previous picture's), nothing is called.
  frame = MediaVdecOutputFrame{};
  planes.Describe(frame.target);
  Context().tag_numbers[0] = 8;
  Context().intra_block_decoder = 0;
  EXPECT_EQ(static_cast<uint32_t>(MediaVdecDecodePicture(decoder_, input_, frame_memory)), kMediaVdecNoBlockDecoder);
  // Nor without a slice decoder: slices before any picture header.
  Context().tag_numbers[0] = 0;
  Context().picture_handler = 0;
  EXPECT_EQ(static_cast<uint32_t>(MediaVdecDecodePicture(decoder_, input_, frame_memory)), kMediaVdecNoBlockDecoder);
  // An MPEG-2 stream is not decoded and the frame's results stay.
  Context().stream_kind = 2;
  frame.slice_count = 77;
  EXPECT_EQ(MediaVdecDecodePicture(decoder_, input_, frame_memory), -1);
  EXPECT_EQ(frame.slice_count, 77);
  EXPECT_EQ(static_cast<uint32_t>(MediaVdecDecodePicture(0, input_, frame_memory)), kMediaVdecBadHandlePicture);
  EXPECT_EQ(MediaVdecAbort(0), kMediaVdecBadHandleAbort);
  EXPECT_EQ(MediaVdecSkipToPicture(0, input_), kMediaVdecBadHandleSkip);
}

TEST_F(VdecPictureTest, OutputBlocksStepByTheBackwardReferencesPitches) {
  PictureTestPlanes planes(352, 240);  // pitches 256 (chrominance) and 384 (luminance)
  GuestBuffer frame_memory(sizeof(MediaVdecOutputFrame));
  auto& frame = *rex::GuestPtr<MediaVdecOutputFrame>(frame_memory);
  struct Case {
    const char* name;
    uint32_t picture_type;
    int32_t chroma, luma;
  };
  const Case cases[] = {
      {"I picture: the backward reference's", 1, 512, 1024},
      {"B picture: the backward reference's", 3, 512, 1024},
      {"P picture: the target's, which the decoder takes as the backward reference", 2, 256, 384},
  };
  Context().picture_handler = rex::GuestAddressOfFunction<&MediaVdecSliceDecodeI>();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Feed(std::string("\0\0\1\xB7", 4));
    frame = MediaVdecOutputFrame{};
    planes.Describe(frame.target);
    planes.Describe(frame.forward);
    frame.backward.pitches[0] = 512;
    frame.backward.pitches[1] = 1024;
    Context().picture_info.picture_coding_type = test.picture_type;
    ASSERT_EQ(MediaVdecDecodePicture(decoder_, input_, frame_memory), 0);
    const auto& record = Context().output_block_record;
    for (uint32_t block = 0; block < 6; ++block) {
      EXPECT_EQ(static_cast<int32_t>(uint32_t{record[2 + 2 * block]}), block < 2 ? test.chroma : test.luma) << block;
    }
  }
}

TEST_F(VdecPictureTest, SkipToPictureStopsAtPictureLevelStartCodes) {
  struct Case {
    std::string bytes;
    uint32_t result;
    int32_t left;
  };
  const std::string slices = std::string("\0\0\1\1\x55\0\0\1\2\x66\x77", 11);
  const Case cases[] = {
      {slices + std::string("\0\0\1\xB8\1\2", 6), 0, 6},
      {slices + std::string("\0\0\1\x00\1", 5), 0, 5},
      {slices, kMediaVdecNoPictureStart, 0},
  };
  for (const Case& test : cases) {
    Feed(test.bytes);
    EXPECT_EQ(MediaVdecSkipToPicture(decoder_, input_), test.result);
    EXPECT_EQ(Context().error_record.last_code, test.result);
    EXPECT_LE(media::BufferBytes(input_, kMediaLaneData), std::max(test.left, 3));
    if (test.left != 0) {
      EXPECT_EQ(media::BufferBytes(input_, kMediaLaneData), test.left);
    }
  }
}

// A stream written by hand, as bytes: a 32 x 32 sequence, an I-picture of DC-only blocks and a P-picture whose
// first macroblock moves by (+2, +2) with full_pel_forward_vector set.
std::string PictureTestFullPelStream() {
  std::string stream;
  const auto append = [&stream](const std::string& bits) {
    const std::vector<uint8_t> bytes = qvr1::testing::VdecBitStringBytes(bits);
    stream.append(bytes.begin(), bytes.end());
  };
  // Sizes 32 x 32, aspect 1, 25 Hz, bit rate 400, marker, VBV 16, default matrices.
  append(
      "0000 0000 0000 0000 0000 0001 1011 0011  0000 0010 0000 0000 0010 0000 0001 0011"
      "0000 0000 0110 0100 00 1 0000010000 0 0 0");
  append("0000 0000 0000 0000 0000 0001 1011 1000  0 00000 000000 1 000000 000000 1 0 00000");
  // Picture 0, I; one slice at quantiser 8 of four intra macroblocks whose blocks hold DC differentials only:
  // Y0 +7, Y1 -15, Y2 +3, Y3 -1, Cb +1, Cr -3.
  append("0000 0000 0000 0000 0000 0001 0000 0000  0000000000 001 1111111111111111 0");
  std::string intra;
  for (int macroblock = 0; macroblock < 4; ++macroblock) {
    intra += "1 1  101 111 10  110 0000 10  01 11 10  00 0 10  01 1 10  10 00 10 ";
  }
  append("0000 0000 0000 0000 0000 0001 0000 0001  01000 0 " + intra);
  // Picture 1, P, full-pel vectors, forward_f_code 1. Macroblock 0: motion compensated, not coded, vector +2, +2;
  // macroblocks 1 and 2 skipped; macroblock 3: motion compensated with a zero vector.
  append("0000 0000 0000 0000 0000 0001 0000 0000  0000000001 010 1111111111111111 1 001 0");
  append("0000 0000 0000 0000 0000 0001 0000 0001  01000 0  1 001 0010 0010  010 001 1 1");
  append("0000 0000 0000 0000 0000 0001 1011 0111");
  return stream;
}

TEST_F(VdecPictureTest, FullPelVectorsMoveByWholeSamples) {
  Feed(PictureTestFullPelStream());
  const PictureTestDecoded decoded = DecodeAll(32, 32);
  ASSERT_EQ(decoded.pictures.size(), 2u);
  const std::string& reference = decoded.pictures[0];
  const std::string& moved = decoded.pictures[1];
  // The I-picture: flat 8 x 8 luminance blocks, so that a move shows at their edges.
  EXPECT_EQ(static_cast<uint8_t>(reference[0]), 128 + 7);
  EXPECT_NE(reference[0], reference[8]);
  // Planes Y (32 x 32), Cb and Cr (16 x 16); macroblock 0 reads its reference 2 samples on (1 in chrominance,
  // the vector halved), every other macroblock is its reference's own.
  struct Plane {
    size_t offset;
    int size, macroblock, shift;
  };
  for (const Plane plane : {Plane{0, 32, 16, 2}, Plane{1024, 16, 8, 1}, Plane{1280, 16, 8, 1}}) {
    for (int y = 0; y < plane.size; ++y) {
      for (int x = 0; x < plane.size; ++x) {
        const bool first = x < plane.macroblock && y < plane.macroblock;
        const int from = first ? (y + plane.shift) * plane.size + x + plane.shift : y * plane.size + x;
        ASSERT_EQ(moved[plane.offset + y * plane.size + x], reference[plane.offset + from])
            << "plane at " << plane.offset << ", sample " << x << ", " << y;
      }
    }
  }
}

TEST_F(VdecPictureTest, KernelsInstalledInTheTablesAreTheOnesCalled) {
  Feed(PictureTestFullPelStream());
  const PictureTestDecoded plain = DecodeAll(32, 32);
  (*gMediaVdecPredictKernels)[0] = rex::GuestAddressOfFunction<&CountedPictureInterp8>();
  (*gMediaVdecPredictKernels)[8] = rex::GuestAddressOfFunction<&CountedPictureInterp16>();
  const std::pair<rex::GuestGlobal<MediaVdecColumnKernelTable>*, uint32_t> families[] = {
      {&gVdecStoreKernels, rex::GuestAddressOfFunction<&CountedPictureStore>()},
      {&gVdecCombineKernels, rex::GuestAddressOfFunction<&CountedPictureCombine>()},
      {&gVdecSkipCopyKernels, rex::GuestAddressOfFunction<&CountedPictureSkipCopy>()},
  };
  for (const auto& [table, kernel] : families) {
    for (MediaVdecColumnKernel& entry : **table) entry.kernel = kernel;
  }
  Feed(PictureTestFullPelStream());
  const PictureTestDecoded counted = DecodeAll(32, 32);
  MediaVdecBuildPredictTable();
  EXPECT_EQ(counted.pictures, plain.pictures);
  // Four intra macroblocks; two predicted ones (each Cb, Cr and Y) and two skipped.
  const int expected[5] = {4, 2, 4, 2, 2};
  for (int kernel = 0; kernel < 5; ++kernel) EXPECT_EQ(g_picture_kernel_calls[kernel], expected[kernel]) << kernel;
}

TEST_F(VdecPictureTest, FiveWorkersDecodeAsTheCallingThreadAlone) {
  qvr1::testing::TempFolder folder;
  qvr1::testing::WriteFfmpegClip(folder, "testsrc=size=720x576:rate=25", "-t 0.6 -g 12 -bf 2 -qscale:v 4 -slices 12");
  const std::string clip = folder.Read("clip.m1v");
  Feed(clip);
  const PictureTestDecoded serial = DecodeAll(720, 576);
  ASSERT_EQ(MediaVdecSetParam(decoder_, kMediaVdecParamProcessors, 0x3E), 0u);
  // Thread 1 is given a priority of its own while it decodes; the others keep the ones they were created with.
  const int32_t created = gMediaVdecThreadSaved->entries[1].priority;
  gMediaVdecThreadPriority->entries[1].priority = created + 1;
  Feed(clip);
  const PictureTestDecoded parallel = DecodeAll(720, 576);
  for (uint32_t thread = 0; thread < kMediaVdecPoolThreadCount; ++thread) {
    const MediaVdecThreadPriorityEntry& saved = gMediaVdecThreadSaved->entries[thread];
    EXPECT_EQ(saved.first, -1);
    EXPECT_EQ(MediaThreadGetPriority(gMediaVdecPool->threads[thread].handle),
              thread == 1 ? created + 1 : int32_t{saved.priority})
        << thread;
  }
  // The last picture's twelve rows were handed out, with the five pool threads posted.
  const auto& record = *rex::GuestPtr<MediaVdecWorkRecord>(Context().work_record);
  EXPECT_EQ(record.released, 12);
  EXPECT_EQ(record.next_entry, 12);
  for (uint32_t thread = 0; thread < kMediaVdecPoolThreadCount; ++thread) {
    EXPECT_EQ(record.bound[thread], thread + 1);
    EXPECT_GE(gMediaVdecPool->threads[thread].request, 0) << thread;
  }
  ASSERT_EQ(parallel.pictures.size(), serial.pictures.size());
  EXPECT_EQ(parallel.types, serial.types);
  for (size_t index = 0; index < serial.pictures.size(); ++index) {
    EXPECT_TRUE(parallel.pictures[index] == serial.pictures[index]) << "picture " << index;
  }
}

}  // namespace
