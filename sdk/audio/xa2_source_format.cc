/*
 * Checks a guest wave format record and turns it into the description that a source voice plays
 * and decodes from. ReadSourceFormat first asks Refusal, and the steps after it rely on the checks
 * made there. PCM needs no more than a sample kind, whereas compressed formats also get codec
 * fields and option bytes: rebuilt in little-endian order for XMA2, copied from the record or
 * filled with defaults for WMA.
 */
#include "sdk/audio/xa2_source_format.h"

#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/audio/xa2_records.h"
#include "sdk/audio/xa2_voice_records.h"

namespace sdk::audio {
namespace {

// WMA streams of the console carry no option bytes; their decoder reads
// these: exponents coded, a bit reservoir and blocks of varying length.
constexpr uint8_t kWmaDefaultOptions[6] = {0, 0, 0, 0, 0x1F, 0};

// Lowest byte first, whatever the host's order: 0x161 with width 2 appends 0x61, 0x01.
void PutLittle(std::vector<uint8_t>& bytes, uint32_t value, uint32_t width) {
  for (uint32_t i = 0; i < width; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The XMA2 extension as its decoder reads it: the same fields, little-endian.
std::vector<uint8_t> Xma2Options(const Xa2Xma2Extension& x) {
  // The fields are appended one by one in record order, 34 bytes in all; the record cannot be
  // copied whole because its words are big-endian.
  std::vector<uint8_t> bytes;
  PutLittle(bytes, x.streams, 2);
  PutLittle(bytes, x.channel_mask, 4);
  for (uint32_t field : {x.samples_encoded.Get(), x.bytes_per_block.Get(), x.play_begin.Get(), x.play_length.Get(),
                         x.loop_begin.Get(), x.loop_length.Get()}) {
    PutLittle(bytes, field, 4);
  }
  bytes.push_back(x.loop_count);
  bytes.push_back(x.encoder_version);
  PutLittle(bytes, x.block_count, 2);
  return bytes;
}

// Why a format cannot be played, or null.
const char* Refusal(const Xa2WaveFormat& f) {
  if (f.channels == 0 || f.channels > kMaxVoiceChannels) return "the channel count is outside 1 to 6";
  if (f.samples_per_second < kMinSampleRate || f.samples_per_second > kMaxSampleRate)
    return "the rate is outside 1000 to 200000 Hz";
  switch (f.format_tag) {
    case kWaveFormatPcm:
      if (f.bits_per_sample != 8 && f.bits_per_sample != 16) return "PCM samples are 8 or 16 bits";
      // 16-bit stereo must say 2 * 16 / 8 = 4. The check also rules out 0, by which
      // Xa2SourceSubmitBuffer would divide.
      if (f.block_align != f.channels * f.bits_per_sample / 8) return "the block alignment is not one frame";
      return nullptr;
    case kWaveFormatWma:
      return f.block_align == 0 ? "WMA packets have no size" : nullptr;
    case kWaveFormatWmaPro:
      if (f.block_align == 0) return "WMA packets have no size";
      return f.extra_size == 0 ? "a WMA Pro format carries no option bytes" : nullptr;
    case kWaveFormatXma2:
      // A longer extension is accepted, but just its first 34 bytes are read.
      return f.extra_size < sizeof(Xa2Xma2Extension) ? "the XMA2 extension is missing" : nullptr;
    default:
      return "the format tag is not one the engine plays";
  }
}

}  // namespace

std::optional<mix::SourceFormat> ReadSourceFormat(uint32_t format) {
  if (format == 0) {
    rex::log::Get("audio").error("a source voice without a format is refused");
    return std::nullopt;
  }
  const Xa2WaveFormat& f = *rex::GuestPtr<Xa2WaveFormat>(format);
  if (const char* refusal = Refusal(f)) {
    rex::log::Get("audio").error("a source voice of format 0x{:04X} ({} channels, {} Hz, {} bits) is refused: {}",
                                 f.format_tag.Get(), f.channels.Get(), f.samples_per_second.Get(),
                                 f.bits_per_sample.Get(), refusal);
    return std::nullopt;
  }
  mix::SourceFormat result;
  result.channels = f.channels;
  result.rate = f.samples_per_second;
  result.block_align = f.block_align;
  if (f.format_tag == kWaveFormatPcm) {
    result.kind = f.bits_per_sample == 8 ? mix::SampleKind::kUnsigned8 : mix::SampleKind::kSigned16BigEndian;
    return result;
  }
  // Refusal lets four tags through and PCM has returned, so what is left is WMA, WMA Pro or XMA2.
  result.kind = mix::SampleKind::kDecoded;
  codec::CompressedFormat& c = result.codec;
  c.tag = f.format_tag;
  c.channels = f.channels;
  c.rate = f.samples_per_second;
  c.bytes_per_second = f.bytes_per_second;
  c.block_align = f.block_align;
  const uint8_t* extra = rex::GuestPtr<const uint8_t>(format + sizeof(Xa2WaveFormat));
  if (f.format_tag == kWaveFormatXma2) {
    c.options = Xma2Options(*rex::GuestPtr<Xa2Xma2Extension>(format + sizeof(Xa2WaveFormat)));
  } else if (f.extra_size != 0) {
    c.options.assign(extra, extra + f.extra_size);
  } else {
    // Plain WMA alone gets here: WMA Pro without option bytes was refused.
    c.options.assign(std::begin(kWmaDefaultOptions), std::end(kWmaDefaultOptions));
  }
  return result;
}

}  // namespace sdk::audio
