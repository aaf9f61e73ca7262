// libFuzzer target for the movie header sector (a movie carries it, and
// movies come from archives that mods can replace). The input's first two
// bytes place the payload in a 4096-byte channel ring (so the sector may wrap),
// the rest is the sector as the stream carries it. Each input goes through
// the header packet's recognition into a handle's information record, and
// through every getter of a reader opened on it directly, for every stream id.
// The bytes after the ring and after the sector are poisoned, so
// AddressSanitizer catches a read past either.
// Run with `--write-seeds=DIR` (and -runs=0) to write sectors of both
// generations made by the tests' header writer.
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/guest_fuzz.h"
#include "media/buffer/media_chunk.h"
#include "media/movie/movie_handle.h"
#include "media/movie/movie_header.h"
#include "media/movie/movie_info.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/media/movie/movie_header_writer.h"

namespace {

constexpr uint32_t kRingSize = 4096;
constexpr uint32_t kGuard = 4096;
constexpr uint32_t kMaxSector = 2100;

using StreamGetter = uint32_t (*)(uint32_t, uint8_t, uint32_t);
using HeaderGetter = uint32_t (*)(uint32_t, uint32_t);

constexpr StreamGetter kStreamGetters[] = {
    MediaMovieHeaderHasStream,       MediaMovieHeaderGetExtFlag,     MediaMovieHeaderGetAudioCoding,
    MediaMovieHeaderGetAudioVariant, MediaMovieHeaderGetAudioValueA, MediaMovieHeaderGetAudioValueB,
    MediaMovieHeaderGetVideoCoding,  MediaMovieHeaderGetVideoValueA, MediaMovieHeaderGetFrameRate,
    MediaMovieHeaderGetExtValue1,    MediaMovieHeaderGetExtValue2,   MediaMovieHeaderGetExtFlagLow,
    MediaMovieHeaderGetExtFlagHigh,  MediaMovieHeaderGetExtValue3,   MediaMovieHeaderGetExtLevel1,
    MediaMovieHeaderGetExtLevel2,
};
constexpr HeaderGetter kHeaderGetters[] = {
    MediaMovieHeaderGetValueA,           MediaMovieHeaderGetValueB,        MediaMovieHeaderGetValueC,
    MediaMovieHeaderGetValueD,           MediaMovieHeaderGetSummaryCount0, MediaMovieHeaderGetAudioStreamCount,
    MediaMovieHeaderGetVideoStreamCount, MediaMovieHeaderGetSummaryCount3, MediaMovieHeaderGetSummaryWord0,
    MediaMovieHeaderGetSummaryWord1,     MediaMovieHeaderGetSummaryWord2,  MediaMovieHeaderGetSummaryWord3,
};

struct Harness {
  rex::GuestThreadScope thread;  // the readers' records live on a guest stack
  uint32_t handle = sdk::crt::calloc(1, sizeof(MovieHandle));
  uint32_t ring = sdk::crt::calloc(1, kRingSize + kGuard);
  uint32_t sector = sdk::crt::calloc(1, kMaxSector + kGuard);
  uint32_t area = sdk::crt::calloc(1, sizeof(MediaChunk));
  uint32_t words = sdk::crt::calloc(1, 32);

