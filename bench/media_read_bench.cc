// Reading a 256 MB archive entry through the file-read handles against a
// plain program's read of the same entry, in the same run, printed as a
// throughput ratio.
//
// The archive is written to a temporary folder at start and removed at the
// end. The media library runs as the resource loader starts it (server
// threads, platform file device). "Paced" polls once per 1/60-second tick, as
// the loader does, with the handles' device reads of 512 sectors: the shipped
// pace. "Unpaced" lifts the pace for benchmarks only: the handle's stream asks
// for the whole transfer in one device read and the poll runs passes back to
// back; that read's 128 KiB chunks are taken in order by the worker and two
// helper threads started for it (fewer on a host of fewer processors).
//
// The peer, "PlainReads", does that work as a plain program would: 128 KiB
// preads of the archive straight into the same 256 MB destination, the chunks
// taken in order by the calling thread and as many helper threads started for
// the read. The goal: the unpaced media path adds less than 10% over it.
// "Cat", of the archive to /dev/null, is kept for reference: it reads into one
// small buffer that stays in the cache, while the others write 256 MB past the
// caches.
//
// Measured on a 15-core machine at load 55 to 80, the media path on three
// pinned cores, three runs: the unpaced media path took 1.12x, 1.36x and 1.63x
// the plain reads' time (0.56x to 0.81x cat's throughput), so it misses the
// goal against the fair peer at that load.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/times_reporter.h"
#include "media/file_handle/archive.h"
#include "media/file_handle/fs_handle.h"
#include "media/init/media_init.h"
#include "media/os/player_lock.h"
#include "media/server/media_server.h"
#include "rex/cpu/guest_stack.h"
#include "rex/filesystem/virtual_file_system.h"
#include "rex/guest_runtime.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_memory.h"
#include "sdk/sys/files.h"
#include "tests/sdk/guest_text.h"
#include "tests/support/guest/host_folder_mount.h"
#include "tests/support/host/scoped_temp_dir.h"

extern char** environ;

