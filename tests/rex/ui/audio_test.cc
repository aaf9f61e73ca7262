/*
 * Checks that the SDL audio system opens an output, takes float samples and picks its device by
 * the name in the audio_output_device setting. The setting is shared by the process and read when
 * the system is created, so tests set it before Create and the fixture clears it. An empty device
 * name stands for the default output.
 */
#include "rex/audio/sdl_audio_system.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "rex/cvar/cvar.h"

namespace rex::audio {
namespace {

class AudioTest : public ::testing::Test {
 protected:
  void TearDown() override { cvar::SetFlagByName("audio_output_device", ""); }
};

TEST_F(AudioTest, OutputOpensAndTakesFramesEvenWithoutASoundDevice) {
  std::unique_ptr<AudioSystem> audio = sdl::SDLAudioSystem::Create(nullptr);
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->device_name(), "");
  // One second of interleaved samples at a constant level, enough that some should still be queued
  // when the count is read.
  std::vector<float> second(AudioSystem::kSampleRate * AudioSystem::kChannels, 0.25f);
  EXPECT_TRUE(audio->SubmitFrames(second));
  EXPECT_GT(audio->QueuedFrames(), 0u);
}

TEST_F(AudioTest, UnknownNamedDeviceFallsBackToTheDefault) {
  ASSERT_TRUE(cvar::SetFlagByName("audio_output_device", "No Such Device 42"));
  std::unique_ptr<AudioSystem> audio = sdl::SDLAudioSystem::Create(nullptr);
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->device_name(), "");
}

TEST_F(AudioTest, EnumeratedDeviceCanBeChosenByName) {
  std::vector<std::string> devices = EnumerateOutputDevices();
  if (devices.empty()) GTEST_SKIP() << "this machine's audio driver lists no devices";
  ASSERT_TRUE(cvar::SetFlagByName("audio_output_device", devices.front()));
  std::unique_ptr<AudioSystem> audio = sdl::SDLAudioSystem::Create(nullptr);
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->device_name(), devices.front());
}

}  // namespace
}  // namespace rex::audio
