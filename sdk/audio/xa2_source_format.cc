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

void PutLittle(std::vector<uint8_t>& bytes, uint32_t value, uint32_t width) {
  for (uint32_t i = 0; i < width; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The XMA2 extension as its decoder reads it: the same fields, little-endian.
std::vector<uint8_t> Xma2Options(const Xa2Xma2Extension& x) {
  std::vector<uint8_t> bytes;
  PutLittle(bytes, x.streams, 2);
  PutLittle(bytes, x.channelMask, 4);
  for (uint32_t field : {x.samplesEncoded.Get(), x.bytesPerBlock.Get(), x.playBegin.Get(), x.playLength.Get(),
                         x.loopBegin.Get(), x.loopLength.Get()}) {
    PutLittle(bytes, field, 4);
  }
  bytes.push_back(x.loopCount);
  bytes.push_back(x.encoderVersion);
  PutLittle(bytes, x.blockCount, 2);
  return bytes;
}

// Why a format cannot be played, or null.
const char* Refusal(const Xa2WaveFormat& f) {
  if (f.channels == 0 || f.channels > kMaxVoiceChannels) return "the channel count is outside 1 to 6";
  if (f.samplesPerSecond < kMinSampleRate || f.samplesPerSecond > kMaxSampleRate)
    return "the rate is outside 1000 to 200000 Hz";
  switch (f.formatTag) {
    case kWaveFormatPcm:
      if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return "PCM samples are 8 or 16 bits";
      if (f.blockAlign != f.channels * f.bitsPerSample / 8) return "the block alignment is not one frame";
      return nullptr;
    case kWaveFormatWma:
      return f.blockAlign == 0 ? "WMA packets have no size" : nullptr;
    case kWaveFormatWmaPro:
      if (f.blockAlign == 0) return "WMA packets have no size";
      return f.extraSize == 0 ? "a WMA Pro format carries no option bytes" : nullptr;
    case kWaveFormatXma2:
      return f.extraSize < sizeof(Xa2Xma2Extension) ? "the XMA2 extension is missing" : nullptr;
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
                                 f.formatTag.Get(), f.channels.Get(), f.samplesPerSecond.Get(), f.bitsPerSample.Get(),
                                 refusal);
    return std::nullopt;
  }
  mix::SourceFormat result;
  result.channels = f.channels;
  result.rate = f.samplesPerSecond;
  result.block_align = f.blockAlign;
  if (f.formatTag == kWaveFormatPcm) {
    result.kind = f.bitsPerSample == 8 ? mix::SampleKind::kUnsigned8 : mix::SampleKind::kSigned16BigEndian;
    return result;
  }
  result.kind = mix::SampleKind::kDecoded;
  codec::CompressedFormat& c = result.codec;
  c.tag = f.formatTag;
  c.channels = f.channels;
  c.rate = f.samplesPerSecond;
  c.bytes_per_second = f.bytesPerSecond;
  c.block_align = f.blockAlign;
  const uint8_t* extra = rex::GuestPtr<const uint8_t>(format + sizeof(Xa2WaveFormat));
  if (f.formatTag == kWaveFormatXma2) {
    c.options = Xma2Options(*rex::GuestPtr<Xa2Xma2Extension>(format + sizeof(Xa2WaveFormat)));
  } else if (f.extraSize != 0) {
    c.options.assign(extra, extra + f.extraSize);
  } else {
    c.options.assign(std::begin(kWmaDefaultOptions), std::end(kWmaDefaultOptions));
  }
  return result;
}

}  // namespace sdk::audio
