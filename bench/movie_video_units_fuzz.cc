// libFuzzer target for the video unit finder and the header decoding: a video
// elementary stream (a movie's, which mods can replace) written into a
// 4096-byte stream-buffer ring and walked unit by unit as the video side does:
// skip units discarded to the next boundary, header units decoded by the real
// decoder with the side's numbering, times and buffer layout, pictures stepped
// over, sequence ends consumed, more bytes written while a unit is incomplete. The input's first two bytes give the
// ring's start offset and the bytes written a step. The bytes after the ring are poisoned, so AddressSanitizer catches
// a read past its end; a length beyond the buffered data or a discard that makes no progress traps.
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "bench/guest_fuzz.h"
#include "media/buffer/memory_buffer.h"
#include "media/buffer/stream_buffer.h"
#include "media/movie/movie_handle.h"
#include "media/movie/movie_stream_data.h"
#include "media/movie/video/video_headers.h"
#include "media/movie/video/video_picture_times.h"
#include "media/movie/video/video_pictures.h"
#include "media/movie/video/video_records.h"
#include "media/movie/video/video_units.h"
#include "media/vdec/decode_entry.h"
#include "media/vdec/vdec_init.h"
#include "media/vdec/video_decoder.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"

namespace {

constexpr int32_t kRingSize = 4096;
constexpr uint32_t kGuard = 4096;
constexpr int32_t kChannel = 1;

struct Harness {
  Harness() {
    MediaSbufTableInit();
    MediaMemBufTableInit();
    MediaMovieBufferKindsInit();
    sbuf = MediaSbufCreate(ring, kRingSize, 0);
    MediaVdecInit(kMediaVdecSlotsPerDecoder, decoder_area);
  }
  rex::GuestThreadScope thread;
  uint32_t handle = sdk::crt::calloc(1, sizeof(MovieHandle));
  uint32_t side = sdk::crt::calloc(1, sizeof(MovieVideoSide));
  uint32_t ring = sdk::crt::calloc(1, kRingSize + kGuard);
  uint32_t view = sdk::crt::calloc(1, sizeof(MovieChunkView));
  uint32_t unit = sdk::crt::calloc(1, 16);
  uint32_t chunk = sdk::crt::calloc(1, 8);
  uint32_t decoder_area = sdk::crt::calloc(1, MediaVdecWorkAreaBytes(kMediaVdecSlotsPerDecoder));
  uint32_t sbuf = 0;
};

// Writes up to `most` bytes of the input into the free side; the bytes written.
int32_t WriteInput(const Harness& harness, const uint8_t* data, int32_t most) {
  const auto& view = *rex::GuestPtr<MovieChunkView>(harness.view);
  MediaMovieSlotChunks0(harness.handle, kChannel, harness.view);
  const int32_t first = std::min<int32_t>(view.first_length, most);
  const int32_t second = std::min<int32_t>(view.second_length, most - first);
  std::memcpy(rex::GuestPtr<uint8_t>(view.first_address), data, static_cast<size_t>(first));
  if (second > 0) std::memcpy(rex::GuestPtr<uint8_t>(view.second_address), data + first, static_cast<size_t>(second));
  MediaMovieSlotMove0(harness.handle, kChannel, first + second);
  return first + second;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<Harness>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > (1u << 20)) return 0;
  const Harness& harness = *GuestFuzzHarness<Harness>();
  const int32_t start = (data[0] * 16 + (data[1] >> 4)) % kRingSize;
  const int32_t step = 1 + (data[1] & 0x0F) * 300;
  const uint8_t* stream = data + 2;
  const auto length = static_cast<int32_t>(size - 2);

  std::memset(rex::GuestPtr<uint8_t>(harness.handle), 0, sizeof(MovieHandle));
  std::memset(rex::GuestPtr<uint8_t>(harness.side), 0, sizeof(MovieVideoSide));
  auto& movie = *rex::GuestPtr<MovieHandle>(harness.handle);
  movie.handler_sets[kMovieVideoHandlerSet].owner_word = harness.side;
  auto& side = *rex::GuestPtr<MovieVideoSide>(harness.side);
  side.video_channel = kChannel;
  side.min_room = 64;
  movie.stream_slots[kChannel].open = 1;
  movie.stream_slots[kChannel].reader = harness.sbuf;
  movie.stream_slots[kChannel].area_size = kRingSize;
  for (const int32_t number : {2, 3, 4}) movie.params[number] = 1;
  movie.params[76] = -1;
  movie.params[77] = -1;
  side.accepted_classes = 204;
  side.decoder = MediaVdecCreate();
  MediaVdecSetParam(side.decoder, kMediaVdecParamMode, kMediaVdecModeDecode);
  MediaMovieVideoResetTimes(harness.handle);
  MediaSbufReset(harness.sbuf);
  MediaMovieSlotMove0(harness.handle, kChannel, start);
  MediaMovieSlotMove1(harness.handle, kChannel, start);

  ASAN_POISON_MEMORY_REGION(rex::GuestPtr<uint8_t>(harness.ring + kRingSize), kGuard);
  int32_t written = 0;
  const uint32_t out = harness.unit;
  for (int guard = 0; guard < 1000000; ++guard) {
    if (MediaMovieVideoFindUnit(harness.handle, out, out + 4, out + 8, out + 12) != 0) __builtin_trap();
    const int32_t unit_length = rex::Load<int32_t>(out);
    const int32_t unit_class = rex::Load<int32_t>(out + 4);
    const int32_t available = MediaMovieSlotAvailable(harness.handle, kChannel);
    if (unit_length > available) __builtin_trap();
    if (rex::Load<int32_t>(out + 8) != 0) {
      const int32_t count = MediaMovieVideoSkipToBoundary(harness.handle, kMovieVideoBoundaryMask);
      if (count <= 0 || count > available) __builtin_trap();
      continue;
    }
    if ((unit_class & 0x80) != 0) {
      MediaMovieVideoConsume(harness.handle, 4);
      continue;
    }
    if (unit_length > 4) {
      const uint64_t used = side.bytes_used;
      if ((unit_class & 0x4C) != 0) {
        MediaMovieVideoGetReadChunk(harness.handle, harness.chunk);
        MediaMovieVideoDecodeUnit(harness.handle, harness.chunk, harness.sbuf, unit_class, 0, harness.unit + 8);
      } else if ((unit_class & 0x02) != 0) {
        MediaMovieVideoSkipPicture(harness.handle, harness.sbuf);
      }
      // Whatever the decoder left, the walk goes on past the unit's start code.
      if (side.bytes_used == used) MediaMovieVideoConsume(harness.handle, 4);
      continue;
    }
    const int32_t more = WriteInput(harness, stream + written, std::min(step, length - written));
    written += more;
    if (more != 0) continue;
    if (written == length) break;
    // A unit larger than the ring: the ring is full; drop its start code and go on.
    MediaMovieVideoConsume(harness.handle, std::min(available, 4));
  }
  ASAN_UNPOISON_MEMORY_REGION(rex::GuestPtr<uint8_t>(harness.ring + kRingSize), kGuard);
  MediaVdecDestroy(side.decoder);
  const auto& sides = *rex::GuestPtr<MovieVideoSide>(harness.side);
  if (sides.bytes_junk > sides.bytes_used) __builtin_trap();
  return 0;
}
