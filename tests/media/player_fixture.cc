/*
 * Starts and stops the media library for the player tests and swaps a player's source voice
 * operations for ones that record. RecordOutput follows the player's binding to its voice and
 * source voice, then points that source voice at a table of its own. From then on, server passes
 * run by PlayToEnd push samples and ratios into the one Recorded() object, which recorded players
 * share until TearDown resets it.
 */
#include "tests/media/player_fixture.h"

#include "media/init/media_init.h"
#include "media/output/output_binding.h"
#include "media/output/output_voice.h"
#include "media/player/player_handle.h"
#include "media/server/media_server.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/audio/xa2_engine.h"
#include "sdk/audio/xa2_records.h"
#include "sdk/audio/xa2_voice_records.h"

using qvr1::testing::Recorded;

// The recorder's operations of a source voice.
uint32_t RecordedSubmit(uint32_t /*voice*/, uint32_t buffer, uint32_t /*wma*/) {
  const sdk::audio::Xa2Buffer& submitted = *rex::GuestPtr<sdk::audio::Xa2Buffer>(buffer);
  // An end-of-stream buffer is only counted, so its bytes never show up among the recorded
  // samples.
  if ((submitted.flags & sdk::audio::kEndOfStream) != 0) {
    ++Recorded().end_of_stream_buffers;
    return sdk::audio::kXa2Ok;
  }
  for (uint32_t at = 0; at + 2 <= submitted.audio_bytes; at += 2) {
    Recorded().frames.push_back(rex::Load<int16_t>(submitted.audio_data + at));
  }
  return sdk::audio::kXa2Ok;
}
// Reports nothing queued and all recorded frames as played: 2,048 stored values are 1,024 stereo
// frames.
void RecordedGetState(uint32_t /*voice*/, uint32_t state, uint32_t /*flags*/) {
  *rex::GuestPtr<sdk::audio::Xa2VoiceState>(state) = {0, 0, Recorded().frames.size() / 2};
}
uint32_t RecordedSetRatio(uint32_t /*voice*/, float ratio, uint32_t /*operation_set*/) {
  Recorded().ratios.push_back(ratio);
  return sdk::audio::kXa2Ok;
}
REX_FUNC(RecordedSubmit);
REX_FUNC(RecordedGetState);
REX_FUNC(RecordedSetRatio);
REX_GLOBAL(rex::OperationTable<sdk::audio::kSourceVoiceSlotCount>, gRecordedSourceTable);