namespace {

constexpr uint32_t kSectorBytes = 2048;
constexpr uint32_t kEntryBytes = 256u << 20;
constexpr int32_t kEntrySectors = static_cast<int32_t>(kEntryBytes / kSectorBytes);
constexpr int32_t kArchiveId = 0;
constexpr uint32_t kRecordBytes = 0x1000;
constexpr char kArchiveName[] = "bench.afs";
constexpr uint32_t kPlainReadBytes = 128u << 10;

using qvr1::testing::GuestBuffer;

char PatternByte(uint32_t offset) { return static_cast<char>(offset * 7 + offset % (1u << 20) / 4093); }

// An archive of one entry: the table sector ("AFS", count 1, the entry at
// sector 1), then 256 MB of a byte pattern.
void WriteArchive(const std::filesystem::path& file) {
  std::vector<char> block(1 << 20);
  std::ofstream out(file, std::ios::binary);
  std::vector<char> table(kSectorBytes, 0);
  const uint32_t words[] = {1, kSectorBytes, kEntryBytes};
  table[0] = 'A', table[1] = 'F', table[2] = 'S';
  for (size_t word = 0; word < 3; ++word) {
    for (size_t byte = 0; byte < 4; ++byte) table[4 + word * 4 + byte] = static_cast<char>(words[word] >> (8 * byte));
  }
  out.write(table.data(), static_cast<std::streamsize>(table.size()));
  for (uint32_t written = 0; written < kEntryBytes; written += static_cast<uint32_t>(block.size())) {
    for (uint32_t i = 0; i < block.size(); ++i) block[i] = PatternByte(written + i);
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
  if (!out.flush()) {
    std::fprintf(stderr, "media bench: cannot write %s\n", file.c_str());
    std::exit(1);
  }
}

struct MediaLibrary {
  explicit MediaLibrary(const std::filesystem::path& folder) {
    if (!qvr1::testing::AttachHostFolder(vfs, folder, true)) {
      std::fprintf(stderr, "media bench: cannot mount %s\n", folder.c_str());
      std::exit(1);
    }
    rex::Store<uint32_t>(config.address() + 4, root.address());
    MediaInit(config.address());
    MediaServerInit(0, 0);
    MediaStreamInit();
  }
  ~MediaLibrary() {
    MediaStreamFinish();
    MediaServerFinish();
    MediaFinish();
    sdk::sys::AttachFileSystem(nullptr);
  }

  rex::filesystem::VirtualFileSystem vfs;
  GuestBuffer config{8};
  GuestBuffer root{"hdd:\\"};
};

struct Fixture {
  qvr1::testing::ScopedTempDir folder;
  std::unique_ptr<MediaLibrary> library;
  uint32_t record = 0;
  uint32_t destination = 0;
};
Fixture* g_fixture = nullptr;

// The entry is larger than 65,535 sectors, so the table is kept in the 32-bit form.
bool OpenArchive() {
  auto& memory = rex::memory::GuestMemory::Instance();
  g_fixture->record = memory.Allocate(rex::memory::Arena::kHeap, kRecordBytes);
  const uint32_t table = memory.Allocate(rex::memory::Arena::kHeap, kSectorBytes);
  GuestBuffer name(kArchiveName);
  const int32_t started = [&] {
    media::PlayerLockScope hold;
    return MediaFsArchiveOpenCore({.archive_id = kArchiveId,
                                   .parent_archive_id = 0,
                                   .parent_entry = 0,
                                   .path = name.address(),
                                   .mode = 0,
                                   .base_sector = 0,
                                   .sector_limit = kMediaFsUnknownSize,
                                   .record = g_fixture->record,
                                   .record_bytes = kRecordBytes,
                                   .buffer = table,
                                   .buffer_bytes = static_cast<int32_t>(kSectorBytes),
                                   .size_form = AfsSizeForm::kBytes32});
  }();
  if (started != 0) return false;
  int32_t status = kMediaArchiveReading;
  while ((status = MediaFsArchiveStatus(kArchiveId)) == kMediaArchiveReading) MediaServerExec();
  return status == kMediaArchiveOpen;
}

// Spot checks of the destination: a byte in every 64 KB.
bool EntryArrived() {
  const char* bytes = rex::GuestPtr<const char>(g_fixture->destination);
  for (uint32_t offset = kEntryBytes - 1; offset >= 0x10000; offset -= 0x10000) {
    if (bytes[offset] != PatternByte(offset)) return false;
  }
  return bytes[0] == PatternByte(0);
}

// Reads the whole entry through a file-read handle; polls once per tick when paced.
void ReadEntry(benchmark::State& state, bool paced) {
  MediaFsSetHandleChunk(paced ? kMediaFsHandleChunk : kEntrySectors);
  for (auto _ : state) {
    const uint32_t handle = MediaFsOpenEntry(kArchiveId, 0);
    if (handle == 0 || MediaFsRead(handle, kEntrySectors, g_fixture->destination) != kEntrySectors) {
      state.SkipWithError("the entry did not open or its read did not start");
      break;
    }
    int32_t status = kMediaFsStatusRunning;
    while ((status = MediaFsGetStatus(handle)) == kMediaFsStatusRunning) {
      if (paced) MediaServerWaitTick();
    }
    MediaFsClose(handle);
    if (status != kMediaFsStatusComplete || !EntryArrived()) state.SkipWithError("the entry did not arrive whole");
  }
  MediaFsSetHandleChunk(kMediaFsHandleChunk);
  state.SetBytesProcessed(int64_t{state.iterations()} * kEntryBytes);
}

void MediaPaced(benchmark::State& state) { ReadEntry(state, true); }
void MediaUnpaced(benchmark::State& state) { ReadEntry(state, false); }

// The takers of the plain reads' chunks: the calling thread and up to two
// helpers, as many as the media path's shared read starts on this host.
int32_t PlainReadTakers() {
  return 1 + std::clamp<int32_t>(static_cast<int32_t>(std::thread::hardware_concurrency()) - 1, 0, 2);
}

// One read of the entry into the destination by 128 KiB preads, the chunks
// taken in order by the takers; false when a read failed or came short.
bool PlainReadOnce(int file, char* destination) {
  constexpr uint32_t kChunks = kEntryBytes / kPlainReadBytes;
  std::atomic<uint32_t> next{0};
  std::atomic<bool> failed{false};
  const auto take = [&] {
    for (uint32_t chunk; !failed.load(std::memory_order_relaxed) && (chunk = next.fetch_add(1)) < kChunks;) {
      const uint32_t offset = chunk * kPlainReadBytes;
      for (uint32_t done = 0; done < kPlainReadBytes;) {
        const ssize_t read =
            pread(file, destination + offset + done, kPlainReadBytes - done, off_t{kSectorBytes} + offset + done);
        if (read <= 0) {
          failed.store(true);
          return;
        }
        done += static_cast<uint32_t>(read);
      }
    }
  };
  std::vector<std::thread> helpers;
  for (int32_t i = 1; i < PlainReadTakers(); ++i) helpers.emplace_back(take);
  take();
  for (std::thread& helper : helpers) helper.join();
  return !failed.load();
}

// The peer: the entry read plainly into the same destination by the same number of threads.
void PlainReads(benchmark::State& state) {
  const std::string archive = (g_fixture->folder.path() / kArchiveName).string();
  const int file = open(archive.c_str(), O_RDONLY);
  if (file < 0) {
    state.SkipWithError("the archive did not open");
    return;
  }
  char* destination = rex::GuestPtr<char>(g_fixture->destination);
  for (auto _ : state) {
    if (!PlainReadOnce(file, destination)) {
      state.SkipWithError("a read of the archive failed");
      break;
    }
    if (!EntryArrived()) state.SkipWithError("the entry did not arrive whole");
  }
  close(file);
  state.SetBytesProcessed(int64_t{state.iterations()} * kEntryBytes);
}

void Cat(benchmark::State& state) {
  const std::string archive = (g_fixture->folder.path() / kArchiveName).string();
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>("cat"), const_cast<char*>(archive.c_str()), nullptr};
    pid_t pid = 0;
    int status = 0;
    if (posix_spawnp(&pid, "cat", &actions, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) != pid ||
        status != 0) {
      state.SkipWithError("cat failed");
    }
    posix_spawn_file_actions_destroy(&actions);
  }
  state.SetBytesProcessed(int64_t{state.iterations()} * kEntryBytes);
}

