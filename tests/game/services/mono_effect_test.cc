// The mono effect: its interface answers, its reference count, its lock and
// its processing, checked against sox's remix of the same frames.
#include "game/services/audio/mono_effect.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/services/audio/mono_effect_registration.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "sdk/audio/xa2_records.h"
#include "tests/game/framework/system_heap_fixture.h"
#include "tests/sdk/guest_text.h"
#include "tests/support/host/scoped_temp_dir.h"

namespace {

using namespace sdk::audio;
using qvr1::testing::GuestBuffer;

constexpr uint32_t kRate = 48000;

// A float WAV file (format 3, little-endian samples).
void WriteFloatWav(const std::filesystem::path& path, uint16_t channels, const std::vector<float>& samples) {
  std::string bytes;
  // Appends the low `size` bytes of the value, lowest byte first, whatever the host's byte order:
  // put(3, 2) gives 03 00.
  const auto put = [&bytes](uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>(value >> (8 * i)));
  };
  const uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 4);
  bytes += "RIFF";
  // The RIFF size counts what follows its own eight bytes: 4 for "WAVE", 24 for the format chunk,
  // 8 for the data chunk's header, and the samples.
  put(36 + data_bytes, 4);
  bytes += "WAVEfmt ";
  put(16, 4);
  put(kWaveFormatFloat, 2);
  put(channels, 2);
  put(kRate, 4);
  // The byte rate and then the bytes in a frame: for two channels 48000 * 2 * 4 = 384000, and 8.
  put(kRate * channels * 4u, 4);
  put(channels * 4u, 2);
  put(32, 2);
  bytes += "data";
  put(data_bytes, 4);
  for (float sample : samples) {
    uint32_t bits;
    // Copies the bit pattern of the float, where a cast would convert its value to an integer.
    std::memcpy(&bits, &sample, 4);
    put(bits, 4);
  }
  std::ofstream(path, std::ios::binary) << bytes;
}

// The samples of a float WAV file's data chunk.
std::vector<float> ReadFloatWav(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const auto word = [&bytes](size_t at) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
  };
  // Chunks start after the 12 bytes of the RIFF header. Each step passes a chunk's 8-byte header,
  // its data and the pad byte that follows an odd size, so chunks in front of the data are skipped
  // whatever they are.
  for (size_t at = 12; at + 8 <= bytes.size(); at += 8 + word(at + 4) + (word(at + 4) & 1)) {
    if (bytes.compare(at, 4, "data") != 0) continue;
    std::vector<float> samples(word(at + 4) / 4);
    std::memcpy(samples.data(), bytes.data() + at + 8, samples.size() * 4);
    return samples;
  }
  // gtest's fatal assertions cannot be used in a function that returns a value, so this failure is
  // non-fatal. The empty result then stops the caller at its size check.
  ADD_FAILURE() << "no data chunk in " << path;
  return {};
}

// Frames with distinct, loud enough and never clipping samples on every channel.
std::vector<float> TestFrames(uint32_t channels, uint32_t frames) {
  std::vector<float> samples(channels * frames);
  // The fixed start value gives the same frames on every run. The upper 24 bits of each state fit
  // a float exactly, and the samples lie from -0.5 up to but not including 0.5.
  uint32_t state = 12345;
  for (float& sample : samples) {
    state = state * 1103515245u + 12345u;
    sample = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) - 0.5f;
  }
  return samples;
}

class MonoEffectTest : public qvr1::testing::SystemHeapTest {
 protected:
  void SetUp() override {
    SystemHeapTest::SetUp();
    // Registration comes before creation. The new effect starts with one reference, which the test
    // holds.
    MonoEffectRegistrationInit();
    effect_ = MonoEffectCreate();
    ASSERT_NE(effect_, 0u);
  }

  uint32_t References() const { return rex::GuestPtr<MonoEffect>(effect_)->base.references; }

