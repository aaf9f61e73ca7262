// File words over the loader's pools: which words count as requests, handles,
// loading or failed; the two ways of taking a finished file over; letting a
// word go; and the words the loader or a stray value leave, which are logged
// under the owner's name and never read as records.
#include "game/services/loader/file_words.h"

#include <gtest/gtest.h>

#include "game/services/loader/loader.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::HandleReferences;
using qvr1::testing::LoaderPools;
using qvr1::testing::LogCapture;
using qvr1::testing::RequestsTaken;

constexpr uint32_t kFileData = 0x40001000;  // the data of the test's finished loads (never read)

// Gives each test fresh request and handle pools. LoaderPools allows one placed instance at a
// time, so a test must not make another beside this one.
class FileWordsTest : public ::testing::Test {
 protected:
  LoaderPools pools_;
};

TEST_F(FileWordsTest, WordsAreClassedOnlyByTheLoadersOwnRecords) {
  // FinishedOwning hands back a request that is already done, so the test overwrites the state to
  // get the loading, decompressing and failed cases.
  const uint32_t loading = LoaderPools::FinishedOwning(0);
  LoadRequestAt(loading).state = kLoadIssued;
  const uint32_t decompressing = LoaderPools::FinishedOwning(0);
  LoadRequestAt(decompressing).state = kLoadDecompressing;
  const uint32_t failed = LoaderPools::FinishedOwning(0);
  LoadRequestAt(failed).state = kLoadFailed;
  const uint32_t done = LoaderPools::Finished(kFileData);
  const uint32_t handle = LoadRequestAt(done).handle.address();
  struct Case {
    const char* name;
    uint32_t word;
    bool request, is_handle, is_loading, is_failed;
  };
  // A request in any of its states counts as a request, while loading and failed depend on the
  // state. The address done + 4 lies within the pool but not at the start of a record, so a check
  // of the pool's bounds alone would accept it wrongly.
  const Case cases[] = {
      {"empty", 0, false, false, false, false},
      {"loading", loading, true, false, true, false},
      {"decompressing", decompressing, true, false, true, false},
      {"failed", failed, true, false, false, true},
      {"done", done, true, false, false, false},
      {"handle", handle, false, true, false, false},
      {"inside a request", done + 4, false, false, false, false},
      {"past the requests", static_cast<uint32_t>(gLoader->requests.records + 16 * sizeof(LoadRequest)), false, false,
       false, false},
      {"stray", 0x12345678, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FileWordIsRequest(c.word), c.request);
    EXPECT_EQ(FileWordIsHandle(c.word), c.is_handle);
    EXPECT_EQ(FileWordLoading(c.word), c.is_loading);
    EXPECT_EQ(FileWordFailed(c.word), c.is_failed);
  }
}

TEST_F(FileWordsTest, ARefusedRequestLeavesZeroLoggedUnderTheOwner) {
  LogCapture log;
  // The slot sits in the upper 16 bits: 127 * 65536 + 1 is 8323073, the file number that the log
  // line shows.
  const int32_t no_slot = (0x7F << 16) | 1;  // an archive slot that does not exist
  EXPECT_EQ(FileWordRequest(no_slot, 0, "tester"), 0u);
  EXPECT_TRUE(log.Contains("tester: file 8323073 could not be requested; it stays empty"));
  // A refusal must not leave a request taken, as the caller gets 0 and would have nothing to close
  // it with.
  EXPECT_EQ(RequestsTaken(), 0);
}

TEST_F(FileWordsTest, TakingDataClosesTheRequestAndKeepsTheBytes) {
  // The word is passed by reference and cleared by the take, so the owner cannot take the same
  // file twice.
  rex::be<uint32_t> word = LoaderPools::FinishedOwning(kFileData);
  LoadRequestAt(word).total_bytes = 96;
  rex::be<uint32_t> size = 0u;
  EXPECT_EQ(FileWordTakeData(word, "tester", &size), kFileData);
  EXPECT_EQ(word, 0u);
  EXPECT_EQ(size, 96u);
  EXPECT_EQ(RequestsTaken(), 0);  // closed; the block was taken, so closing freed nothing
}

TEST_F(FileWordsTest, TakingAFailedOrStrayWordGivesNothingLogged) {
  LogCapture log;
  // Without a block there is nothing to hand over, but the request itself must still be closed,
  // and the log names the file by its id.
  rex::be<uint32_t> failed = LoaderPools::FinishedOwning(0);
  LoadRequestAt(failed).state = kLoadFailed;
  LoadRequestAt(failed).file_id = 452;
  EXPECT_EQ(FileWordTakeData(failed, "tester"), 0u);
  EXPECT_EQ(failed, 0u);
  EXPECT_EQ(RequestsTaken(), 0);
  EXPECT_TRUE(log.Contains("tester: file 452 did not load; it stays empty"));

  // Both ways of taking must treat a stray value alike, which is why the same message is expected
  // twice below.
  for (const bool as_handle : {false, true}) {
    rex::be<uint32_t> stray = 0x12345678u;
    EXPECT_EQ(as_handle ? FileWordTakeHandle(stray, "tester") : FileWordTakeData(stray, "tester"), 0u);
    EXPECT_EQ(stray, 0u);
  }
  EXPECT_EQ(log.Count("tester: the file word 0x12345678 holds no request of the loader; it stays empty"), 2u);
}

// Follows one reference through its life: the request holds the handle, taking it closes the
// request and leaves the handle in the word, and dropping the word frees the handle.
TEST_F(FileWordsTest, TakingAHandleThenDroppingItReleasesTheFile) {
  rex::be<uint32_t> word = LoaderPools::Finished(kFileData);
  EXPECT_EQ(FileWordTakeHandle(word, "tester"), kFileData);
  // Copied out because the drop sets the word to 0, and the handle's count is still read after
  // that.
  const uint32_t handle = word;
  ASSERT_TRUE(FileWordIsHandle(handle));
  // The count is still 1 although the request is closed, so that reference now belongs to the
  // word.
  EXPECT_EQ(HandleReferences(handle), 1);
  EXPECT_EQ(RequestsTaken(), 0);
  FileWordDrop(word, "tester");
  EXPECT_EQ(word, 0u);
  EXPECT_EQ(HandleReferences(handle), -1);
}

TEST_F(FileWordsTest, DroppingARequestClosesItAndAStrayWordIsForgottenLogged) {
  LogCapture log;
  rex::be<uint32_t> request = LoaderPools::Finished(kFileData);
  // Read before the drop, since closing gives the request record back to the pool.
  const uint32_t handle = LoadRequestAt(request).handle.address();
  FileWordDrop(request, "tester");
  EXPECT_EQ(request, 0u);
  EXPECT_EQ(RequestsTaken(), 0);
  // Dropping a request that was never taken over also releases the handle it held, and -1 marks
  // that handle as free.
  EXPECT_EQ(HandleReferences(handle), -1);

  rex::be<uint32_t> stray = 0x12345678u;
  FileWordDrop(stray, "tester");
  EXPECT_EQ(stray, 0u);
  EXPECT_TRUE(log.Contains("tester: the file word 0x12345678 holds neither a request nor a handle; it is forgotten"));
}

}  // namespace
