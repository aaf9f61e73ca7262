// The movie layer's error hub, its message path, the trace listeners and the
// queue lock's reports.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "media/movie/movie_error.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/media/media_fixture.h"

namespace {

using qvr1::testing::GuestBuffer;

struct MovieHookCall {
  uint32_t user;
  uint32_t code;
};
// Global because the recorders below are plain functions and can't reach the fixture; ResetReports
// empties all three lists.
std::vector<MovieHookCall> g_movie_hook_calls;
// One entry per trace event: its site and its two argument values, the second read through.
struct MovieTraceSeen {
  uint32_t kind;
  // Filled for kError events only, with the handle (0 when there is none). Other kinds store 0
  // here, and message text goes to g_movie_trace_messages.
  uint32_t handle_or_message;
  uint32_t code;
};
std::vector<MovieTraceSeen> g_movie_trace_seen;
std::vector<std::string> g_movie_trace_messages;

void RecordMovieHook(uint32_t user, uint32_t code) { g_movie_hook_calls.push_back({user, code}); }
// Stands in for a listener's notification method. It sorts events by site, because the meaning of
// the arguments depends on it.
void RecordMovieTrace(uint32_t /*listener*/, uint32_t event) {
  const auto* view = rex::GuestPtr<MediaTraceEvent>(event);
  const uint32_t kind = view->kind;
  if (kind == static_cast<uint32_t>(MovieTraceSite::kError)) {
    // The first argument is the handle itself, the second the guest address of the code, hence the
    // extra load.
    g_movie_trace_seen.push_back({kind, view->arguments[0].value, rex::Load<uint32_t>(view->arguments[1].value)});
  } else if (kind == static_cast<uint32_t>(MovieTraceSite::kMessage)) {
    // The zeroed entry keeps the message's place in the event order, so a test can check that its
    // end event follows.
    g_movie_trace_seen.push_back({kind, 0, 0});
    g_movie_trace_messages.push_back(rex::ReadGuestString(view->arguments[0].value));
  } else {
    g_movie_trace_seen.push_back({kind, 0, 0});
  }
}

}  // namespace

REX_FUNC(RecordMovieHook);
REX_FUNC(RecordMovieTrace);

namespace {

class MovieErrorTest : public qvr1::testing::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    ResetReports();
    // A listener object whose table has the notification in slot 9.
    rex::Store<uint32_t>(listener_, table_.address());
    rex::Store<uint32_t>(table_ + 4 * kMediaTraceNotifySlot, rex::GuestAddressOfFunction<&RecordMovieTrace>());
  }
  // A fresh handle and layer hook, both calling RecordMovieHook, and nothing recorded.
  void ResetReports() {
    g_movie_hook_calls.clear();
    g_movie_trace_seen.clear();
    g_movie_trace_messages.clear();
    *gMovieErrors = MovieErrorState{};
    *movie() = MovieHandle{};
    // Hooks are set after the two assignments above, which wipe them. Trace listeners are wiped
    // too, so a test sets its listener after this call.
    gMovieErrors->hook.function = rex::GuestAddressOfFunction<&RecordMovieHook>();
    // Both hooks call the same function, so the differing user values are what tells which one was
    // used.
    gMovieErrors->hook.user = 0x1A1A;
    movie()->error_hook.function = rex::GuestAddressOfFunction<&RecordMovieHook>();
    movie()->error_hook.user = 0x2B2B;
  }
  void TearDown() override {
    *gMovieErrors = MovieErrorState{};
    MediaMovieLocksDestroy();
    MediaTest::TearDown();
  }
  MovieHandle* movie() { return rex::GuestPtr<MovieHandle>(handle_); }

  GuestBuffer handle_{sizeof(MovieHandle)};
  GuestBuffer listener_{4};
  GuestBuffer table_{4 * 16};
};

