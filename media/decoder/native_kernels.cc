/*
 * Rebuilds samples from four-bit codes by running a two-tap predictor over each channel.
 * MediaAudioDecodeMono and DecodePairs follow the same scheme: BlockContext supplies the
 * coefficients and each block's step, and a Predictor per channel carries the histories from block
 * to block in local variables. The plain and folded stereo forms are one template that differs in
 * how a pair is stored. Both channels draw on a single key stream, so blocks must be taken in
 * stream order, channel 0 before channel 1.
 */
#include "media/decoder/native_kernels.h"

#include <algorithm>

#include "media/constants.h"
#include "media/decoder/native_channel.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(MediaAudioLibrarySettings, gMediaAudioSettings);

namespace {

constexpr int32_t kBlockBytes = 18;
constexpr int32_t kCodeBytes = 16;
constexpr int32_t kBlockSamples = 32;
static_assert(kCodeBytes * 2 == kBlockSamples, "two codes per byte");

// One channel's predictor while a run of blocks is decoded.
struct Predictor {
  int32_t history1;
  int32_t history2;

  int32_t Next(int32_t code, int32_t step, int32_t c1, int32_t c2) {
    // A coefficient of 4096 is 1.0: code 3, step 100, c1 4096, c2 0 and a history1 of 50 give 300
    // + 50 = 350. The clamped value is what enters the history, so the narrowing to 16 bits in
    // StoreHistory loses nothing.
    const int32_t sample = std::clamp(code * step + ((c1 * history1 + c2 * history2) >> 12), -32768, 32767);
    history2 = history1;
    history1 = sample;
    return sample;
  }
};

// The key stream and the coefficients as one run of blocks uses them.
class BlockContext {
 public:
  BlockContext(uint32_t coefficients, uint32_t key)
      : coefficients_(*rex::GuestPtr<MediaAudioCoefficients>(coefficients)), key_(*rex::GuestPtr<MediaAudioKey>(key)) {}

  // The step of a block's scale word; the key stream advances and is stored.
  int32_t Step(uint16_t scale) {
    // The block uses the state from before the advance. With state 5, multiplier 3 and increment
    // 7, a scale of 100 gives (100 ^ 5) + 1 = 98, and the next block sees 5 * 3 + 7 = 22. The
    // added 1 keeps the step within 1 to 8192, never 0.
    const uint16_t state = key_.state;
    const int32_t step = ((scale ^ state) & 0x1FFF) + 1;
    const int32_t next = static_cast<int16_t>(state) * static_cast<int16_t>(static_cast<uint16_t>(key_.multiplier)) +
                         static_cast<uint16_t>(key_.increment);
    key_.state = static_cast<uint16_t>(next & 0x7FFF);
    return step;
  }

  int32_t c1() const { return coefficients_.coefficient1; }
  int32_t c2() const { return coefficients_.coefficient2; }