  uint32_t Lock(uint16_t format_tag, uint16_t channels, uint16_t bits) {
    GuestBuffer format(sizeof(Xa2WaveFormat)), params(sizeof(Xa2LockParams));
    *rex::GuestPtr<Xa2WaveFormat>(format) = {format_tag, channels, kRate, 0, 0, bits, 0};
    *rex::GuestPtr<Xa2LockParams>(params) = {format.address(), 512};
    // The same parameter block is passed for input and output, so a lock made here has one format
    // on both sides.
    return rex::GuestVirtualCall<uint32_t>(effect_, kEffectLockForProcess, 1u, params.address(), 1u, params.address());
  }

  // Locks for `channels` float channels and processes the frames in place.
  std::vector<float> Process(uint32_t channels, const std::vector<float>& samples) {
    EXPECT_EQ(Lock(kWaveFormatFloat, static_cast<uint16_t>(channels), 32), kXa2Ok);
    GuestBuffer buffer(static_cast<uint32_t>(samples.size() * 4));
    // Guest memory is big-endian. The element type swaps each float as it is copied in, and again
    // when the result is copied out.
    auto* guest = rex::GuestPtr<rex::be<float>>(buffer);
    std::copy(samples.begin(), samples.end(), guest);
    // Both records point at the same buffer, which makes the processing in place. The output
    // record starts with no flags and no frames, so the values checked after the call must have
    // been written by the effect.
    GuestBuffer input(sizeof(Xa2ProcessParams)), output(sizeof(Xa2ProcessParams));
    *rex::GuestPtr<Xa2ProcessParams>(input) = {buffer.address(), kBufferValid,
                                               static_cast<uint32_t>(samples.size() / channels)};
    *rex::GuestPtr<Xa2ProcessParams>(output) = {buffer.address(), 0, 0};
    rex::GuestVirtualCall(effect_, kEffectProcess, 1u, input.address(), 1u, output.address(), 1u);
    EXPECT_EQ(rex::GuestPtr<Xa2ProcessParams>(output)->flags, kBufferValid);
    EXPECT_EQ(rex::GuestPtr<Xa2ProcessParams>(output)->valid_frames, samples.size() / channels);
    return {guest, guest + samples.size()};
  }

  uint32_t effect_ = 0;
};

TEST_F(MonoEffectTest, AnswersItsTwoInterfacesOnly) {
  GuestBuffer id(16), result(4);
  for (const InterfaceId& known : kMonoEffectInterfaceIds) {
    std::copy(known.begin(), known.end(), rex::GuestPtr<uint8_t>(id));
    EXPECT_EQ(rex::GuestVirtualCall<uint32_t>(effect_, kEffectQueryInterface, id.address(), result.address()), kXa2Ok);
    EXPECT_EQ(rex::Load<uint32_t>(result), effect_);
  }
  // One reference from creation and one for each of the two answered queries.
  EXPECT_EQ(References(), 3u);
  // One changed bit makes the id unknown. The result word still holds the effect's address from
  // the last query, so the refusal has to clear it, and it must not add a reference.
  rex::GuestPtr<uint8_t>(id)[15] ^= 1;
  EXPECT_EQ(rex::GuestVirtualCall<uint32_t>(effect_, kEffectQueryInterface, id.address(), result.address()),
            kXa2NoInterface);
  EXPECT_EQ(rex::Load<uint32_t>(result), 0u);
  EXPECT_EQ(References(), 3u);
}

TEST_F(MonoEffectTest, ReleaseFreesTheEffectAtZero) {
  // Counted while the effect is alive, so its own block is included and the last release must
  // lower the count by one.
  const uint32_t blocks = SystemHeapBlocks();
  rex::GuestVirtualCall<uint32_t>(effect_, kEffectAddReference);
  EXPECT_EQ(rex::GuestVirtualCall<uint32_t>(effect_, kEffectRelease), 1u);
  EXPECT_EQ(SystemHeapBlocks(), blocks);
  EXPECT_EQ(rex::GuestVirtualCall<uint32_t>(effect_, kEffectRelease), 0u);
  EXPECT_EQ(SystemHeapBlocks(), blocks - 1);
}