// Runs each case from a fresh state and checks four effects of a report: the stored first code,
// the handle's state, the hook calls and the trace events.
TEST_F(MovieErrorTest, ErrorKeepsTheFirstCodeNegatesTheStateOnceAndTraces) {
  struct Case {
    const char* name;
    bool with_handle;
    int32_t state;
    std::vector<uint32_t> codes;
    uint32_t first_code;  // in the hook the report went to
    int32_t state_after;  // of the handle
    // Also sets the expected trace length, two events per call. Code 0 expects neither.
    size_t hook_calls;
  };
  const Case cases[] = {
      {"code 0 does nothing", true, 4, {0}, 0, 4, 0},
      {"two codes: first kept, state negated once", true, 6, {0xFF000111, 0xFF000222}, 0xFF000111, -6, 2},
      {"a failed state stays as it is", true, -3, {0xFF000333}, 0xFF000333, -3, 1},
      {"a closed handle keeps state 0", true, 0, {0xFF000444}, 0xFF000444, 0, 1},
      {"no handle: the layer's hook", false, 5, {0xFF000555}, 0xFF000555, 5, 1},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    ResetReports();
    gMovieErrors->trace_listener = listener_.address();
    // Set even when no handle is passed, to show that such a report leaves this handle's state at
    // 5.
    movie()->state = test.state;
    const uint32_t handle = test.with_handle ? handle_.address() : 0;
    // The code comes back unchanged, 0 included.
    for (const uint32_t code : test.codes) EXPECT_EQ(MediaMovieError(handle, code), code);
    const MovieErrorHook& used = test.with_handle ? movie()->error_hook : gMovieErrors->hook;
    const MovieErrorHook& other = test.with_handle ? gMovieErrors->hook : movie()->error_hook;
    EXPECT_EQ(used.first_code, test.first_code);
    EXPECT_EQ(other.first_code, 0u);
    EXPECT_EQ(movie()->state, test.state_after);
    // Must stop the test on a mismatch, since the loop below indexes by the expected count.
    ASSERT_EQ(g_movie_hook_calls.size(), test.hook_calls);
    for (size_t index = 0; index < test.hook_calls; ++index) {
      EXPECT_EQ(g_movie_hook_calls[index].user, test.with_handle ? 0x2B2Bu : 0x1A1Au);
      EXPECT_EQ(g_movie_hook_calls[index].code, test.codes[index]);
    }
    // Each reported code gives an error event with the handle and the code, then an end event.
    ASSERT_EQ(g_movie_trace_seen.size(), 2 * test.hook_calls);
    for (size_t index = 0; index < test.hook_calls; ++index) {
      EXPECT_EQ(g_movie_trace_seen[2 * index].kind, static_cast<uint32_t>(MovieTraceSite::kError));
      EXPECT_EQ(g_movie_trace_seen[2 * index].handle_or_message, handle);
      EXPECT_EQ(g_movie_trace_seen[2 * index].code, test.codes[index]);
      EXPECT_EQ(g_movie_trace_seen[2 * index + 1].kind, static_cast<uint32_t>(MovieTraceSite::kErrorEnd));
    }
  }
}

// The handler reports through the handle, so state 2 becomes -2. The open check refuses only state
// 0 and a null handle here.
TEST_F(MovieErrorTest, DefaultHandlerAndOpenCheck) {
  movie()->state = 2;
  EXPECT_EQ(MediaMovieDefaultHandler(handle_), kMovieUnsupportedOperation);
  EXPECT_EQ(movie()->error_hook.first_code, kMovieUnsupportedOperation);
  EXPECT_EQ(MediaMovieCheckOpen(handle_), 0);  // failed (-2) is still open
  movie()->state = 0;
  EXPECT_EQ(MediaMovieCheckOpen(handle_), -1);
  EXPECT_EQ(MediaMovieCheckOpen(0), -1);
}

TEST_F(MovieErrorTest, MessagesAreCutAt255CharactersAndTraced) {
  gMovieErrors->message_trace_listener = listener_.address();
  const std::string long_text(300, 'x');
  const GuestBuffer format("movie 0x%08X: %s");
  const GuestBuffer text(long_text);
  MediaMovieErrorf(format, 0xABCD, text, 0, 0, 0, 0, 0);
  // The prefix takes 18 characters, so 237 of the 300 x's remain within the 255.
  const std::string expected = ("movie 0x0000ABCD: " + long_text).substr(0, 255);
  const auto reports = TakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], expected);
  ASSERT_EQ(g_movie_trace_messages.size(), 1u);
  EXPECT_EQ(g_movie_trace_messages[0], expected);
  ASSERT_EQ(g_movie_trace_seen.size(), 2u);
  EXPECT_EQ(g_movie_trace_seen[1].kind, static_cast<uint32_t>(MovieTraceSite::kMessageEnd));
  // A formatted message is not an error report: it reaches the report list and the message
  // listener, but no error hook.
  EXPECT_TRUE(g_movie_hook_calls.empty());
}

TEST_F(MovieErrorTest, QueueLockFailuresAreReportedStreamLockFailuresAreNot) {
  // Without the locks made, every lock service call fails.
  EXPECT_LT(MediaMovieStreamLock(), 0);
  EXPECT_LT(MediaMovieStreamUnlock(), 0);
  EXPECT_TRUE(g_movie_hook_calls.empty());
  MediaMovieQueueLock();
  MediaMovieQueueUnlock();
  ASSERT_EQ(g_movie_hook_calls.size(), 2u);
  EXPECT_EQ(g_movie_hook_calls[0].code, kMovieQueueLockEnterFailed);
  EXPECT_EQ(g_movie_hook_calls[1].code, kMovieQueueLockLeaveFailed);
  // Emptied here so that the final check sees only what is reported once the locks exist.
  TakeReports();  // the lock layer's own messages

  MediaMovieLocksCreate();
  // Drops the two failures recorded above, which would otherwise fail the empty check below.
  g_movie_hook_calls.clear();
  EXPECT_GE(MediaMovieStreamLock(), 0);
  EXPECT_GE(MediaMovieStreamUnlock(), 0);
  MediaMovieQueueLock();
  MediaMovieQueueUnlock();
  EXPECT_TRUE(g_movie_hook_calls.empty());
  EXPECT_TRUE(TakeReports().empty());
}

}  // namespace
