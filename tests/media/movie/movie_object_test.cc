// The movie object's take-over rule, the handlers of sets 6, 7 and 8, and the
// volume's way from the application's handle to the object's audio
// operations and the two audio sub-players.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "media/movie/movie_error.h"
#include "media/movie/movie_object.h"
#include "media/movie/movie_players.h"
#include "media/movie/movie_slots.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/media/media_fixture.h"

namespace {

using qvr1::testing::GuestBuffer;

// One log takes the calls of the object's handlers, its volume operation and the sub-players, so
// comparing it checks their order as well as their arguments.
std::vector<std::string> g_object_calls;
std::vector<uint32_t> g_object_errors;

// Logs the two words after the movie and answers with a number of its own, which shows that the
// forwarder hands back the handler's result rather than a fixed one.
uint32_t ObjectCall6(uint32_t, uint32_t a, uint32_t b) {
  g_object_calls.push_back("6:" + std::to_string(a) + "," + std::to_string(b));
  return 60;
}
uint32_t ObjectCall8(uint32_t, uint32_t a, uint32_t b) {
  g_object_calls.push_back("8:" + std::to_string(a) + "," + std::to_string(b));
  return 80;
}
// The value stored through `out` (111) differs from the returned one (110), so a test can tell the
// two ways back apart.
uint32_t ObjectCall11(uint32_t, uint32_t out, uint32_t argument) {
  g_object_calls.push_back("11:" + std::to_string(argument));
  rex::Store<uint32_t>(out, 111);
  return 110;
}
uint32_t ObjectSetVolume(uint32_t, int32_t level) {
  g_object_calls.push_back("object:" + std::to_string(level));
  return 0;
}
// The player word goes into the text, as in "sub 21:-30", so the two sub-players stay
// distinguishable though they share this function.
void SubSetLevel(uint32_t player, int32_t level) {
  g_object_calls.push_back("sub " + std::to_string(player) + ":" + std::to_string(level));
}
void RecordObjectError(uint32_t, uint32_t code) { g_object_errors.push_back(code); }

}  // namespace

REX_FUNC(ObjectCall6);
REX_FUNC(ObjectCall8);
REX_FUNC(ObjectCall11);
REX_FUNC(ObjectSetVolume);
REX_FUNC(SubSetLevel);
REX_FUNC(RecordObjectError);

namespace {

// Holds one movie object in state 4 with a handler table ready for use. No set has the table until
// a test assigns it, so each test decides which set can be reached.
class MovieObjectTest : public qvr1::testing::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    g_object_calls.clear();
    g_object_errors.clear();
    *gMovieErrors = MovieErrorState{};
    // The same recorder hangs on the global error state and, below, on the movie itself.
    gMovieErrors->hook.function = rex::GuestAddressOfFunction<&RecordObjectError>();
    // Rounds the object's address up to a multiple of 8: 0x1004 becomes 0x1008. The 8 spare bytes
    // of the buffer make room for the shift.
    movie_ = (object_.address() + 7) & ~7u;
    MovieAt(movie_).error_hook.function = rex::GuestAddressOfFunction<&RecordObjectError>();
    MovieAt(movie_).state = 4;
    // A zeroed input slot would name slot 0, which is a real slot, so each set has to be marked as
    // having none.
    for (MovieHandlerSet& set : MovieAt(movie_).handler_sets) set.input_slot = kMovieNoSlot;
    // Entries 6, 8 and 11 get a function; entry 7 is left empty on purpose of the forwarding test,
    // which expects 0 from it.
    rex::Store<uint32_t>(table_ + 4 * 6, rex::GuestAddressOfFunction<&ObjectCall6>());
    rex::Store<uint32_t>(table_ + 4 * 8, rex::GuestAddressOfFunction<&ObjectCall8>());
    rex::Store<uint32_t>(table_ + 4 * 11, rex::GuestAddressOfFunction<&ObjectCall11>());
  }
  void TearDown() override {
    *gMovieErrors = MovieErrorState{};
    MediaTest::TearDown();
  }
  MovieHandlerSet& Set(int32_t k) { return MovieSetOf(movie_, k); }
  MovieStreamSlot& Slot(int32_t k) { return MovieAt(movie_).stream_slots[k]; }

  GuestBuffer object_{kMovieObjectSize + 8};
  GuestBuffer table_{13 * 4};
  uint32_t movie_ = 0;
};

