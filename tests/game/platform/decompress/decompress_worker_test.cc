/*
 * Runs compressed files through the decompress worker in guest memory and compares what lands in
 * the output buffer with the payload they were made from. A job is started with a source, an
 * output and the source's size, then waited for; its failure shows in the worker's count of failed
 * jobs, not in what the start or the wait returns. One worker takes several jobs in a row, so a
 * job must leave it fit for the next.
 */
#include <cstring>
#include <vector>

#include "game/core/memory/mem_heap.h"
#include "game/platform/decompress/decompress_worker.h"
#include "game/platform/decompress/lzx_header.h"
#include "rex/memory/guest_access.h"
#include "sdk/sys/threads.h"
#include "tests/game/platform/platform_fixture.h"
#include "tests/support/files/lzx_file.h"

namespace {

using qvr1::testing::CompressedFile;
using qvr1::testing::LzxFileShape;
using qvr1::testing::PlatformTest;

constexpr uint8_t kUntouched = 0xCD;

std::vector<uint8_t> Payload(size_t size) {
  std::vector<uint8_t> bytes(size);
  // The second term keeps the pattern from repeating every 256 bytes: byte 0 is 0 but byte 256 is
  // 1792 + 1, which wraps to 1. The second 4096-byte block starts with 16, so a block written in
  // another's place shows.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
  return bytes;
}

class DecompressWorkerTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    worker_ = MemAlloc(sizeof(DecompressWorker));
    // Only initialised here: a test that runs jobs calls DecompressWorkerCreate itself, which lets
    // another begin with a worker that has no thread.
    DecompressWorkerInit(worker_);
  }
  void TearDown() override {
    // Runs for tests that never created the thread too, and must come before the base takes the
    // guest memory down.
    DecompressWorkerDestroy(worker_);
    PlatformTest::TearDown();
  }
  uint32_t Place(const std::vector<uint8_t>& bytes) {
    const uint32_t at = MemAlloc(static_cast<uint32_t>(bytes.size()));
    std::memcpy(rex::GuestPtr(at), bytes.data(), bytes.size());
    return at;
  }
  // Runs one job over the file; the output, with 16 guard bytes after the header's size.
  std::vector<uint8_t> Expand(const std::vector<uint8_t>& file, uint32_t source_size, uint32_t output_size) {
    const uint32_t source = Place(file);
    const uint32_t output = MemAlloc(output_size + 16);
    std::memset(rex::GuestPtr(output), kUntouched, output_size + 16);
    // Damaged files pass through here as well, so a bad block must neither refuse the start nor
    // leave the wait hanging.
    EXPECT_EQ(DecompressWorkerStart(worker_, source, output, source_size), 1u);
    EXPECT_EQ(DecompressWorkerWait(worker_, sdk::sys::kWaitForever), 1u);
    const auto* bytes = rex::GuestPtr<const uint8_t>(output);
    // A copy of the guest bytes: two pointers in the braces select the vector's range constructor.
    return {bytes, bytes + output_size + 16};
  }
  DecompressWorker& worker() { return *rex::GuestPtr<DecompressWorker>(worker_); }
  uint32_t worker_ = 0;
};

TEST_F(DecompressWorkerTest, HeaderAcceptsOnlyTheExactMagicVersionAndA32BitSize) {
  struct Case {
    const char* name;
    LzxFileShape shape;
    uint32_t valid;
  };
  const Case cases[] = {{"valid", {}, 1},
                        {"magic", {.magic = 0x0FF512EF}, 0},
                        {"major version", {.major = 2}, 0},
                        {"minor version", {.minor = 2}, 0},
                        {"size above 32 bits", {.size_high = 1}, 0}};
  for (const Case& c : cases) {
    const uint32_t data = Place(CompressedFile(Payload(100), 64, c.shape));
    EXPECT_EQ(LzxHeaderCheck(data), c.valid) << c.name;
    // The size is read whether or not the check accepts the header. With a high word of 1 it is
    // still 100, the low word alone.
    EXPECT_EQ(LzxHeaderGetSize(data), 100u) << c.name;
  }
}