namespace qvr1::testing {

RecordedOutput& Recorded() {
  static RecordedOutput recorded;
  return recorded;
}

void PlayerTest::TearDown() {
  // Shutdown comes before the blocks are freed, because players work inside that memory. The
  // engine is released even when StartUp stopped at a failed assertion and left started_ false.
  if (started_) ShutDown();
  if (engine_ != 0) rex::GuestVirtualCall<uint32_t>(engine_, sdk::audio::kEngineRelease);
  blocks_.clear();
  Recorded() = {};
  MediaLibraryTest::TearDown();
}

void PlayerTest::StartUp(bool with_engine, uint32_t mastering_channels) {
  uint32_t mastering = 0;
  if (with_engine) {
    engine_ = sdk::audio::Xa2Create(0, 0);
    ASSERT_NE(engine_, 0u);
    mastering = rex::GuestVirtualCall<uint32_t>(engine_, sdk::audio::kEngineCreateMasteringVoice, mastering_channels,
                                                0u, 0u, 0u, 0u);
    ASSERT_NE(mastering, 0u);
  }
  rex::Store<uint32_t>(config_ + 4, root_);
  MediaInit(config_);
  ASSERT_EQ(MediaServerInit(1, 0), 1);
  // Without an engine both arguments are 0.
  ASSERT_EQ(MediaAudioOutSetup(engine_, mastering), 0);
  MediaStreamInit();
  started_ = true;
}

void PlayerTest::ShutDown() {
  // Cleared first so that TearDown does not shut down again after a test that called this itself.
  started_ = false;
  MediaStreamFinish();
  EXPECT_EQ(MediaAudioOutTeardown(), 0);
  MediaServerFinish();
  MediaFinish();
}

int32_t PlayerTest::WorkAreaSize(int32_t channels, int32_t input_sectors) {
  // For 2 channels and 32 sectors this is 64 + 65,536 + 292 = 65,892 bytes plus two channel
  // blocks.
  return 64 + channels * static_cast<int32_t>(kMediaChannelBlockBytes) + input_sectors * 2048 + 292;
}

uint32_t PlayerTest::NewPlayer(int32_t channels, int32_t input_sectors) {
  const int32_t size = WorkAreaSize(channels, input_sectors);
  blocks_.push_back(std::make_unique<GuestBuffer>(static_cast<uint32_t>(size)));
  return MediaPlayerCreate(channels, *blocks_.back(), size);
}

uint32_t PlayerTest::GuestCopy(const std::string& bytes) {
  blocks_.push_back(std::make_unique<GuestBuffer>(static_cast<uint32_t>(bytes.size())));
  const uint32_t copy = *blocks_.back();
  for (size_t i = 0; i < bytes.size(); ++i) rex::Store<uint8_t>(copy + static_cast<uint32_t>(i), bytes[i]);
  return copy;
}

void PlayerTest::RecordOutput(uint32_t player) {
  const uint32_t binding = media::PlayerAt(player).binding;
  const uint32_t voice = rex::GuestPtr<MediaOutputBinding>(binding)->voice;
  const uint32_t source = rex::GuestPtr<MediaOutputVoice>(voice)->source_voice;
  // A failed assertion leaves only this function, with the voice's table unchanged.
  ASSERT_NE(source, 0u) << "the voice plays through the engine";
  const auto* real = rex::GuestPtr<rex::OperationTable<sdk::audio::kSourceVoiceSlotCount>>(rex::Load<uint32_t>(source));
  // The real slots are copied before three are replaced, so the voice's other operations still
  // reach the engine.
  for (size_t slot = 0; slot < sdk::audio::kSourceVoiceSlotCount; ++slot) {
    gRecordedSourceTable->slots[slot] = real->slots[slot];
  }
  rex::WriteOperationSlots(gRecordedSourceTable->slots,
                           {rex::Operation<&RecordedSubmit>(sdk::audio::kSourceSubmitBuffer),
                            rex::Operation<&RecordedGetState>(sdk::audio::kSourceGetState),
                            rex::Operation<&RecordedSetRatio>(sdk::audio::kSourceSetFrequencyRatio)});
  // The source voice's first word is the address of its operation table, so this store redirects
  // this voice and no other.
  rex::Store<uint32_t>(source, gRecordedSourceTable.address());
}

bool PlayerTest::HasSourceVoice(uint32_t player) {
  const uint32_t binding = media::PlayerAt(player).binding;
  // Each link is checked before it is followed, so this can be asked at a point where RecordOutput
  // would fail.
  if (binding == 0) return false;
  const uint32_t voice = rex::GuestPtr<MediaOutputBinding>(binding)->voice;
  return voice != 0 && rex::GuestPtr<MediaOutputVoice>(voice)->source_voice != 0;
}

std::vector<uint32_t> PlayerTest::PlayToEnd(uint32_t player) {
  // Starts with the status before the first pass, then adds one only when it differs from the last
  // seen: 1, 1, 2, 2, 3 gives 1, 2, 3. An error also ends the run, so callers check the last
  // entry.
  std::vector<uint32_t> statuses{MediaPlayerGetStatus(player)};
  DriveUntil([] { MediaServerExec(); },
             [&] {
               const uint32_t status = MediaPlayerGetStatus(player);
               if (status != statuses.back()) statuses.push_back(status);
               return status == kMediaPlayerPlayEnd || status == kMediaPlayerError;
             });
  return statuses;
}

}  // namespace qvr1::testing
