// The MPEG-1 video benches' clip: 250 pictures of 720x576 in groups of 12
// that ffmpeg makes at start, in guest memory with three rotating picture
// buffers; the video decoder's decode of it picture by picture from a memory
// buffer, and ffmpeg's (libavcodec, one thread, its parser cutting the
// pictures) of the same bytes.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/ffmpeg_input.h"
#include "media/buffer/buffer_calls.h"
#include "media/buffer/memory_buffer.h"
#include "media/vdec/decode_entry.h"
#include "media/vdec/picture_decode.h"
#include "media/vdec/vdec_init.h"
#include "media/vdec/video_decoder.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"

namespace qvr1::bench {

inline constexpr uint32_t kVideoBenchWidth = 720;
inline constexpr uint32_t kVideoBenchLumaPitch = 768;
inline constexpr uint32_t kVideoBenchChromaPitch = 384;
inline constexpr uint32_t kVideoBenchHeight = 576;
inline constexpr int kVideoBenchPictures = 250;
inline constexpr uint64_t kVideoBenchDigestStart = 0xCBF29CE484222325ull;
inline constexpr uint64_t kVideoBenchDigestPrime = 0x100000001B3ull;

struct VideoBenchClip {
  std::vector<uint8_t> bytes;
  uint32_t guest = 0;
  uint32_t area = 0;  // the decoder library's work area for one decoder
  uint32_t pictures[3] = {};
  uint32_t frame = 0;
};

// Has ffmpeg make the clip in `folder` and lays it out in guest memory.
inline void MakeVideoBenchClip(const std::filesystem::path& folder, VideoBenchClip& clip) {
  const std::string file = (folder / "clip.m1v").string();
  const std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=720x576:rate=25 -frames:v " +
                              std::to_string(kVideoBenchPictures) +
                              " -c:v mpeg1video -g 12 -bf 2 -qscale:v 4 -slices 36 -f mpeg1video '" + file +
                              "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "mpeg video bench: ffmpeg could not make the clip\n");
    std::exit(1);
  }
  std::ifstream in(file, std::ios::binary);
  clip.bytes = {std::istreambuf_iterator<char>(in), {}};
  clip.guest = sdk::crt::malloc(static_cast<uint32_t>(clip.bytes.size()));
  std::memcpy(rex::GuestPtr<uint8_t>(clip.guest), clip.bytes.data(), clip.bytes.size());
  clip.area = sdk::crt::calloc(1, MediaVdecWorkAreaBytes(kMediaVdecSlotsPerDecoder));
  const uint32_t picture_bytes = kVideoBenchLumaPitch * kVideoBenchHeight * 2 + 128;
  for (uint32_t& picture : clip.pictures) picture = (sdk::crt::calloc(1, picture_bytes) + 127) & ~127u;
  clip.frame = sdk::crt::calloc(1, sizeof(MediaVdecOutputFrame));
}

inline void DescribeVideoBenchPicture(uint32_t base, MediaVdecPictureBuffer& picture) {
  const uint32_t chroma_bytes = kVideoBenchChromaPitch * kVideoBenchHeight / 2;
  picture.planes[0] = base;
  picture.planes[1] = base + chroma_bytes;
  picture.planes[2] = base + 2 * chroma_bytes;
  picture.pitches[0] = static_cast<int16_t>(kVideoBenchChromaPitch);
  picture.pitches[1] = static_cast<int16_t>(kVideoBenchLumaPitch);
}

// A digest of a decoded picture's planes (FNV-1a over the rows, luminance first), folded into `digest`.
inline void DigestVideoBenchPlanes(const MediaVdecPictureBuffer& picture, uint64_t& digest) {
  const auto luma_pitch = static_cast<uint32_t>(int32_t{picture.pitches[1]});
  const auto chroma_pitch = static_cast<uint32_t>(int32_t{picture.pitches[0]});
  const uint32_t planes[3][4] = {{picture.planes[2], luma_pitch, kVideoBenchWidth, kVideoBenchHeight},
                                 {picture.planes[0], chroma_pitch, kVideoBenchWidth / 2, kVideoBenchHeight / 2},
                                 {picture.planes[1], chroma_pitch, kVideoBenchWidth / 2, kVideoBenchHeight / 2}};
  for (const auto& [start, pitch, width, rows] : planes) {
    for (uint32_t row = 0; row < rows; ++row) {
      const uint8_t* line = rex::GuestPtr<uint8_t>(start + row * pitch);
      for (uint32_t x = 0; x < width; ++x) digest = (digest ^ line[x]) * kVideoBenchDigestPrime;
    }
  }
}
inline void DigestVideoBenchPicture(uint32_t base, uint64_t& digest) {
  MediaVdecPictureBuffer picture{};
  DescribeVideoBenchPicture(base, picture);
  DigestVideoBenchPlanes(picture, digest);
}