TEST_F(DecompressWorkerTest, WaitBeforeTheFirstJobReturnsAtOnceAndDestroyWithoutCreateDoesNothing) {
  DecompressWorkerDestroy(worker_);
  EXPECT_EQ(worker().thread, kNoHandle);
  DecompressWorkerCreate(worker_);
  // A timeout of 0 leaves no time for anything to happen, so the 1 means the worker counts as done
  // before it has had a job.
  EXPECT_EQ(DecompressWorkerWait(worker_, 0), 1u);
}

TEST_F(DecompressWorkerTest, ExpandsBlocksUpToTheExactSizeWithAShortLastBlock) {
  DecompressWorkerCreate(worker_);
  // No data, a single byte, one full block, and 4096 + 4096 + 1808 bytes, where the last block is
  // short.
  for (uint32_t size : {0u, 1u, 4096u, 10000u}) {
    const auto payload = Payload(size);
    const auto file = CompressedFile(payload, 4096);
    const auto out = Expand(file, static_cast<uint32_t>(file.size()), size);
    EXPECT_TRUE(std::equal(payload.begin(), payload.end(), out.begin())) << size;
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + size, out.end()), std::vector<uint8_t>(16, kUntouched)) << size;
    // The decompression context lives no longer than its job; one left over would show here before
    // the next job starts.
    EXPECT_EQ(worker().context_live, 0);
  }
  EXPECT_EQ(worker().failed_jobs, 0u);
}

TEST_F(DecompressWorkerTest, DamagedOrTruncatedInputEndsTheJobWithinItsBuffers) {
  DecompressWorkerCreate(worker_);
  const auto payload = Payload(9000);
  const auto file = CompressedFile(payload, 4096);
  auto garbage = file;
  // The header takes 48 bytes and the first block's length the next 4. The fill covers bytes 52 to
  // 87, so the length stays true and only the block's data is bad.
  std::fill(garbage.begin() + 48 + 4, garbage.begin() + 48 + 40, 0xFF);
  auto huge_length = file;
  huge_length[48] = 0x7F;
  auto empty_block = CompressedFile(payload, 4096);
  // Leaves the header, which still promises 9000 bytes, followed by one block of length 0.
  empty_block.resize(48);
  qvr1::testing::PutWord(empty_block, 0);
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    // Kept apart from the bytes, so that the truncated case can place the whole file and declare
    // 100 bytes less.
    uint32_t source_size;
  } cases[] = {{"truncated", file, static_cast<uint32_t>(file.size() - 100)},
               {"header only", file, 48},
               {"damaged block", garbage, static_cast<uint32_t>(garbage.size())},
               {"length past the input", huge_length, static_cast<uint32_t>(huge_length.size())},
               {"block that produces nothing", empty_block, static_cast<uint32_t>(empty_block.size())}};
  uint32_t failed = 0;
  for (const auto& c : cases) {
    const auto out = Expand(c.bytes, c.source_size, 9000);
    // The count runs on over the cases, so each job must add exactly one failure, and the worker
    // must have survived the one before.
    EXPECT_EQ(worker().failed_jobs, ++failed) << c.name;
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 9000, out.end()), std::vector<uint8_t>(16, kUntouched)) << c.name;
    EXPECT_EQ(worker().context_live, 0) << c.name;
  }
}

TEST_F(DecompressWorkerTest, NoContextMeansNoJobAndTheDoneEventKeepsItsState) {
  DecompressWorkerCreate(worker_);
  const uint32_t source = Place(CompressedFile(Payload(10), 64, {.window = 0x1234}));
  EXPECT_EQ(DecompressWorkerStart(worker_, source, MemAlloc(16), 100), 0u);
  // 20 bytes are fewer than the 48 of a header.
  EXPECT_EQ(DecompressWorkerStart(worker_, source, MemAlloc(16), 20), 0u);
  // Neither refused start may clear the done event: with no job to set it again, this wait would
  // time out.
  EXPECT_EQ(DecompressWorkerWait(worker_, 0), 1u);
}

}  // namespace
