// libFuzzer target for the movie's system streams (movies come from archives
// that mods can replace): the header analysis and its packet dispatch over a
// movie object of their own. The input's first byte sets parameters (end
// codes that go on, skipping the tail, holding audio for video, the late
// stream switch and stream 1 asked for), the second how many bytes a pass
// feeds into the input slot's ring (1 to 255, or as much as fits), the rest
// is the stream. Passes feed, analyse and drain the video and audio slots
// until the analysis ends or stops moving. The bytes after each ring (and
// after the input ring's mirror) are poisoned, so AddressSanitizer catches a
// read or write past them; the drained bytes and stamps are checked against
// what went in.
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "bench/guest_fuzz.h"
#include "media/buffer/buffer_calls.h"
#include "media/buffer/memory_buffer.h"
#include "media/buffer/stream_buffer.h"
#include "media/movie/movie_analysis.h"
#include "media/movie/movie_error.h"
#include "media/movie/movie_object.h"
#include "media/movie/movie_slots.h"
#include "media/movie/movie_stream_data.h"
#include "media/movie/stream_stamps.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"

namespace {

constexpr uint32_t kMaxInput = 1 << 18;
constexpr uint32_t kGuard = 4096;
constexpr int32_t kInputRing = 16 * 1024;
constexpr int32_t kInputMirror = 72 * 1024;
constexpr int32_t kOutputRing = 8 * 1024;
constexpr int32_t kStamps = 64;
constexpr int32_t kIdlePasses = 4;

struct Harness {
  Harness() {
    MediaSbufTableInit();
    MediaMemBufTableInit();
    MediaMovieBufferKindsInit();
    MediaMovieLocksCreate();
    MediaMovieAnalysisInit();
  }
  rex::GuestThreadScope thread;  // the layer's records live on a guest stack
  uint32_t object = (sdk::crt::calloc(1, kMovieObjectSize + 8) + 7) & ~7u;
  uint32_t input = sdk::crt::calloc(1, kMaxInput);
  uint32_t rings[3] = {sdk::crt::calloc(1, kInputRing + kInputMirror + kGuard),
                       sdk::crt::calloc(1, kOutputRing + kGuard), sdk::crt::calloc(1, kOutputRing + kGuard)};
  uint32_t stamps = sdk::crt::calloc(kStamps, sizeof(MediaStampEntry));
};

void OpenSlot(MovieHandle& movie, int32_t slot, uint32_t ring, int32_t size, int32_t mirror) {
  MovieStreamSlot& record = movie.stream_slots[slot];
  record.reader = MediaSbufCreate(ring, size, mirror);
  record.open = 1;
  record.ring_reader = 1;
  record.area_base = ring;
  record.area_size = static_cast<uint32_t>(size);
  record.handler_set = 1;
}

// Takes what the slot holds; traps when it holds more than ever went in.
uint32_t Drain(uint32_t object, int32_t slot, uint32_t limit) {
  rex::GuestLocal<MovieChunkView> view;
  MediaMovieSlotChunks1(object, slot, view.address());
  const int32_t bytes = view->first_length + view->second_length;
  if (bytes < 0 || static_cast<uint32_t>(bytes) > limit) __builtin_trap();
  MediaMovieSlotMove1(object, slot, bytes);
  return static_cast<uint32_t>(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<Harness>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size - 2 > kMaxInput) return 0;
  const Harness& harness = *GuestFuzzHarness<Harness>();
  const uint8_t options = data[0];
  const uint32_t window = data[1];
  const auto length = static_cast<uint32_t>(size - 2);
  std::memcpy(rex::GuestPtr<uint8_t>(harness.input), data + 2, length);

  const uint32_t object = harness.object;
  std::memset(rex::GuestPtr<uint8_t>(object), 0, kMovieObjectSize);
  MovieHandle& movie = MovieAt(object);
  movie.state = 2;
  for (MovieHandlerSet& set : movie.handler_sets) {
    set.input_slot = kMovieNoSlot;
    set.default_slot = set.second_output = set.third_output = kMovieNoSlot;
  }
  MovieHandlerSet& analysis = movie.handler_sets[kMovieSetAnalysis];
  analysis.input_slot = 0;
  analysis.default_slot = 1;
  analysis.second_output = 2;
  analysis.third_output = 3;
  analysis.end_position = -1;
  OpenSlot(movie, 0, harness.rings[0], kInputRing, kInputMirror);
  OpenSlot(movie, 1, harness.rings[1], kOutputRing, 0);
  OpenSlot(movie, 2, harness.rings[2], kOutputRing, 0);
  movie.stream_slots[1].stamps.entries = harness.stamps;
  movie.stream_slots[1].stamps.capacity = kStamps;
  movie.stream_slots[3].handler_set = 8;
  const int32_t params[][2] = {{kMovieParamVideo, 1},
                               {kMovieParamAudio, 1},
                               {kMovieParamPrebuffer, 4096},
                               {kMovieParamVideoStream, -1},
                               {kMovieParamAudioStream, (options & 16) != 0 ? 1 : -1},
                               {kMovieParamByteBudget, (options & 32) != 0 ? 512 : -1},
                               {kMovieParamEndUnit, 2048},
                               {kMovieParamEndGoesOn, options & 1},
                               {kMovieParamSkipTail, (options >> 1) & 1},
                               {kMovieParamAudioAfterVideo, (options >> 2) & 1},
                               {kMovieParamSwitchTiming, (options >> 3) & 1}};
  for (const auto& [number, value] : params) movie.params[number] = value;
  MovieWordsOf(object).unit_size = (options & 64) != 0 ? 2048 : 0;
  if (MediaMovieAnalysisOpen(object) != 0) __builtin_trap();

  ASAN_POISON_MEMORY_REGION(rex::GuestPtr<uint8_t>(harness.rings[0] + kInputRing + kInputMirror), kGuard);
  for (int32_t k = 1; k <= 2; ++k) {
    ASAN_POISON_MEMORY_REGION(rex::GuestPtr<uint8_t>(harness.rings[k] + kOutputRing), kGuard);
  }
  uint32_t fed = 0;
  uint32_t drained = 0;
  int32_t idle = 0;
  rex::GuestLocal<MediaStampEntry> entry;
  while (MediaMovieGetHandlerWordB(object, kMovieSetAnalysis) != 1 && movie.state > 0 && idle < kIdlePasses) {
    rex::GuestLocal<MovieChunkView> free;
    MediaMovieSlotChunks0(object, 0, free.address());
    const uint32_t room = static_cast<uint32_t>(std::max(0, static_cast<int32_t>(free->first_length)));
    const uint32_t given = std::min({length - fed, room, window == 0 ? room : window});
    std::memcpy(rex::GuestPtr<uint8_t>(free->first_address), rex::GuestPtr<uint8_t>(harness.input + fed), given);
    MediaMovieSlotMove0(object, 0, static_cast<int32_t>(given));
    fed += given;
    if (fed == length) MediaMovieSetStreamAttrB(object, 0, 1);
    const uint64_t parsed = MovieWordsOf(object).analysis_counters[1];
    MediaMovieAnalysisServe(object);
    while (movie.stream_slots[1].stamps.count > 0) MediaStampRingGet(object, 1, 0, entry.address());
    if (movie.stream_slots[1].stamps.count < 0) __builtin_trap();
    drained += Drain(object, 1, fed) + Drain(object, 2, fed);
    if (drained > fed) __builtin_trap();
    idle = given == 0 && MovieWordsOf(object).analysis_counters[1] == parsed ? idle + 1 : 0;
  }
  for (int32_t k = 1; k <= 2; ++k) {
    ASAN_UNPOISON_MEMORY_REGION(rex::GuestPtr<uint8_t>(harness.rings[k] + kOutputRing), kGuard);
  }
  ASAN_UNPOISON_MEMORY_REGION(rex::GuestPtr<uint8_t>(harness.rings[0] + kInputRing + kInputMirror), kGuard);
  MediaMovieAnalysisClose(object);
  for (int32_t slot = 0; slot < 3; ++slot) media::BufferRelease(movie.stream_slots[slot].reader);
  return 0;
}