TEST_F(MonoEffectTest, LockRefusesFramesItCannotMix) {
  struct Case {
    uint16_t tag, channels, bits;
  };
  // In turn: 16-bit PCM, 32-bit PCM, 64-bit floats, and float frames of one channel, which have no
  // second channel to mix.
  for (const Case& c : {Case{1, 2, 16}, Case{1, 2, 32}, Case{kWaveFormatFloat, 2, 64}, Case{kWaveFormatFloat, 1, 32}}) {
    EXPECT_EQ(Lock(c.tag, c.channels, c.bits), kXa2InvalidArgument) << c.tag << " " << c.channels << " " << c.bits;
    EXPECT_EQ(rex::GuestPtr<MonoEffect>(effect_)->base.locked, 0u);
  }
  // An accepted lock records the layout of the frames: 32 bits are stored as 4 bytes a sample.
  EXPECT_EQ(Lock(kWaveFormatFloat, 6, 32), kXa2Ok);
  EXPECT_EQ(rex::GuestPtr<MonoEffect>(effect_)->channels, 6);
  EXPECT_EQ(rex::GuestPtr<MonoEffect>(effect_)->bytes_per_sample, 4);
}

TEST_F(MonoEffectTest, DisabledProcessLeavesTheOutputUntouched) {
  ASSERT_EQ(Lock(kWaveFormatFloat, 2, 32), kXa2Ok);
  // 16 bytes hold two frames of two float channels.
  GuestBuffer buffer(16), input(sizeof(Xa2ProcessParams)), output(sizeof(Xa2ProcessParams));
  rex::Store<float>(buffer, 0.5f);
  *rex::GuestPtr<Xa2ProcessParams>(input) = {buffer.address(), kBufferValid, 2};
  *rex::GuestPtr<Xa2ProcessParams>(output) = {0xA5A5A5A5, 0xA5A5A5A5, 0xA5A5A5A5};
  // The last argument, 0 here and 1 in Process, turns the processing off. The output record is
  // filled with a marker, so a write to one of its fields would show.
  rex::GuestVirtualCall(effect_, kEffectProcess, 1u, input.address(), 1u, output.address(), 0u);
  const Xa2ProcessParams& out = *rex::GuestPtr<Xa2ProcessParams>(output);
  EXPECT_EQ(out.buffer, 0xA5A5A5A5u);
  EXPECT_EQ(out.flags, 0xA5A5A5A5u);
  EXPECT_EQ(out.valid_frames, 0xA5A5A5A5u);
  EXPECT_EQ(rex::Load<float>(buffer), 0.5f);
}

TEST_F(MonoEffectTest, MixesLikeSoxRemixForTwoAndSixChannels) {
  qvr1::testing::ScopedTempDir folder;
  // The text has six decimals, so the factor given to sox is off by at most 5e-7. Two samples of
  // at most 0.5 each keep the resulting error within the 1e-6 allowed below.
  const std::string m = std::to_string(kMonoMix);
  const std::string front = "1v" + m + ",2v" + m;
  struct Case {
    uint32_t channels;
    std::string remix;
  };
  // sox counts channels from 1, and each group after "remix" makes one output channel. Both front
  // outputs get the same scaled sum of channels 1 and 2, and with six channels the other four pass
  // unchanged.
  for (const Case& c : {Case{2, front + " " + front}, Case{6, front + " " + front + " 3 4 5 6"}}) {
    SCOPED_TRACE(c.channels);
    const std::vector<float> samples = TestFrames(c.channels, 64);
    const auto in = folder.path() / "in.wav", out = folder.path() / "out.wav";
    WriteFloatWav(in, static_cast<uint16_t>(c.channels), samples);
    // -D turns off dither, which would add noise to the expected samples. The output is forced to
    // 32-bit floats because ReadFloatWav takes the data as such.
    const std::string command =
        "sox -D -V1 '" + in.string() + "' -e floating-point -b 32 '" + out.string() + "' remix " + c.remix;
    // The test needs sox to be installed: it fails here, and is not skipped, when the command
    // cannot run.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::vector<float> expected = ReadFloatWav(out);
    const std::vector<float> mixed = Process(c.channels, samples);
    ASSERT_EQ(mixed.size(), expected.size());
    for (size_t i = 0; i < mixed.size(); ++i) EXPECT_NEAR(mixed[i], expected[i], 1e-6) << "sample " << i;
  }
}

}  // namespace