TEST_F(MovieObjectTest, ASetTakesOverItsInputSlotsFlagsOnceAndKeepsThem) {
  using Sync = void (*)(uint32_t);
  struct Case {
    const char* name;
    Sync sync;
    int32_t set;
    bool ended;
  };
  const Case cases[] = {
      {"route ended", &MediaMovieRouteSyncEnded, 8, true},
      {"route ready", &MediaMovieRouteSyncReady, 8, false},
      {"control ready", &MediaMovieAudioCtlSyncReady, 7, false},
      {"control ended", &MediaMovieAudioCtlSyncEnded, 7, true},
      {"set 6 ended", &MediaMovieModule6SyncEnded, 6, true},
      {"set 6 ready", &MediaMovieModule6SyncReady, 6, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    MovieHandlerSet& set = Set(test.set);
    // A sync that takes over the end reads the slot's attr_b into `ended`; one that takes over
    // readiness reads attr_a into `ready`. These two helpers pick the matching pair for the case.
    auto own = [&]() -> rex::be<int32_t>& { return test.ended ? set.ended : set.ready; };
    auto input = [&]() -> rex::be<int32_t>& { return test.ended ? Slot(2).attr_b : Slot(2).attr_a; };
    // Set and slot both start from zero, because the cases share slot 2 and a word once set would
    // carry over.
    set = MovieHandlerSet{};
    set.input_slot = 2;
    Slot(2) = MovieStreamSlot{};
    test.sync(movie_);
    EXPECT_EQ(own(), 0) << "the input's word is 0";
    input() = 5;
    test.sync(movie_);
    EXPECT_EQ(own(), 0) << "only 1 is taken over";
    input() = 1;
    test.sync(movie_);
    EXPECT_EQ(own(), 1);
    input() = 0;
    test.sync(movie_);
    EXPECT_EQ(own(), 1) << "a word once set stays";
    // Without an input slot a set ends on its first pass and never gets ready.
    set = MovieHandlerSet{};
    set.input_slot = kMovieNoSlot;
    test.sync(movie_);
    // With no slot, attribute A reads as 0 and attribute B as 1, so `ended` becomes 1 at once
    // while `ready` stays 0.
    EXPECT_EQ(own(), test.ended ? 1 : 0);
  }
}

TEST_F(MovieObjectTest, Set6EndsOnlyWhenItsGateLetsIt) {
  // The input has already ended here, so whether set 6 ends depends on the gate and the video
  // parameter alone.
  Set(6).input_slot = 2;
  Slot(2).attr_b = 1;
  MovieHandle& movie = MovieAt(movie_);
  movie.params[kMovieParamVideo] = 1;
  struct Case {
    const char* name;
    int32_t time_source;
    uint32_t decoded;
    int32_t last_presented;  // ticks at 1000 per second; the clock stands at 1000
    int32_t ended;
  };
  // With the clock at 1000 ticks and 1000 ticks per second, a last picture at 1000 was shown 0 ms
  // ago and holds the end back, while one at 960 was shown 40 ms ago and lets it through.
  const Case cases[] = {
      {"no time source: no gate", 0, 1, kMovieNoPresentedPicture, 1},
      {"nothing decoded yet: the next picture is due", 2, 0, 1000, 1},
      {"the last picture was just shown", 2, 1, 1000, 0},
      {"two refresh periods have passed since the last picture", 2, 1, 960, 1},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // The serve call does not clear a word that is set, so an earlier row's 1 would hide a gate
    // that holds.
    Set(6).ended = 0;
    movie.params[kMovieParamTimeSource] = test.time_source;
    movie.decoded_pictures = test.decoded;
    movie.last_presented_ticks = test.last_presented;
    movie.last_presented_rate = 1000;
    movie.sync.clock_ticks = 1000;
    movie.sync.clock_rate = 1000;
    MediaMovieModule6Serve(movie_);
    EXPECT_EQ(Set(6).ended, test.ended);
  }
  movie.params[kMovieParamVideo] = 0;
  Set(6).ended = 0;
  // No time source means no gate, as in the first row, so the missing video parameter is what
  // keeps the set from ending.
  movie.params[kMovieParamTimeSource] = 0;
  MediaMovieModule6Serve(movie_);
  EXPECT_EQ(Set(6).ended, 0) << "set 6 serves only with video";
}

TEST_F(MovieObjectTest, TheControlSetForwardsToTheAudioOutputOnlyWithAudio) {
  // The table belongs to the audio output set, not to the control set whose functions are called,
  // so a logged call proves the forwarding.
  Set(kMovieSetAudioOut).table = table_;
  EXPECT_EQ(MediaMovieAudioCtlForward6(movie_), 0u);
  EXPECT_EQ(MediaMovieAudioCtlForward8(movie_, 9), 0u);
  EXPECT_TRUE(g_object_calls.empty()) << "parameter 6 is 0";
  MovieAt(movie_).params[kMovieParamAudio] = 1;
  EXPECT_EQ(MediaMovieAudioCtlForward6(movie_), 60u);
  EXPECT_EQ(MediaMovieAudioCtlForward7(movie_), 0u) << "an empty entry answers 0";
  EXPECT_EQ(MediaMovieAudioCtlForward8(movie_, 9), 80u);
  // Forward 6 passes zeros for both words; forward 8 passes its argument first and a zero after
  // it. The empty entry 7 leaves no trace.
  EXPECT_EQ(g_object_calls, (std::vector<std::string>{"6:0,0", "8:9,0"}));
  EXPECT_EQ(MediaMovieAudioCtlOpen(movie_), 0u);
  // Opening publishes the address of the object's audio operations in the set's owner word, where
  // the volume call later looks them up.
  EXPECT_EQ(Set(kMovieSetAudioCtl).owner_word, rex::GuestAddressOf(&MovieWordsOf(movie_).audio_ops));
}

TEST_F(MovieObjectTest, Set6AsksItsInputsOwnerOnlyInStates3And4) {
  // The chain under test runs from set 6 to its input slot 4, from there to the slot's handler set
  // 2, and on to entry 11 of that set's table.
  Set(6).input_slot = 4;
  Slot(4).handler_set = 2;
  Set(2).table = table_;
  GuestBuffer out(4);
  struct Case {
    int32_t state;
    uint32_t open;
    uint32_t result, out;
  };
  // In states 3 and 4 with the slot closed the owner answers 110 and stores 111. An open slot
  // gives 0 and leaves the output at 7, while states 2 and -4 give 0 and clear the output.
  const Case cases[] = {{3, 0, 110, 111}, {4, 0, 110, 111}, {4, 1, 0, 7}, {2, 0, 0, 0}, {-4, 0, 0, 0}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.state);
    MovieAt(movie_).state = test.state;
    Slot(4).open = test.open;
    // The 7 separates an output left alone from one set to 0.
    rex::Store<uint32_t>(out, 7);
    EXPECT_EQ(MediaMovieModule6Op11(movie_, out, 5), test.result);
    EXPECT_EQ(rex::Load<uint32_t>(out), test.out);
  }
}

