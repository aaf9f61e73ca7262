// The audio engine's start and stop with the loader, and the mono effect's
// switch on the mastering voice.
#include "game/services/audio/audio_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/render/resources/loader_records.h"
#include "game/services/audio/mono_effect.h"
#include "game/services/audio/mono_effect_registration.h"
#include "game/services/loader/loader_services.h"
#include "media/output/sound_output.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/audio/xa2_engine.h"
#include "sdk/crt/heap.h"
#include "tests/game/framework/system_heap_fixture.h"
#include "tests/sdk/guest_text.h"

namespace {

using namespace sdk::audio;
using qvr1::testing::GuestBuffer;

// What the fake mastering voice was asked, in order.
std::vector<std::string> g_voice_calls;
// FakeVoiceDetails reports this number as the voice's channel count. SetUp puts it back to 2, so
// the 6 set by one test does not reach the next.
uint32_t g_voice_channels = 2;

}  // namespace

void FakeVoiceDetails(uint32_t /*voice*/, uint32_t details) {
  g_voice_calls.push_back("details");
  *rex::GuestPtr<Xa2VoiceDetails>(details) = {0, g_voice_channels, 48000};
}
// The chain's guest address goes into the log in decimal, so a test can check that the voice
// received the very chain stored in gLoader->effect_chain.
uint32_t FakeVoiceSetEffectChain(uint32_t /*voice*/, uint32_t chain) {
  g_voice_calls.push_back("chain " + std::to_string(chain));
  return kXa2Ok;
}
uint32_t FakeVoiceEnableEffect(uint32_t /*voice*/, uint32_t index, uint32_t operation_set) {
  g_voice_calls.push_back("enable " + std::to_string(index) + " " + std::to_string(operation_set));
  return kXa2Ok;
}
uint32_t FakeVoiceDisableEffect(uint32_t /*voice*/, uint32_t index, uint32_t operation_set) {
  g_voice_calls.push_back("disable " + std::to_string(index) + " " + std::to_string(operation_set));
  return kXa2Ok;
}

REX_FUNC(FakeVoiceDetails);
REX_FUNC(FakeVoiceSetEffectChain);
REX_FUNC(FakeVoiceEnableEffect);
REX_FUNC(FakeVoiceDisableEffect);

namespace {

// Stands a small guest object in for the mastering voice. Its first word points to an operation
// table whose four slots lead to the fakes, so a call made through the table ends up in
// g_voice_calls.
class SoundMasterEffectTest : public qvr1::testing::SystemHeapTest {
 protected:
  void SetUp() override {
    SystemHeapTest::SetUp();
    MonoEffectRegistrationInit();
    // The log and the channel count are globals that outlive a fixture, so each test has to start
    // from known values.
    g_voice_calls.clear();
    g_voice_channels = 2;
    const rex::OperationSlots operations = {
        rex::Operation<&FakeVoiceDetails>(kVoiceGetDetails),
        rex::Operation<&FakeVoiceSetEffectChain>(kVoiceSetEffectChain),
        rex::Operation<&FakeVoiceEnableEffect>(kVoiceEnableEffect),
        rex::Operation<&FakeVoiceDisableEffect>(kVoiceDisableEffect),
    };
    rex::WriteOperationSlots(rex::GuestPtr<rex::OperationTable<kVoiceSlotCount>>(table_)->slots, operations);
    rex::Store<uint32_t>(voice_, table_.address());
    // The voice is put straight into the loader's record; LoaderInit does not run in these tests.
    gLoader->mastering_voice = voice_.address();
  }