BENCHMARK(Cat)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(PlainReads)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(MediaUnpaced)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(MediaPaced)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void PrintSummary(const qvr1::bench::TimesReporter& reporter) {
  const double plain = reporter.TimeWithOptions("PlainReads");
  const double cat = reporter.TimeWithOptions("Cat");
  for (const char* name : {"MediaUnpaced", "MediaPaced"}) {
    const double media = reporter.TimeWithOptions(name);
    if (media == 0) continue;
    if (plain > 0) {
      std::printf("%s / plain reads throughput: %.3f (the media path adds %+.1f%% to the plain reads' time)\n", name,
                  plain / media, (media / plain - 1.0) * 100.0);
    }
    if (cat > 0) std::printf("%s / cat throughput: %.3f (for reference)\n", name, cat / media);
  }
  std::printf("goal: the unpaced media path adds less than 10%% over the plain reads with %d threads\n",
              PlainReadTakers());
}

}  // namespace

int main(int argc, char** argv) {
  rex::InitializeGuestRuntime();
  rex::GuestThreadScope thread(1);
  benchmark::Initialize(&argc, argv);
  qvr1::bench::TimesReporter reporter;
  Fixture fixture;
  g_fixture = &fixture;
  WriteArchive(fixture.folder.path() / kArchiveName);
  fixture.library = std::make_unique<MediaLibrary>(fixture.folder.path());
  fixture.destination = rex::memory::GuestMemory::Instance().Allocate(rex::memory::Arena::kHeap, kEntryBytes);
  if (fixture.destination == 0 || !OpenArchive()) {
    std::fprintf(stderr, "media bench: the archive did not open\n");
    return 1;
  }
  // Touch every page now, so that first-touch page faults are not timed.
  std::memset(rex::GuestPtr(fixture.destination), 0, kEntryBytes);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintSummary(reporter);
  fixture.library.reset();
  benchmark::Shutdown();
  return 0;
}