TEST_F(MovieObjectTest, FailHandlersReportTheirCodesOnTheMovie) {
  struct Case {
    uint32_t (*fail)(uint32_t);
    uint32_t code;
  };
  for (const Case& test :
       {Case{&MediaMovieRouteFail, kMovieRouteFailed}, Case{&MediaMovieModule6Fail, kMovieSet6Failed},
        Case{&MediaMovieAudioCtlFail, kMovieAudioCtlFailed}}) {
    // Each fail handler turns state 4 into -4, so the next case needs the state put back.
    MovieAt(movie_).state = 4;
    g_object_errors.clear();
    EXPECT_EQ(test.fail(movie_), test.code);
    // Exactly one report is expected, although the recorder hangs on two hooks.
    EXPECT_EQ(g_object_errors, std::vector<uint32_t>{test.code});
    EXPECT_EQ(MovieAt(movie_).state, -4);
  }
}

TEST_F(MovieObjectTest, TheRouteSetEmptiesItsInputSlotsEntries) {
  Set(kMovieSetRoute).input_slot = 3;
  // Nonzero words here make the clearing visible; zeros would pass even if opening did nothing.
  Slot(3).ring_reader = 9;
  Slot(3).reader = 9;
  Slot(3).position = 9;
  MovieWordsOf(movie_).route_table.count = 3;
  EXPECT_EQ(MediaMovieRouteOpen(movie_), 0u);
  EXPECT_EQ(Slot(3).ring_reader, 0u);
  EXPECT_EQ(Slot(3).reader, 0u);
  EXPECT_EQ(Slot(3).position, 0);
  EXPECT_EQ(MovieWordsOf(movie_).route_table.count, 0);
  EXPECT_EQ(Set(kMovieSetRoute).owner_word, rex::GuestAddressOf(&MovieWordsOf(movie_).route_table));
}

