/*
 * Replaces the video and audio handler sets with two guest-callable functions that empty their
 * input slots into host memory when the server serves them. A test installs them with
 * UseConsumers, then calls Open, then runs passes with AnalyseToEnd; the order matters because
 * tables reach movies opened afterwards. The consumers and Consumed share one array, which SetUp
 * clears so that a test starts with nothing drained.
 */
#include "tests/media/movie/movie_layer_fixture.h"

#include <gtest/gtest.h>

#include "media/movie/movie_layer.h"
#include "media/movie/movie_slots.h"
#include "media/movie/movie_stream_data.h"
#include "media/movie/stream_stamps.h"
#include "media/server/media_server.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

qvr1::testing::ConsumedSlot g_consumed[3];

// Takes everything readable in the set's input slot, and the stamps queued for it.
void Drain(uint32_t movie, int32_t set) {
  const int32_t slot = MovieSetOf(movie, set).input_slot;
  qvr1::testing::ConsumedSlot& out = g_consumed[slot];
  rex::GuestLocal<MediaStampEntry> entry;
  // The loop ends because a get takes its entry off the ring, which lowers the count read here.
  while (MovieAt(movie).stream_slots[slot].stamps.count > 0) {
    MediaStampRingGet(movie, slot, 0, entry.address());
    out.stamps.push_back(entry->stamp);
  }
  rex::GuestLocal<MovieChunkView> view;
  MediaMovieSlotChunks1(movie, slot, view.address());
  const auto copy = [&](uint32_t address, int32_t length) {
    if (length > 0) out.bytes.append(rex::GuestPtr<char>(address), static_cast<size_t>(length));
  };
  // First piece before second keeps the stream's byte order when the data wraps round the ring's
  // end.
  copy(view->first_address, view->first_length);
  copy(view->second_address, view->second_length);
  // The bytes are given back after the copies, since the view's addresses point into the ring's
  // own memory.
  MediaMovieSlotMove1(movie, slot, view->first_length + view->second_length);
}

uint32_t ConsumeVideo(uint32_t movie) {
  Drain(movie, kMovieSetVideo);
  return 0;
}
uint32_t ConsumeAudio(uint32_t movie) {
  Drain(movie, kMovieSetAudioOut);
  return 0;
}

}  // namespace

REX_FUNC(ConsumeVideo);
REX_FUNC(ConsumeAudio);

namespace qvr1::testing {

ConsumedSlot& Consumed(int32_t slot) { return g_consumed[slot]; }

void MovieLayerTest::SetUp() {
  PlayerTest::SetUp();
  StartUp(with_engine_);
  for (auto& consumed : g_consumed) consumed = {};
  ASSERT_EQ(MediaMovieLayerStart(), 0u);
}

void MovieLayerTest::TearDown() {
  MediaMovieLayerStop();
  PlayerTest::TearDown();
}

void MovieLayerTest::UseConsumers(bool video, bool audio) {
  const uint32_t functions[2] = {rex::GuestAddressOfFunction<&ConsumeVideo>(),
                                 rex::GuestAddressOfFunction<&ConsumeAudio>()};
  const bool wanted[2] = {video, audio};
  const int32_t sets[2] = {kMovieSetVideo, kMovieSetAudioOut};
  for (int32_t i = 0; i < 2; ++i) {
    // Two tables of 13 four-byte entries lie back to back, so the audio table starts at byte 52.
    const uint32_t table = tables_ + 13 * 4 * static_cast<uint32_t>(i);
    rex::Store<uint32_t>(table + 4 * kMovieHandlerServe, functions[i]);
    if (wanted[i]) MediaMovieLayerSetTable(sets[i], table);
  }
}

uint32_t MovieLayerTest::Open(const std::string& stream) {
  stream_ = std::make_unique<GuestBuffer>(stream.size() + 1);
  std::copy(stream.begin(), stream.end(), rex::GuestPtr<char>(stream_->address()));
  area_ = std::make_unique<GuestBuffer>(kMovieLayerAreaSize + 16);
  // Rounds up to a multiple of 16, so 0x1004 becomes 0x1010; the 16 spare bytes cover the shift.
  const uint32_t area = (area_->address() + 15) & ~15u;
  handle_ = MediaMovieLayerOpen(area, kMovieLayerAreaSize, stream_->address(), static_cast<int32_t>(stream.size()));
  object_ = MediaMovieObjectOf(handle_);
  return handle_;
}

void MovieLayerTest::AnalyseToEnd() {
  // A failed movie has a negative state and ends the wait too, so a refused stream does not run
  // on.
  DriveUntil([] { MediaServerExec(); },
             [&] { return MediaMovieGetHandlerWordB(object_, kMovieSetAnalysis) == 1 || MovieAt(object_).state < 0; });
  MediaServerExec();  // the consumers take what the last pass wrote
}

}  // namespace qvr1::testing