  void WriteSeeds(const std::string& folder) const {
    using qvr1::testing::MovieHeaderAudio;
    using qvr1::testing::MovieHeaderLayout;
    using qvr1::testing::MovieHeaderVideo;
    int number = 0;
    for (const int generation : {1, 2}) {
      for (const uint8_t minor : {0, 2, 7, 10}) {
        MovieHeaderLayout layout;
        layout.generation = generation;
        layout.version_bytes = {static_cast<uint8_t>(generation), minor, 1, 0};
        layout.version_text = generation == 1 ? "VER 1.10" : "VER 2.01";
        layout.counts = {1, 2, 1, 1};
        layout.indexed = minor >= 2;
        layout.audio = {MovieHeaderAudio{0xC0, 0x24, 2, 3, 0x12345}, MovieHeaderAudio{0xC3, 1, 0, 1, 7}};
        MovieHeaderVideo video;
        video.id = 0xE1;
        video.code = 0x42;
        video.width = 640;
        video.height = 480;
        video.rate_code = 4;
        video.rate_milli = 29970;
        video.ext_flag = 1;
        video.ext = {1, 2, 0x11, 3, 70, 5};
        layout.video = {video};
        layout.privates = {0xBD, 0xBF};
        const std::vector<uint8_t> sector = qvr1::testing::WriteMovieHeader(layout);
        std::ofstream out(folder + "/sector_" + std::to_string(number++), std::ios::binary);
        const uint8_t place[2] = {static_cast<uint8_t>(number * 37), 0x0F};
        out.write(reinterpret_cast<const char*>(place), sizeof(place));
        out.write(reinterpret_cast<const char*>(sector.data()), static_cast<std::streamsize>(sector.size()));
      }
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  return StartGuestFuzzingWithSeeds<Harness>(*argc, *argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size - 2 > kMaxSector) return 0;
  const Harness& harness = *GuestFuzzHarness<Harness>();
  const uint32_t payload_at = (data[0] | (data[1] << 8)) % kRingSize;
  const auto length = static_cast<uint32_t>(size - 2);
  const uint8_t* bytes = data + 2;

  // The sector in the ring, the payload 18 bytes into it.
  std::memset(rex::GuestPtr<uint8_t>(harness.ring), 0, kRingSize);
  const uint32_t start = (payload_at + kRingSize - 18) % kRingSize;
  for (uint32_t index = 0; index < std::min(length, kRingSize); ++index) {
    rex::Store<uint8_t>(harness.ring + (start + index) % kRingSize, bytes[index]);
  }
  auto* area = rex::GuestPtr<MediaChunk>(harness.area);
  area->data = harness.ring;
  area->length = static_cast<int32_t>(kRingSize);
  std::memset(rex::GuestPtr<uint8_t>(harness.handle), 0, sizeof(MovieHandle));
  ASAN_POISON_MEMORY_REGION(rex::GuestPtr<uint8_t>(harness.ring + kRingSize), kGuard);
  const int32_t payload_length = static_cast<int32_t>(length) - 18;
  for (const int32_t shift : {0, 2}) {
    MediaMovieHeaderPacket(harness.handle, kMoviePacketKindHeader, harness.ring + (payload_at + shift) % kRingSize,
                           payload_length - shift, harness.words, harness.area);
  }
  ASAN_UNPOISON_MEMORY_REGION(rex::GuestPtr<uint8_t>(harness.ring + kRingSize), kGuard);
  const auto& info = rex::GuestPtr<MovieHandle>(harness.handle)->info;
  if (info.header_size > static_cast<int32_t>(kMovieHeaderSectorSize)) __builtin_trap();

  // A reader directly on the sector, every getter for every id.
  std::memcpy(rex::GuestPtr<uint8_t>(harness.sector), bytes, length);
  ASAN_POISON_MEMORY_REGION(rex::GuestPtr<uint8_t>(harness.sector + length), kGuard);
  rex::GuestLocal<MediaMovieHeaderReader> reader;
  if (MediaMovieHeaderOpen(harness.sector, length, reader.address()) != 0 &&
      MediaMovieHeaderParse(reader.address(), harness.words) != 0) {
    for (const HeaderGetter getter : kHeaderGetters) getter(reader.address(), harness.words);
    MediaMovieHeaderGetContentVersion(reader.address(), harness.words, harness.words + 4);
    for (uint32_t id = 0; id < 256; ++id) {
      for (const StreamGetter getter : kStreamGetters)
        getter(reader.address(), static_cast<uint8_t>(id), harness.words);
      MediaMovieHeaderGetPictureSize(reader.address(), static_cast<uint8_t>(id), harness.words, harness.words + 4);
    }
  }
  MediaMovieHeaderClose(reader.address());
  ASAN_UNPOISON_MEMORY_REGION(rex::GuestPtr<uint8_t>(harness.sector + length), kGuard);
  return 0;
}