TEST_F(MovieObjectTest, TheVolumeReachesTheObjectAndTheActiveSubPlayers) {
  GuestBuffer outer(sizeof(MovieHandle));
  GuestBuffer sub_table(11 * 4);
  rex::Store<uint32_t>(sub_table + 4 * kMovieAudioSetLevelEntry, rex::GuestAddressOfFunction<&SubSetLevel>());
  MovieAudioOps& ops = MovieWordsOf(movie_).audio_ops;
  ops.set_volume = rex::GuestAddressOfFunction<&ObjectSetVolume>();
  // The object's level call finds its operations through this owner word, so the test sets it by
  // hand instead of opening the set.
  Set(kMovieSetAudioCtl).owner_word = rex::GuestAddressOf(&ops);
  MovieHandle& handle = *rex::GuestPtr<MovieHandle>(outer);
  handle.linked = movie_;
  (*gMovieAudioKinds)[1].available = 1;
  // Both sub-players use output kind 1, marked available just above, and share one table; the last
  // word, 21 or 22, is the player handed to the level function.
  handle.audio_sub_a = MovieAudioSub{1, 1, sub_table.address(), {}, 21};
  handle.audio_sub_b = MovieAudioSub{1, 1, sub_table.address(), {}, 22};
  struct Case {
    const char* name;
    int32_t state;
    int32_t audio;
    int32_t sub_b_state;
    std::vector<std::string> calls;
    size_t reports;
  };
  // The audio parameter gates the object's own volume call and not the sub-players. A handle in
  // state 2 reaches none of them and leaves one report.
  const Case cases[] = {
      {"open with audio", 1, 1, 1, {"object:-30", "sub 21:-30", "sub 22:-30"}, 0},
      {"no audio: the sub-players still follow", 1, 0, 1, {"sub 21:-30", "sub 22:-30"}, 0},
      {"a sub-player that does not run is skipped", 1, 1, 0, {"object:-30", "sub 21:-30"}, 0},
      {"a handle that is not open", 2, 1, 1, {}, 1},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    g_object_calls.clear();
    handle.state = test.state;
    MovieAt(movie_).params[kMovieParamAudio] = test.audio;
    handle.audio_sub_b.run_state = test.sub_b_state;
    MediaMovieSetVolume(outer, -30);
    EXPECT_EQ(g_object_calls, test.calls);
    // Taking the reports must also empty them, or the last row's report would be counted again
    // after the loop.
    EXPECT_EQ(TakeReports().size(), test.reports);
  }
  MediaMovieSetVolume(0, -30);
  EXPECT_EQ(TakeReports().size(), 1u) << "the game's empty record";
  // This calls the object's level function directly, past the outer handle, so the refusal comes
  // from the object's own state of 0.
  MovieAt(movie_).state = 0;
  handle.state = 1;
  EXPECT_EQ(MediaMovieHandleSetLevel(movie_, -30), kMovieLevelBadHandle) << "a closed object is refused";
  (*gMovieAudioKinds)[1].available = 0;
}

}  // namespace