 private:
  const MediaAudioCoefficients& coefficients_;
  MediaAudioKey& key_;
};

uint16_t ScaleWord(const uint8_t* block) { return static_cast<uint16_t>(block[0] << 8 | block[1]); }
bool EndsStream(uint16_t scale) { return (scale & 0x8000) != 0; }

// Shifting the byte as a signed value keeps the code's sign: 0x9F gives -7.
int32_t HighCode(uint8_t byte) { return static_cast<int8_t>(byte) >> 4; }
int32_t LowCode(uint8_t byte) { return media::constants::kLowNibble[byte & 0x0F]; }

void StoreAdpcmSample(uint8_t* out, int32_t sample) {
  // Written byte by byte, so the order is big-endian on any host: 0x1234 becomes 0x12, 0x34.
  out[0] = static_cast<uint8_t>(sample >> 8);
  out[1] = static_cast<uint8_t>(sample);
}

Predictor LoadHistory(uint32_t history) {
  const auto* pair = rex::GuestPtr<MediaAudioHistory>(history);
  return {pair->history1, pair->history2};
}

void StoreHistory(uint32_t history, const Predictor& predictor) {
  auto* pair = rex::GuestPtr<MediaAudioHistory>(history);
  pair->history1 = static_cast<int16_t>(predictor.history1);
  pair->history2 = static_cast<int16_t>(predictor.history2);
}

// Stores a pair of samples: each to its own channel, or folded to both.
template <bool kFolded>
void StorePair(uint8_t* out0, uint8_t* out1, int32_t left, int32_t right) {
  if constexpr (kFolded) {
    // The scaled sum can exceed 16 bits: two samples of 32767 give 65534 * 7 / 10 = 45873, which
    // is clamped to 32767. The mix never enters the predictors, which have already taken the
    // unfolded samples.
    const int32_t mix = std::clamp((left + right) * 7 / 10, -32768, 32767);
    StoreAdpcmSample(out0, mix);
    StoreAdpcmSample(out1, mix);
  } else {
    StoreAdpcmSample(out0, left);
    StoreAdpcmSample(out1, right);
  }
}

template <bool kFolded>
int32_t DecodePairs(uint32_t input, int32_t count, uint32_t output0, uint32_t history0, uint32_t output1,
                    uint32_t history1, uint32_t coefficients, uint32_t key) {
  BlockContext context(coefficients, key);
  const int32_t c1 = context.c1();
  const int32_t c2 = context.c2();
  Predictor left = LoadHistory(history0);
  Predictor right = LoadHistory(history1);
  const int32_t pairs = count / 2;
  const uint8_t* in = rex::GuestPtr<const uint8_t>(input);
  uint8_t* out0 = rex::GuestPtr<uint8_t>(output0);
  uint8_t* out1 = rex::GuestPtr<uint8_t>(output1);
  for (int32_t pair = 0; pair < pairs; ++pair, in += 2 * kBlockBytes) {
    const uint16_t scale0 = ScaleWord(in);
    // The end bit is tested on the raw word and before Step, so a block that ends the stream does
    // not advance the key.
    if (EndsStream(scale0)) return 2 * pair;
    const int32_t step0 = context.Step(scale0);
    const uint16_t scale1 = ScaleWord(in + kBlockBytes);
    // Both scale words are tested before any code of the pair is decoded, so a pair cut off here
    // writes no samples. Channel 0's step has already advanced the key by then.
    if (EndsStream(scale1)) return 2 * pair;
    const int32_t step1 = context.Step(scale1);
    const uint8_t* codes0 = in + 2;
    const uint8_t* codes1 = in + kBlockBytes + 2;
    for (int32_t position = 0; position < kCodeBytes; ++position, out0 += 4, out1 += 4) {
      const uint8_t byte0 = codes0[position];
      const uint8_t byte1 = codes1[position];
      // The high codes must be finished before the low ones, since each sample feeds the next
      // prediction. Within one statement the two Next calls may run in either order, because left
      // and right are separate predictors.
      StorePair<kFolded>(out0, out1, left.Next(HighCode(byte0), step0, c1, c2),
                         right.Next(HighCode(byte1), step1, c1, c2));
      StorePair<kFolded>(out0 + 2, out1 + 2, left.Next(LowCode(byte0), step0, c1, c2),
                         right.Next(LowCode(byte1), step1, c1, c2));
    }
  }
  StoreHistory(history0, left);
  StoreHistory(history1, right);
  return count;
}

}  // namespace

int32_t MediaAudioDecodeMono(uint32_t input, int32_t count, uint32_t output, uint32_t history, uint32_t coefficients,
                             uint32_t key) {
  BlockContext context(coefficients, key);
  const int32_t c1 = context.c1();
  const int32_t c2 = context.c2();
  Predictor predictor = LoadHistory(history);
  const uint8_t* in = rex::GuestPtr<const uint8_t>(input);
  uint8_t* out = rex::GuestPtr<uint8_t>(output);
  for (int32_t block = 0; block < count; ++block, in += kBlockBytes) {
    const uint16_t scale = ScaleWord(in);
    // Returning here leaves the stored history as it was before the run, although the samples and
    // key steps of the earlier blocks are already in memory.
    if (EndsStream(scale)) return block;
    const int32_t step = context.Step(scale);
    // Each code byte yields two samples of two bytes, so the output moves by 4 and a block fills
    // 64 bytes.
    for (int32_t position = 0; position < kCodeBytes; ++position, out += 4) {
      const uint8_t byte = in[2 + position];
      StoreAdpcmSample(out, predictor.Next(HighCode(byte), step, c1, c2));
      StoreAdpcmSample(out + 2, predictor.Next(LowCode(byte), step, c1, c2));
    }
  }
  StoreHistory(history, predictor);
  return count;
}

int32_t MediaAudioDecodeStereo(uint32_t input, int32_t count, uint32_t output0, uint32_t history0, uint32_t output1,
                               uint32_t history1, uint32_t coefficients, uint32_t key) {
  return DecodePairs<false>(input, count, output0, history0, output1, history1, coefficients, key);
}

int32_t MediaAudioDecodeStereoDownmix(uint32_t input, int32_t count, uint32_t output0, uint32_t history0,
                                      uint32_t output1, uint32_t history1, uint32_t coefficients, uint32_t key) {
  return DecodePairs<true>(input, count, output0, history0, output1, history1, coefficients, key);
}

int32_t MediaAudioDecodeStereoSelect(uint32_t input, int32_t count, uint32_t output0, uint32_t history0,
                                     uint32_t output1, uint32_t history1, uint32_t coefficients, uint32_t key) {
  // Read on every call, so a changed setting applies from the next run. Both forms update
  // histories and key alike, so switching between runs does not disturb the prediction.
  if (gMediaAudioSettings->downmix != 0) {
    return MediaAudioDecodeStereoDownmix(input, count, output0, history0, output1, history1, coefficients, key);
  }
  return MediaAudioDecodeStereo(input, count, output0, history0, output1, history1, coefficients, key);
}

REX_FUNC(MediaAudioDecodeMono);
REX_FUNC(MediaAudioDecodeStereo);
REX_FUNC(MediaAudioDecodeStereoDownmix);
REX_FUNC(MediaAudioDecodeStereoSelect);
