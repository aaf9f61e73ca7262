// Loading a set of 200 small and 5 large archive entries through the resource
// loader against reading the same bytes with plain file reads, in one run,
// printed as a time ratio together with the frames the loader needed.
//
// The archive is written to a temporary folder at start and removed at the
// end. The loader runs as the game starts it (media library, system heap,
// game pool, compressed mode on); every entry is one request, the loader
// allocating its buffer. A frame is one media-server pass and one loader
// service. "Paced" runs one frame per 1/60-second tick, as the frame loop
// does: its time is what a player waits. "Unpaced" runs frames back to back:
// its time per frame is the loader's own cost. "Direct" opens the archive and
// reads every entry at its offset with pread.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/times_reporter.h"
#include "game/core/memory/mem_heap.h"
#include "game/framework/system_work_block.h"
#include "game/render/resources/pool.h"
#include "game/render/work/system_work.h"
#include "game/services/loader/loader.h"
#include "game/services/loader/loader_archives.h"
#include "game/services/loader/loader_services.h"
#include "media/server/media_server.h"
#include "rex/cpu/guest_stack.h"
#include "rex/filesystem/virtual_file_system.h"
#include "rex/guest_runtime.h"
#include "rex/memory/guest_access.h"
#include "sdk/sys/files.h"
#include "sdk/sys/memory.h"
#include "tests/sdk/guest_text.h"
#include "tests/support/game_data/game_data_fixture.h"
#include "tests/support/guest/host_folder_mount.h"
#include "tests/support/host/scoped_temp_dir.h"

namespace {

using qvr1::testing::GuestBuffer;

constexpr int kSmallEntries = 200;
constexpr int kLargeEntries = 5;
constexpr int kEntries = kSmallEntries + kLargeEntries;
constexpr uint32_t kLargeBytes = 3u << 20;  // six loader chunks
constexpr uint32_t kHeapBytes = 96u << 20;
constexpr uint32_t kPoolBytes = 64u << 20;
constexpr uint32_t kAfsTableOffset = 8;
constexpr char kArchiveName[] = "bench.afs";

[[noreturn]] void Die(const std::string& why) {
  std::fprintf(stderr, "loader bench: %s\n", why.c_str());
  std::exit(1);
}

// Small entries of 300 bytes to about 16 KB (most not a whole number of
// sectors), then the large ones of one byte more than three megabytes.
std::vector<std::vector<uint8_t>> MakeEntries() {
  std::vector<std::vector<uint8_t>> entries;
  for (int i = 0; i < kEntries; ++i) {
    const size_t size = i < kSmallEntries ? 300 + static_cast<size_t>(i) * 7919 % 16000 : kLargeBytes + 1;
    std::vector<uint8_t> bytes(size);
    for (size_t at = 0; at < size; ++at) bytes[at] = static_cast<uint8_t>(at * 13 + static_cast<size_t>(i));
    entries.push_back(std::move(bytes));
  }
  return entries;
}

struct EntryPlace {
  off_t offset;
  size_t size;
};

// The entries' places as the archive's table gives them (little-endian offset and size pairs).
std::vector<EntryPlace> ReadTable(int file) {
  std::vector<uint8_t> table(kAfsTableOffset + 8 * kEntries);
  if (pread(file, table.data(), table.size(), 0) != static_cast<ssize_t>(table.size())) Die("cannot read the table");
  auto word = [&](size_t at) {
    return uint32_t{table[at]} | uint32_t{table[at + 1]} << 8 | uint32_t{table[at + 2]} << 16 |
           uint32_t{table[at + 3]} << 24;
  };
  std::vector<EntryPlace> places;
  for (size_t i = 0; i < kEntries; ++i) {
    places.push_back({static_cast<off_t>(word(kAfsTableOffset + 8 * i)), word(kAfsTableOffset + 8 * i + 4)});
  }
  return places;
}

// The resource loader over a media library rooted at the folder, with the
// system heap and the game pool it allocates from.
class LoaderSystem {
 public:
  explicit LoaderSystem(const std::filesystem::path& folder) {
    if (!qvr1::testing::AttachHostFolder(vfs_, folder, false)) Die("cannot mount " + folder.string());
    *gSystemWork = work_;  // the pool looks up the blocks it frees in the system work block's lists
    heap_ = sdk::sys::SysVirtualAlloc(0, kHeapBytes, 0, 0);
    if (heap_ == 0) Die("no guest memory for the system heap");
    MemHeapConstruct(gGlobalHeap.address());
    MemGlobalHeapCreate(heap_, kHeapBytes, 0);
    PoolCreate(kPoolBytes);
    rex::Store<uint32_t>(config_ + 4, root_);
    rex::Store<int32_t>(limits_, kEntries);
    LoaderInit(0, config_, 1, data_root_, kEntries, 1, 1, limits_);
    LoaderSetCompressedMode(1);
  }
  ~LoaderSystem() {
    LoaderReset(1);
    LoaderShutdown();
    sdk::sys::SysVirtualFree(heap_, 0, 0);
    *gSystemWork = 0;
    sdk::sys::AttachFileSystem(nullptr);
  }