// Decodes the whole clip; the pictures decoded. With `digest`, folds every decoded picture into it; with
// `shown`, gives each picture's own digest in display order (a B picture as it is decoded, an I or P picture
// when the next one is decoded or the clip ends).
inline int DecodeVideoBenchClip(const VideoBenchClip& clip, uint32_t decoder, uint64_t* digest = nullptr,
                                std::vector<uint64_t>* shown = nullptr) {
  const uint32_t input = MediaMemBufCreate(clip.guest, static_cast<int32_t>(clip.bytes.size()));
  auto& frame = *rex::GuestPtr<MediaVdecOutputFrame>(clip.frame);
  int older = 0;
  int newer = 1;
  int pictures = 0;
  uint64_t held = 0;
  bool holding = false;
  while (MediaVdecDecode(decoder, input) == 0) {
    int target = 3 - older - newer;
    const bool reference = rex::GuestPtr<VideoDecoder>(decoder)->picture_info.picture_coding_type != 3;
    if (reference) {
      target = older;
      older = newer;
      newer = target;
    }
    frame = MediaVdecOutputFrame{};
    DescribeVideoBenchPicture(clip.pictures[older], frame.forward);
    DescribeVideoBenchPicture(clip.pictures[newer], frame.backward);
    DescribeVideoBenchPicture(clip.pictures[target], frame.target);
    if (MediaVdecDecodePicture(decoder, input, clip.frame) != 0) break;
    if (digest != nullptr) DigestVideoBenchPicture(clip.pictures[target], *digest);
    if (shown != nullptr) {
      uint64_t own = kVideoBenchDigestStart;
      DigestVideoBenchPicture(clip.pictures[target], own);
      if (!reference) {
        shown->push_back(own);
      } else {
        if (holding) shown->push_back(held);
        held = own;
        holding = true;
      }
    }
    ++pictures;
  }
  if (holding) shown->push_back(held);
  media::BufferRelease(input);
  return pictures;
}

// libavcodec's MPEG-1 video decoder on one thread, fed by its own parser,
// over the clip's bytes (with the padding it reads past them, made once).
class FfmpegClipDecoder {
 public:
  explicit FfmpegClipDecoder(const VideoBenchClip& clip)
      : codec_(avcodec_find_decoder(AV_CODEC_ID_MPEG1VIDEO)),
        size_(static_cast<int>(clip.bytes.size())),
        input_(clip.bytes) {}

  // Decodes the whole clip with a new decoder; the pictures it gave out.
  int Decode() {
    int pictures = 0;
    AVCodecContext* context = avcodec_alloc_context3(codec_);
    context->thread_count = 1;
    avcodec_open2(context, codec_, nullptr);
    AVCodecParserContext* parser = av_parser_init(AV_CODEC_ID_MPEG1VIDEO);
    const uint8_t* at = input_.data();
    int left = size_;
    // The parser is called on with no input at the end, so that it gives its last picture out.
    for (bool more = true; more;) {
      more = left > 0;
      uint8_t* data = nullptr;
      int size = 0;
      const int used = av_parser_parse2(parser, context, &data, &size, at, left, AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
      at += used;
      left -= used;
      if (size == 0) continue;
      input_.packet()->data = data;
      input_.packet()->size = size;
      avcodec_send_packet(context, input_.packet());
      while (avcodec_receive_frame(context, input_.frame()) == 0) ++pictures;
    }
    avcodec_send_packet(context, nullptr);
    while (avcodec_receive_frame(context, input_.frame()) == 0) ++pictures;
    av_parser_close(parser);
    avcodec_free_context(&context);
    return pictures;
  }

 private:
  const AVCodec* codec_;
  int size_;
  FfmpegInput input_;
};

}  // namespace qvr1::bench
