/*
 * Turns a compressed wave into float samples by feeding libavcodec one fixed-size packet at a
 * time. DecodeWave opens a decoder for the format, copies each packet into a padded buffer, sends
 * it and drains the frames that are ready; Append converts each frame to interleaved floats at the
 * end of the result. Failures go to the log and not to the caller, who simply gets the frames
 * gathered so far. Decoder, packet and frame live for one call, so calls share no state but the
 * log callback, installed once per process.
 */
#include "sdk/audio/codec/wave_decoder.h"

#include <algorithm>
#include <cstdarg>
#include <memory>
#include <mutex>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/samplefmt.h>
}

#include "rex/logging/log.h"
#include "sdk/audio/xa2_records.h"

namespace sdk::audio::codec {
namespace {

constexpr uint32_t kXma2PacketBytes = 2048;

// The library's free functions take the address of a pointer and null it; the by-value parameter
// of each deleter provides that pointer. Freeing a context also frees its extradata, so
// OpenDecoder can return early at any step without a leak.
struct ContextDeleter {
  void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct PacketDeleter {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameDeleter {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

// The library's own messages go to the "audio" log: its warnings and errors as warnings, the rest as debug. A
// message the log would not write is not formatted: a damaged wave makes the library report every packet.
void ForwardLibraryMessage(void* context, int level, const char* format, va_list arguments) {
  rex::log::Logger& log = rex::log::Get("audio");
  // Lower library levels are more severe, so the comparison takes in errors and fatal messages as
  // well as warnings.
  const bool warning = level <= AV_LOG_WARNING;
  if (!log.should_log(warning ? rex::log::Level::kWarn : rex::log::Level::kDebug)) return;
  // A longer message is cut to fit the buffer. `prefix` starts at 1 in each call, so each message
  // names the component it comes from.
  char line[1024];
  int prefix = 1;
  av_log_format_line(context, level, format, arguments, line, sizeof(line), &prefix);
  std::string text(line);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  // A message of nothing but line ends and spaces is dropped here.
  if (text.empty()) return;
  if (warning) {
    log.warn("decoder: {}", text);
  } else {
    log.debug("decoder: {}", text);
  }
}

void ForwardLibraryMessagesOnce() {
  // The callback is global to the library; call_once also makes a second thread that starts
  // decoding wait until it is in place.
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_callback(ForwardLibraryMessage); });
}

std::string ErrorText(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof(text));
  return text;
}

// An unknown tag maps to NONE, for which no decoder is found, so OpenDecoder logs it and returns
// null.
AVCodecID CodecOf(uint16_t tag) {
  switch (tag) {
    case kWaveFormatWma:
      return AV_CODEC_ID_WMAV2;
    case kWaveFormatWmaPro:
      return AV_CODEC_ID_WMAPRO;
    case kWaveFormatXma2:
      return AV_CODEC_ID_XMA2;
    default:
      return AV_CODEC_ID_NONE;
  }
}

// Opens the decoder with the format's parameters and option bytes; null (logged) when it cannot.
std::unique_ptr<AVCodecContext, ContextDeleter> OpenDecoder(const CompressedFormat& format) {
  const AVCodec* codec = avcodec_find_decoder(CodecOf(format.tag));
  if (codec == nullptr) {
    rex::log::Get("audio").error("no decoder for wave format 0x{:04X}", format.tag);
    return nullptr;
  }
  std::unique_ptr<AVCodecContext, ContextDeleter> context(avcodec_alloc_context3(codec));
  if (context == nullptr) return nullptr;
  // No demuxer fills these in, so they must be set before avcodec_open2, where the decoder reads
  // them to set itself up.
  context->sample_rate = static_cast<int>(format.rate);
  av_channel_layout_default(&context->ch_layout, static_cast<int>(format.channels));
  // Bytes become bits, widened to 64 bits before the multiplication: 24000 bytes per second give
  // 192000.
  context->bit_rate = int64_t{format.bytes_per_second} * 8;
  context->block_align = static_cast<int>(format.block_align);
  if (!format.options.empty()) {
    // The context frees this buffer with the library's own allocator, so it must come from
    // av_mallocz. The zeroed padding is needed because the library's bit readers may read past the
    // end; extradata_size leaves it out.
    context->extradata = static_cast<uint8_t*>(av_mallocz(format.options.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    if (context->extradata == nullptr) return nullptr;
    std::copy(format.options.begin(), format.options.end(), context->extradata);
    context->extradata_size = static_cast<int>(format.options.size());
  }
  if (const int error = avcodec_open2(context.get(), codec, nullptr); error < 0) {
    rex::log::Get("audio").error("the decoder of wave format 0x{:04X} refuses its parameters: {}", format.tag,
                                 ErrorText(error));
    return nullptr;
  }
  return context;
}

// Appends a decoded frame's samples, interleaved as floats, for the wave's channels.
void Append(const AVFrame& frame, uint32_t channels, DecodedWave& wave) {
  const auto format = static_cast<AVSampleFormat>(frame.format);
  const bool planar = av_sample_fmt_is_planar(format) != 0;
  const uint32_t frame_channels = static_cast<uint32_t>(frame.ch_layout.nb_channels);
  const size_t start = wave.samples.size();
  // New samples start at zero, so channels the frame lacks stay silent; channels it has beyond the
  // wave's are dropped.
  wave.samples.resize(start + size_t{static_cast<uint32_t>(frame.nb_samples)} * channels, 0.0f);
  for (uint32_t i = 0; i < static_cast<uint32_t>(frame.nb_samples); ++i) {
    for (uint32_t c = 0; c < std::min(channels, frame_channels); ++c) {
      const uint8_t* plane = frame.extended_data[planar ? c : 0];
      // Planar frames keep one plane per channel, interleaved ones put everything in plane 0. In a
      // stereo frame, sample 3 of channel 1 is index 3 of plane 1 when planar, index 7 of plane 0
      // when interleaved.
      const size_t index = planar ? i : size_t{i} * frame_channels + c;
      float value = 0.0f;
      switch (format) {
        case AV_SAMPLE_FMT_FLT:
        case AV_SAMPLE_FMT_FLTP:
          value = reinterpret_cast<const float*>(plane)[index];
          break;
        case AV_SAMPLE_FMT_S16:
        case AV_SAMPLE_FMT_S16P:
          // Full scale maps to -1 up to just under 1: -32768 gives -1.0 and 16384 gives 0.5.
          value = reinterpret_cast<const int16_t*>(plane)[index] / 32768.0f;
          break;
        case AV_SAMPLE_FMT_S32:
        case AV_SAMPLE_FMT_S32P:
          // The division is done in double because a float cannot hold every 32-bit integer; only
          // the result is rounded.
          value = static_cast<float>(reinterpret_cast<const int32_t*>(plane)[index] / 2147483648.0);
          break;
        // Other sample formats leave silence, yet their frames still count, so later sound keeps
        // its place in time.
        default:
          break;
      }
      wave.samples[start + size_t{i} * channels + c] = value;
    }
  }
  wave.frames += static_cast<uint32_t>(frame.nb_samples);
}

// Takes every frame the decoder has ready; false (logged) on a decoding error.
bool Drain(AVCodecContext& context, AVFrame& frame, uint32_t channels, DecodedWave& wave) {
  for (;;) {
    const int error = avcodec_receive_frame(&context, &frame);
    // EAGAIN means the decoder wants another packet, EOF that it has been flushed and is empty;
    // both end the loop normally.
    if (error == AVERROR(EAGAIN) || error == AVERROR_EOF) return true;
    if (error < 0) {
      rex::log::Get("audio").error("a compressed wave fails to decode after {} frames: {}", wave.frames,
                                   ErrorText(error));
      return false;
    }
    Append(frame, channels, wave);
  }
}

}  // namespace

// For the WMA formats this can be 0, which DecodeWave turns away before it divides by it.
uint32_t PacketBytes(const CompressedFormat& format) {
  return format.tag == kWaveFormatXma2 ? kXma2PacketBytes : format.block_align;
}

DecodedWave DecodeWave(const CompressedFormat& format, std::span<const uint8_t> data, uint32_t packet_limit) {
  ForwardLibraryMessagesOnce();
  DecodedWave wave;
  const uint32_t packet_bytes = PacketBytes(format);
  auto context = OpenDecoder(format);
  std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
  std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
  if (context == nullptr || packet == nullptr || frame == nullptr || packet_bytes == 0) {
    rex::log::Get("audio").error("a compressed wave of format 0x{:04X} ({} bytes) plays as silence", format.tag,
                                 data.size());
    return wave;
  }
  // The decoder may read beyond a packet's end, where the caller's data could stop. Each packet is
  // therefore copied here, and the zeroed tail is never overwritten.
  std::vector<uint8_t> padded(packet_bytes + AV_INPUT_BUFFER_PADDING_SIZE, 0);
  // A partial packet at the end is left out: 5000 bytes of XMA2 give 2 packets and leave 904 bytes
  // unused.
  const size_t packets = std::min<size_t>(data.size() / packet_bytes, packet_limit);
  for (size_t p = 0; p < packets; ++p) {
    std::copy_n(data.data() + p * packet_bytes, packet_bytes, padded.data());
    // The packet has no reference-counted buffer, so the library copies whatever it must keep, and
    // one buffer can serve every packet.
    packet->data = padded.data();
    packet->size = static_cast<int>(packet_bytes);
    int error = avcodec_send_packet(context.get(), packet.get());
    while (error == AVERROR(EAGAIN)) {  // the decoder holds frames: take them, then hand the packet again
      if (!Drain(*context, *frame, format.channels, wave)) return wave;
      error = avcodec_send_packet(context.get(), packet.get());
    }
    if (error < 0) {
      rex::log::Get("audio").error("packet {} of a compressed wave of format 0x{:04X} fails to decode: {}", p,
                                   format.tag, ErrorText(error));
      return wave;
    }
    if (!Drain(*context, *frame, format.channels, wave)) return wave;
  }
  // A null packet tells the decoder that the input has ended; the last Drain then collects the
  // frames it was still holding back.
  avcodec_send_packet(context.get(), nullptr);
  Drain(*context, *frame, format.channels, wave);
  return wave;
}

}  // namespace sdk::audio::codec