  void OpenArchive() {
    if (LoaderOpenArchive(0, GuestBuffer(std::string("dvd:") + kArchiveName), 1) == kLoaderNoRecord) {
      Die("the archive open was refused");
    }
    while (LoaderArchiveState(0, 0) != 0) Frame();
  }

  static void Frame() {
    MediaServerExec();
    LoaderService();
  }

 private:
  rex::filesystem::VirtualFileSystem vfs_;
  uint32_t heap_ = 0;
  GuestBuffer work_{sizeof(SystemWork)};
  GuestBuffer config_{8}, root_{"hdd:\\"}, data_root_{""}, limits_{4};
};

struct Fixture {
  qvr1::testing::ScopedTempDir folder;
  std::vector<std::vector<uint8_t>> entries = MakeEntries();
  std::vector<EntryPlace> places;
  std::unique_ptr<LoaderSystem> loader;
};
Fixture* g_fixture = nullptr;

bool Arrived(const std::vector<uint32_t>& requests) {
  for (int i = 0; i < kEntries; ++i) {
    const LoadRequest& request = LoadRequestAt(requests[i]);
    const std::vector<uint8_t>& expected = g_fixture->entries[i];
    if (request.state != kLoadDone ||
        std::memcmp(rex::GuestPtr<const uint8_t>(request.data), expected.data(), expected.size()) != 0) {
      return false;
    }
  }
  return true;
}

// Queues every entry and runs frames until the queue is empty; reports the frames per load and the time per frame.
void LoadThroughLoader(benchmark::State& state, bool paced) {
  int64_t frames = 0;
  std::vector<uint32_t> requests(kEntries);
  for (auto _ : state) {
    for (int i = 0; i < kEntries; ++i) requests[i] = LoaderRequest(i, 0, 0);
    while (gLoader->head != 0) {
      if (paced) MediaServerWaitTick();
      LoaderSystem::Frame();
      ++frames;
    }
    state.PauseTiming();
    if (!Arrived(requests)) state.SkipWithError("an entry did not arrive whole");
    for (uint32_t request : requests) LoaderClose(request, 0);
    state.ResumeTiming();
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["frames"] = static_cast<double>(frames) / iterations;
  state.counters["per_frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void LoaderPaced(benchmark::State& state) { LoadThroughLoader(state, true); }
void LoaderUnpaced(benchmark::State& state) { LoadThroughLoader(state, false); }

void Direct(benchmark::State& state) {
  const std::string archive = (g_fixture->folder.path() / kArchiveName).string();
  std::vector<std::vector<uint8_t>> buffers;
  for (const EntryPlace& place : g_fixture->places) buffers.emplace_back(place.size, 1);
  for (auto _ : state) {
    const int file = open(archive.c_str(), O_RDONLY);
    if (file < 0) {
      state.SkipWithError("the archive does not open");
      break;
    }
    for (int i = 0; i < kEntries; ++i) {
      const EntryPlace& place = g_fixture->places[i];
      if (pread(file, buffers[i].data(), place.size, place.offset) != static_cast<ssize_t>(place.size)) {
        state.SkipWithError("a read fell short");
      }
    }
    close(file);
    benchmark::DoNotOptimize(buffers.data());
  }
  if (buffers.back() != g_fixture->entries.back()) state.SkipWithError("the last entry did not arrive whole");
}

BENCHMARK(Direct)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(LoaderUnpaced)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(LoaderPaced)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void PrintSummary(const qvr1::bench::TimesReporter& reporter) {
  const double direct = reporter.TimeWithOptions("Direct");
  if (direct == 0) return;
  for (const char* name : {"LoaderUnpaced", "LoaderPaced"}) {
    const double loader = reporter.TimeWithOptions(name);
    if (loader != 0) std::printf("%s / direct reads time: %.1f\n", name, loader / direct);
  }
}

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  rex::GuestThreadScope thread(1);
  benchmark::Initialize(&argc, argv);
  qvr1::bench::TimesReporter reporter;
  Fixture fixture;
  g_fixture = &fixture;
  const std::filesystem::path archive = fixture.folder.path() / kArchiveName;
  qvr1::testing::WriteAfsArchive(archive, fixture.entries);
  const int file = open(archive.c_str(), O_RDONLY);
  if (file < 0) Die("cannot open " + archive.string());
  fixture.places = ReadTable(file);
  close(file);
  fixture.loader = std::make_unique<LoaderSystem>(fixture.folder.path());
  fixture.loader->OpenArchive();
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintSummary(reporter);
  fixture.loader.reset();
  benchmark::Shutdown();
  return 0;
}
