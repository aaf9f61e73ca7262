// The audio engine stand-in: mastering voices, effect chains run by the
// processing thread into the audio output, and the effect base class.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "rex/cpu/guest_call.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/audio/mix/effect_chain.h"
#include "sdk/audio/xa2_effect_base.h"
#include "sdk/audio/xa2_engine.h"
#include "sdk/crt/allocation.h"
#include "tests/sdk/guest_text.h"
#include "tests/sdk/recording_audio_output.h"
#include "tests/support/guest/guest_test.h"

namespace {

using namespace sdk::audio;
using qvr1::testing::GuestBuffer;

// A quarter is exact in binary floating point, so the tests can compare samples with == after the
// trip through guest memory.
constexpr float kMarker = 0.25f;

// What the test effect saw; written by the engine's threads.
std::atomic<int> g_locks{0};
std::atomic<uint32_t> g_locked_channels{0}, g_locked_bits{0}, g_locked_rate{0}, g_locked_frames{0};
// Makes TestEffectLock refuse, to test a chain whose effect says no. SetUp clears it for each
// test.
std::atomic<bool> g_refuse_lock{false};

}  // namespace

uint32_t TestEffectRelease(uint32_t effect) { return Xa2EffectDropReference(effect); }
uint32_t TestEffectFrameCount(uint32_t /*effect*/, uint32_t frames) { return frames; }

// A refusal returns before anything is recorded, so g_locks counts only the calls passed on to the
// base class, which then checks the buffer counts itself. The format is read from the first input.
uint32_t TestEffectLock(uint32_t effect, uint32_t input_count, uint32_t input, uint32_t output_count, uint32_t output) {
  if (g_refuse_lock) return kXa2InvalidArgument;
  const Xa2WaveFormat& format = *rex::GuestPtr<Xa2WaveFormat>(rex::GuestPtr<Xa2LockParams>(input)->format);
  g_locked_channels = format.channels;
  g_locked_bits = format.bits_per_sample;
  g_locked_rate = format.samples_per_second;
  g_locked_frames = rex::GuestPtr<Xa2LockParams>(input)->max_frames;
  ++g_locks;
  return Xa2EffectBaseLockForProcess(effect, input_count, input, output_count, output);
}

// Enabled, it writes the marker into every sample of the block.
void TestEffectProcess(uint32_t /*effect*/, uint32_t /*input_count*/, uint32_t input, uint32_t /*output_count*/,
                       uint32_t /*output*/, uint32_t enabled) {
  // Disabled, the effect leaves the block as it came, which is silence when no source voice plays.
  if (enabled == 0) return;
  const Xa2ProcessParams& params = *rex::GuestPtr<Xa2ProcessParams>(input);
  auto* samples = rex::GuestPtr<rex::be<float>>(params.buffer);
  // The effect works in place, on the input buffer. The size is in samples: the valid frames times
  // the channels noted by TestEffectLock, so a lock must come first.
  std::fill_n(samples, params.valid_frames * g_locked_channels, kMarker);
}

REX_FUNC(TestEffectRelease);
REX_FUNC(TestEffectFrameCount);
REX_FUNC(TestEffectLock);
REX_FUNC(TestEffectProcess);