  GuestBuffer table_{sizeof(rex::OperationTable<kVoiceSlotCount>)}, voice_{16};
};

TEST_F(SoundMasterEffectTest, OffBeforeAnyOnCreatesAndCallsNothing) {
  // Counted after SetUp, so the comparison at the end sees just the blocks that the call under
  // test adds.
  const uint32_t blocks = SystemHeapBlocks();
  SoundMasterEffectEnable(0);
  EXPECT_TRUE(g_voice_calls.empty());
  EXPECT_EQ(gLoader->mono_effect, 0u);
  EXPECT_EQ(gLoader->effect_descriptor, 0u);
  EXPECT_EQ(gLoader->effect_chain, 0u);
  EXPECT_EQ(SystemHeapBlocks(), blocks);
}

// Traces on, on, off: the first call asks for the details and sets the chain, and both on calls
// enable effect 0. The last call disables it but leaves the effect, its descriptor and its chain
// allocated.
TEST_F(SoundMasterEffectTest, OnTwiceInstallsOneEffectAndEnablesItTwice) {
  const uint32_t blocks = SystemHeapBlocks();
  SoundMasterEffectEnable(1);
  const uint32_t effect = gLoader->mono_effect;
  SoundMasterEffectEnable(1);
  SoundMasterEffectEnable(0);
  // The chain's address is known only once the first on call has made it, so the expected text is
  // built afterwards.
  const std::string chain = "chain " + std::to_string(gLoader->effect_chain);
  EXPECT_EQ(g_voice_calls, (std::vector<std::string>{"details", chain, "enable 0 0", "enable 0 0", "disable 0 0"}));
  EXPECT_EQ(gLoader->mono_effect, effect);
  EXPECT_EQ(SystemHeapBlocks(), blocks + 3);  // effect, descriptor, chain
  const auto& record = *rex::GuestPtr<Xa2EffectChain>(gLoader->effect_chain);
  EXPECT_EQ(record.count, 1u);
  EXPECT_EQ(record.descriptors, gLoader->effect_descriptor);
  const auto& descriptor = *rex::GuestPtr<Xa2EffectDescriptor>(gLoader->effect_descriptor);
  EXPECT_EQ(descriptor.effect, effect);
  EXPECT_EQ(descriptor.initial_state, 1u);
  EXPECT_EQ(descriptor.output_channels, 2u);
  // One reference is left after three switches, so repeated switching must not pile up references.
  EXPECT_EQ(rex::GuestPtr<MonoEffect>(effect)->base.references, 1u);
}

TEST_F(SoundMasterEffectTest, TheEffectKeepsTheVoicesChannelCount) {
  // Differs from the fixture's usual 2, so a descriptor with a fixed channel count would fail
  // here.
  g_voice_channels = 6;
  SoundMasterEffectEnable(1);
  EXPECT_EQ(rex::GuestPtr<Xa2EffectDescriptor>(gLoader->effect_descriptor)->output_channels, 6u);
}

// Has no fake voice: LoaderInit creates the engine and the mastering voice, and the effect is
// installed on that voice.
class LoaderAudioTest : public qvr1::testing::SystemHeapTest {
 protected:
  GuestBuffer config_{8}, root_{""}, limits_{4};
};

TEST_F(LoaderAudioTest, LoaderStartsTheEngineAndItsShutdownReleasesEverything) {
  MonoEffectRegistrationInit();
  rex::Store<int32_t>(limits_, 16);
  // Both baselines are taken after the effect's registration and before LoaderInit. Whatever
  // registration allocates is therefore left out, and the loader has to give back everything it
  // took from either heap.
  const uint32_t crt_bytes = sdk::crt::CrtHeap().bytes_in_use();
  const uint32_t blocks = SystemHeapBlocks();

  LoaderInit(0, config_, 1, root_, 4, 4, 1, limits_);
  const uint32_t engine = gLoader->engine, voice = gLoader->mastering_voice;
  // These two stop the test on zero, because the engine's address is read as a record just below.
  ASSERT_NE(engine, 0u);
  ASSERT_NE(voice, 0u);
  EXPECT_EQ(rex::GuestPtr<Xa2EngineRecord>(engine)->mastering_voice, voice);
  EXPECT_EQ(gMediaSoundOut->engine, engine);
  EXPECT_EQ(gMediaSoundOut->output_voice, voice);
  // Starting the loader does not make the effect; the first on call does.
  EXPECT_EQ(gLoader->mono_effect, 0u);
  SoundMasterEffectEnable(1);
  ASSERT_NE(gLoader->mono_effect, 0u);
  EXPECT_EQ(rex::GuestPtr<MonoEffect>(gLoader->mono_effect)->base.locked, 1u);

  LoaderShutdown();
  // Get() turns the stored words into plain uint32_t values, which gives the list one element
  // type. The sound output's copies are checked too, since they would otherwise still name a
  // released engine and voice.
  for (uint32_t word : {gLoader->engine.Get(), gLoader->mastering_voice.Get(), gLoader->mono_effect.Get(),
                        gLoader->effect_descriptor.Get(), gLoader->effect_chain.Get(), gMediaSoundOut->engine.Get(),
                        gMediaSoundOut->output_voice.Get()}) {
    EXPECT_EQ(word, 0u);
  }
  EXPECT_EQ(SystemHeapBlocks(), blocks);
  EXPECT_EQ(sdk::crt::CrtHeap().bytes_in_use(), crt_bytes);
}

}  // namespace