namespace {

// Builds one effect object in guest memory, with a table of operations that mixes the base class's
// functions with the test's own. The tests give it to engines through MakeChain and read its
// reference count and lock flag directly from the record.
class AudioEngine : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    g_locks = 0;
    g_refuse_lock = false;
    // With the four counts at 1 the base class accepts exactly one input and one output buffer.
    for (uint32_t i = 0; i < 4; ++i) rex::Store<uint32_t>(registration_ + kRegistrationBufferCounts + 4 * i, 1);
    const rex::OperationSlots operations = {
        rex::Operation<&Xa2EffectBaseAddReference>(kEffectAddReference),
        rex::Operation<&TestEffectRelease>(kEffectRelease),
        rex::Operation<&TestEffectFrameCount>(kEffectFrameCount),
        rex::Operation<&TestEffectLock>(kEffectLockForProcess),
        rex::Operation<&Xa2EffectBaseUnlockForProcess>(kEffectUnlockForProcess),
        rex::Operation<&TestEffectProcess>(kEffectProcess),
    };
    rex::WriteOperationSlots(rex::GuestPtr<rex::OperationTable<kEffectSlotCount>>(table_)->slots, operations);
    Xa2EffectBaseConstruct(effect_, registration_);
    // Set after construction, so the slots written above are the ones the effect ends up with.
    Base().table = table_.address();
  }

  // The fixture holds the reference that the effect is constructed with, so the count reads 1
  // whenever no chain holds the effect.
  Xa2EffectBase& Base() { return *rex::GuestPtr<Xa2EffectBase>(effect_); }

  // A chain of the test effect, enabled or not, for `channels` output channels.
  void MakeChain(uint32_t initial_state, uint32_t channels) {
    *rex::GuestPtr<Xa2EffectDescriptor>(descriptor_) = {effect_.address(), initial_state, channels};
    *rex::GuestPtr<Xa2EffectChain>(chain_) = {1, descriptor_.address()};
  }

  // A zero for channels or rate takes the output's own value. The result is the voice's address,
  // or 0 when it is refused.
  static uint32_t MasteringVoice(uint32_t engine, uint32_t channels = 0, uint32_t rate = 0, uint32_t device = 0) {
    return rex::GuestVirtualCall<uint32_t>(engine, kEngineCreateMasteringVoice, channels, rate, 0u, device, 0u);
  }

  GuestBuffer registration_{kRegistrationSize};
  GuestBuffer table_{sizeof(rex::OperationTable<kEffectSlotCount>)};
  GuestBuffer effect_{sizeof(Xa2EffectBase)};
  GuestBuffer descriptor_{sizeof(Xa2EffectDescriptor)}, chain_{sizeof(Xa2EffectChain)};
};

TEST_F(AudioEngine, MasteringVoiceTakesTheOutputsLayoutAndIsOnePerEngine) {
  const uint32_t engine = Xa2Create(0, 0x30);
  ASSERT_NE(engine, 0u);
  const uint32_t voice = MasteringVoice(engine);
  ASSERT_NE(voice, 0u);
  GuestBuffer details(sizeof(Xa2VoiceDetails));
  rex::GuestVirtualCall(voice, kVoiceGetDetails, details.address());
  EXPECT_EQ(rex::Load<uint32_t>(details + 4), 2u);
  EXPECT_EQ(rex::Load<uint32_t>(details + 8), 48000u);
  // A second mastering voice is refused while the first one exists.
  EXPECT_EQ(MasteringVoice(engine), 0u);
  rex::GuestVirtualCall(voice, kVoiceDestroy);
  // Release returns the references left, and 0 shows that the voice held none on the engine.
  EXPECT_EQ(rex::GuestVirtualCall<uint32_t>(engine, kEngineRelease), 0u);
}

TEST_F(AudioEngine, VoicesTheOutputCannotPlayAreRefused) {
  struct Case {
    uint32_t channels, rate, device;
  };
  const uint32_t engine = Xa2Create(0, 0);
  // Each case has one value the output cannot serve and leaves the others at 0, so a refusal can
  // only come from that value.
  for (const Case& c : {Case{7, 0, 0}, Case{0, 44100, 0}, Case{0, 0, 1}}) {
    EXPECT_EQ(MasteringVoice(engine, c.channels, c.rate, c.device), 0u)
        << c.channels << " " << c.rate << " " << c.device;
  }
  // A refused voice must not stay behind in the engine's record.
  EXPECT_EQ(rex::GuestPtr<Xa2EngineRecord>(engine)->mastering_voice, 0u);
  rex::GuestVirtualCall<uint32_t>(engine, kEngineRelease);
}

TEST_F(AudioEngine, ProcessingThreadRunsTheEnabledEffectOnSubmittedBlocks) {
  // Declared before the engine is made and released at the end of the test, so the engine's thread
  // has this output for as long as it runs.
  qvr1::testing::RecordingAudioOutput output;
  const uint32_t engine = Xa2Create(0, 0x30);
  const uint32_t voice = MasteringVoice(engine);
  // The effect starts disabled, so the marker can only appear once it is enabled below.
  MakeChain(0, 2);
  ASSERT_EQ(rex::GuestVirtualCall<uint32_t>(voice, kVoiceSetEffectChain, chain_.address()), kXa2Ok);
  EXPECT_EQ(g_locks, 1);
  EXPECT_EQ(g_locked_channels, 2u);
  EXPECT_EQ(g_locked_bits, 32u);
  EXPECT_EQ(g_locked_rate, 48000u);
  EXPECT_EQ(g_locked_frames, mix::kBlockFrames);
  // One reference is the fixture's and one the chain's.
  EXPECT_EQ(Base().references, 2u);
  // Blocks already queued when the effect is switched still hold the old value, so the test waits
  // for a block that is wholly the new one instead of checking the next.
  const auto all = [](float value) {
    return [value](const std::vector<float>& block) {
      return std::all_of(block.begin(), block.end(), [value](float sample) { return sample == value; });
    };
  };

  ASSERT_EQ(rex::GuestVirtualCall<uint32_t>(voice, kVoiceEnableEffect, 0u, 0u), kXa2Ok);
  EXPECT_TRUE(output.TakeUntil(all(kMarker)));
  ASSERT_EQ(rex::GuestVirtualCall<uint32_t>(voice, kVoiceDisableEffect, 0u, 0u), kXa2Ok);
  EXPECT_TRUE(output.TakeUntil(all(0.0f)));

  rex::GuestVirtualCall(voice, kVoiceDestroy);
  EXPECT_EQ(Base().references, 1u);
  EXPECT_EQ(Base().locked, 0u);
  // Switching the effect on and off did not lock it again.
  EXPECT_EQ(g_locks, 1);
  rex::GuestVirtualCall<uint32_t>(engine, kEngineRelease);
}

TEST_F(AudioEngine, RefusedChainsAndIndicesChangeNothing) {
  const uint32_t engine = Xa2Create(0, 0);
  const uint32_t voice = MasteringVoice(engine);
  MakeChain(1, 6);  // the voice has 2 channels
  EXPECT_EQ(rex::GuestVirtualCall<uint32_t>(voice, kVoiceSetEffectChain, chain_.address()), kXa2InvalidArgument);
  MakeChain(1, 2);
  // This chain fits the voice, so now the effect itself is what refuses.
  g_refuse_lock = true;
  EXPECT_EQ(rex::GuestVirtualCall<uint32_t>(voice, kVoiceSetEffectChain, chain_.address()), kXa2InvalidArgument);
  // Neither refused chain kept a reference to the effect.
  EXPECT_EQ(Base().references, 1u);
  // No chain was set, so even index 0 names no effect.
  EXPECT_EQ(rex::GuestVirtualCall<uint32_t>(voice, kVoiceEnableEffect, 0u, 0u), kXa2InvalidArgument);

  g_refuse_lock = false;
  ASSERT_EQ(rex::GuestVirtualCall<uint32_t>(voice, kVoiceSetEffectChain, chain_.address()), kXa2Ok);
  // The chain holds one effect, so index 1 is the first past its end.
  EXPECT_EQ(rex::GuestVirtualCall<uint32_t>(voice, kVoiceDisableEffect, 1u, 0u), kXa2InvalidArgument);
  // The engine's last release takes the voice it still has, and the voice its effects.
  EXPECT_EQ(rex::GuestVirtualCall<uint32_t>(engine, kEngineRelease), 0u);
  EXPECT_EQ(Base().references, 1u);
  EXPECT_EQ(Base().locked, 0u);
}

TEST_F(AudioEngine, EffectBaseLocksWithinTheRegisteredBufferCounts) {
  GuestBuffer params(sizeof(Xa2LockParams));
  // Each pair is off by one on one side only, too few or too many, and a refusal must leave the
  // effect unlocked.
  for (auto [in, out] : {std::pair{0u, 1u}, {2u, 1u}, {1u, 0u}, {1u, 2u}}) {
    EXPECT_EQ(Xa2EffectBaseLockForProcess(effect_, in, params, out, params), kXa2InvalidArgument) << in << " " << out;
    EXPECT_EQ(Base().locked, 0u);
  }
  EXPECT_EQ(Xa2EffectBaseLockForProcess(effect_, 1, params, 1, params), kXa2Ok);
  EXPECT_EQ(Base().locked, 1u);
  Xa2EffectBaseUnlockForProcess(effect_);
  EXPECT_EQ(Base().locked, 0u);
}

TEST_F(AudioEngine, EffectReferenceCountChangesAtomically) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([this] {
      // Each thread adds a reference before it drops one, so the count stays between 1 and 5 and
      // the effect is never let go. Across 80000 pairs, an update lost between threads would leave
      // a final count other than 1.
      for (int i = 0; i < 20000; ++i) {
        Xa2EffectBaseAddReference(effect_);
        Xa2EffectDropReference(effect_);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(Base().references, 1u);
}

}  // namespace
