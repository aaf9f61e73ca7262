// The header analysis and its packet dispatch through the movie layer's real
// server passes: system streams written packet by packet, and one that
// ffmpeg muxes, whose elementary streams and packet times ffmpeg and ffprobe
// give independently.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "media/buffer/buffer_calls.h"
#include "media/buffer/stream_buffer.h"
#include "media/demux/demux.h"
#include "media/movie/movie_analysis.h"
#include "media/movie/movie_dispatch.h"
#include "media/movie/movie_error.h"
#include "media/movie/movie_layer.h"
#include "media/movie/movie_object.h"
#include "media/movie/movie_slots.h"
#include "media/server/media_server.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/media/movie/movie_header_writer.h"
#include "tests/media/movie/movie_layer_fixture.h"
#include "tests/media/movie/system_stream_writer.h"

namespace {

using qvr1::testing::Consumed;
using qvr1::testing::GuestBuffer;
using qvr1::testing::Payload;
using qvr1::testing::SystemStreamWriter;

// Kept at file level because the guest callbacks that fill it are plain functions without a
// fixture object.
std::vector<uint32_t> g_analysis_errors;
std::vector<std::string> g_analysis_events;
void RecordAnalysisError(uint32_t, uint32_t code) { g_analysis_errors.push_back(code); }
void RecordRouted(uint32_t user, uint32_t stream_id) {
  g_analysis_events.push_back("route " + std::to_string(user) + ":" + std::to_string(stream_id));
}
// Writes user, stream number and stamp into one text, so a test can compare the order of notices
// and routed packets in a single list. A notice for stream 0xE0 with stamp 3000 and user 5 becomes
// "notice 5:224,3000".
void RecordNotice(uint32_t user, uint32_t notice) {
  const auto& record = *rex::GuestPtr<MovieAnalysisNotice>(notice);
  g_analysis_events.push_back("notice " + std::to_string(user) + ":" + std::to_string(record.stream_id) + "," +
                              std::to_string(static_cast<int64_t>(record.stamp)));
}
// Holds the first video packet back once.
int32_t g_hook_refusals = 0;
int32_t HoldFirstVideo(uint32_t context, uint32_t) {
  // Only slot 1, the video output, is refused, and only while the counter is 0. The counter
  // outlives a test, so it has to be reset before the hook is installed.
  if (rex::GuestPtr<MoviePacketHookContext>(context)->slot != 1 || g_hook_refusals > 0) return 0;
  ++g_hook_refusals;
  return -1;
}

}  // namespace

REX_FUNC(RecordAnalysisError);
REX_FUNC(RecordRouted);
REX_FUNC(RecordNotice);
REX_FUNC(HoldFirstVideo);

namespace {

class MovieAnalysisTest : public qvr1::testing::MovieLayerTest {
 protected:
  void SetUp() override {
    MovieLayerTest::SetUp();
    g_analysis_errors.clear();
    // This hook belongs to the whole layer and catches errors of objects that have none of their
    // own. Analyse also sets the one in the movie it opens.
    gMovieErrors->hook.function = rex::GuestAddressOfFunction<&RecordAnalysisError>();
    UseConsumers(true, true);
  }
  // The error state is global, so it is reset after the layer has gone down, and the next test
  // does not inherit the hook.
  void TearDown() override {
    MovieLayerTest::TearDown();
    *gMovieErrors = MovieErrorState{};
  }
  // Opens the stream, applies the parameters and analyses it to its end.
  void Analyse(const std::string& stream, const std::vector<std::pair<int32_t, int32_t>>& params = {}) {
    ASSERT_NE(Open(stream), 0u);
    MovieAt(object()).error_hook.function = rex::GuestAddressOfFunction<&RecordAnalysisError>();
    // Parameters are set after the open, which creates the object, and before AnalyseToEnd runs
    // the passes that read them.
    for (const auto& [number, value] : params) MediaMovieSetParam(object(), number, value);
    AnalyseToEnd();
  }
  // The tests read counter 0 as bytes received, 1 as bytes parsed and 2 as bytes skipped.
  uint64_t Counter(int32_t k) { return MovieWordsOf(object()).analysis_counters[k]; }
};

TEST_F(MovieAnalysisTest, PacketsGoToTheStreamTheyBelongToWithTheirStamps) {
  const std::string v1 = Payload(300, 1), v2 = Payload(200, 2), a0 = Payload(100, 3), a1 = Payload(90, 4),
                    a0b = Payload(80, 5), a1b = Payload(70, 6);
  SystemStreamWriter stream;
  // The first two numbers are the audio and video maxima, which the analysis must store as
  // first_maximum 2 and second_maximum 1.
  stream.Pack().SystemHeader(2, 1, {0xE0, 0xC0, 0xC1});
  stream.Packet(0xE0, v1, 9000).Packet(0xC0, a0, 8000).Packet(0xC1, a1, 8100);
  // None of these three packets may add bytes to an output: an audio packet with a stamp but no
  // payload, a padding packet and a private one.
  stream.Pack(100).Packet(0xC0, "", 8200).Packet(0xBE, Payload(40, 7)).Packet(0xBD, Payload(30, 8));
  stream.Packet(0xE0, v2).Packet(0xC1, a1b, 9100).Packet(0xC0, a0b, 9000).End();
  struct Case {
    const char* name;
    std::vector<std::pair<int32_t, int32_t>> params;
    std::string audio;
  };
  const Case cases[] = {
      {"the first audio stream seen is played", {}, a0 + a0b},
      {"stream 1 asked for: taken at the first stream's next packet", {{kMovieParamAudioStream, 1}}, a1 + a1b},
      {"stream 1 asked for with the late switch: taken at the first packet, whose number is below the start mark",
       {{kMovieParamAudioStream, 1}, {kMovieParamSwitchTiming, 1}},
       a1 + a1b},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // The consumers go on collecting across movies, so both are emptied before each case.
    Consumed(1) = {};
    Consumed(2) = {};
    Analyse(stream.bytes(), test.params);
    EXPECT_EQ(Consumed(1).bytes, v1 + v2);
    // The second video packet has no stamp, so one stamp is queued for two packets.
    EXPECT_EQ(Consumed(1).stamps, std::vector<int64_t>{9000});
    EXPECT_EQ(Consumed(2).bytes, test.audio);
    EXPECT_TRUE(g_analysis_errors.empty());
    EXPECT_EQ(MovieWordsOf(object()).analysis.first_maximum, 2);
    EXPECT_EQ(MovieWordsOf(object()).analysis.second_maximum, 1);
    MediaMovieLayerClose(handle_);
  }
}

TEST_F(MovieAnalysisTest, Parameter90HoldsAudioBackUntilTheFirstVideoStamp) {
  const std::string early = Payload(50, 1), stamped = Payload(60, 2), too_early = Payload(70, 3),
                    just_in = Payload(80, 4), unstamped = Payload(90, 5), later = Payload(40, 6);
  SystemStreamWriter stream;
  stream.Pack().Packet(0xC0, early).Packet(0xC0, stamped, 1000).Packet(0xE0, Payload(100, 9), 9000);
  // The two stamps lie on either side of the limit: one tick below 9000 minus the lead is dropped,
  // and exactly on it is taken.
  stream.Packet(0xC0, too_early, 9000 - kMovieAudioLeadTicks - 1).Packet(0xC0, just_in, 9000 - kMovieAudioLeadTicks);
  // Once an audio packet has been taken the hold is over, so the unstamped packet and even the one
  // stamped 100 go through.
  stream.Packet(0xC0, unstamped).Packet(0xC0, later, 100).End();
  Analyse(stream.bytes(), {{kMovieParamAudioAfterVideo, 1}});
  EXPECT_EQ(Consumed(2).bytes, just_in + unstamped + later)
      << "dropped: before any video stamp, and unstamped or too early before the first audio taken";
  MediaMovieLayerClose(handle_);
  Consumed(2) = {};
  // The same stream without the parameter delivers all six audio packets, which shows that the
  // drops came from the parameter alone.
  Analyse(stream.bytes());
  EXPECT_EQ(Consumed(2).bytes, early + stamped + too_early + just_in + unstamped + later);
}

TEST_F(MovieAnalysisTest, BytesThatStartNoUnitAreSkippedAndCounted) {
  const std::string video = Payload(120, 1);
  // A pack header of 12 bytes and one video packet, the smallest stretch the analysis can parse
  // here as a unit.
  const std::string unit = SystemStreamWriter().Pack().Packet(0xE0, video).bytes();
  struct Case {
    const char* name;
    std::string stream;
    uint64_t skipped;
  };
  const Case cases[] = {
      {"garbage before a pack", "garbage" + unit + SystemStreamWriter().End().bytes(), 7},
      {"one unit of zero padding at once", unit + std::string(2048, '\0') + unit + SystemStreamWriter().End().bytes(),
       2048},
      {"a pack that no packet follows is counted as skipped",
       SystemStreamWriter().Pack().bytes() + "garbage" + unit + SystemStreamWriter().End().bytes(), 12 + 7},
      {"bytes left at the end of an input without an end code", unit + "ab", 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Consumed(1) = {};
    Analyse(test.stream);
    EXPECT_EQ(Counter(2), test.skipped);
    // The cases carry one or two such units, so the output must be a whole number of payloads. A
    // partial payload, or garbage passed on as video, would leave a remainder.
    EXPECT_EQ(Consumed(1).bytes.size() % video.size(), 0u);
    EXPECT_GE(Consumed(1).bytes.size(), video.size());
    EXPECT_EQ(MediaMovieGetHandlerWordB(object(), kMovieSetAnalysis), 1);
    EXPECT_EQ(MediaMovieGetStreamAttrB(object(), kMovieSlotVideo), 1) << "the outputs end with the analysis";
    MediaMovieLayerClose(handle_);
  }
}

TEST_F(MovieAnalysisTest, AnEndCodeEndsTheAnalysisUnlessParameter49LetsItGoOn) {
  const std::string first = Payload(100, 1), second = Payload(110, 2);
  SystemStreamWriter stream;
  // The end code's 4 bytes and the 60 zeros fill one 64-byte unit, so with kMovieParamEndUnit at
  // 64 the next pack starts just where the analysis goes on.
  stream.Pack().Packet(0xE0, first).End().Raw(std::string(60, '\0')).Pack().Packet(0xE0, second).End();
  Analyse(stream.bytes());
  EXPECT_EQ(Consumed(1).bytes, first);
  // The pack header has 12 bytes, the header of a packet without a stamp 7, the payload 100 and
  // the end code 4, which makes 123.
  EXPECT_EQ(MovieSetOf(object(), kMovieSetAnalysis).end_position, 12 + 7 + 100 + 4)
      << "where the end code's unit ends in the input";
  MediaMovieLayerClose(handle_);
  Consumed(1) = {};
  Analyse(stream.bytes(), {{kMovieParamEndGoesOn, 1}, {kMovieParamEndUnit, 64}});
  EXPECT_EQ(Consumed(1).bytes, first + second) << "the end code's unit of 64 bytes is passed over";
  EXPECT_EQ(Counter(2), 0u) << "the unit after an end code is not counted as skipped";
}

TEST_F(MovieAnalysisTest, TheHeaderSectorGoesToThePrivateOutputOnceWithTheBytesBeforeItsPayload) {
  qvr1::testing::MovieHeaderLayout layout;
  layout.video.push_back({});
  const std::vector<uint8_t> sector = qvr1::testing::WriteMovieHeader(layout);
  const std::string header(sector.begin(), sector.end());
  layout.value_a = 99;  // a later header of other content, which is not kept
  const std::vector<uint8_t> later_sector = qvr1::testing::WriteMovieHeader(layout);
  const std::string later(later_sector.begin(), later_sector.end());
  // Guards the test itself: with equal sectors, keeping the wrong one would go unnoticed.
  ASSERT_NE(later, header);
  const std::string video = Payload(64, 3);
  // Video units of 2048 bytes that bring the header sector to `before_end` bytes before the input ring's end, so
  // that it wraps round it: 100, its payload runs across the end; 10, its payload starts past the end, in the
  // ring's mirror.
  for (const int32_t before_end : {0, 100, 10}) {
    SCOPED_TRACE(before_end);
    SystemStreamWriter filler;
    std::string filler_video;
    if (before_end != 0) {
      const int32_t units = (kMovieInputRing - before_end) / 2048;
      for (int32_t k = 0; k <= units; ++k) {
        // A pack header and a packet header take 12 + 7 = 19 bytes, so a payload of 2029 makes a
        // full unit of 2048. The last unit takes what is left: with a ring of whole 2048-byte
        // units and before_end 100 that is 1948 bytes, of which 1929 are payload.
        const std::string payload = Payload(k < units ? 2048 - 19 : (kMovieInputRing - before_end) % 2048 - 19, 4);
        filler.Pack().Packet(0xE0, payload);
        filler_video += payload;
      }
      // The wrap happens at the intended byte only if the filler has exactly this length.
      ASSERT_EQ(filler.bytes().size(), static_cast<size_t>(kMovieInputRing - before_end));
    }
    Consumed(1) = {};
    SystemStreamWriter stream;
    stream.Raw(filler.bytes()).Raw(header).Pack().Packet(0xE0, video).Raw(later).End();
    ASSERT_NE(Open(stream.bytes()), 0u);
    GuestBuffer ring(4096);
    const uint32_t private_buffer = MediaSbufCreate(ring, 4096, 0);
    ASSERT_NE(private_buffer, 0u);
    GuestBuffer entry(16);
    // The first word of the slot's entry is the stream buffer. The private output is attached by
    // hand, after the open and before the first pass, so that the header sector finds it in place.
    rex::Store<uint32_t>(entry, private_buffer);
    MediaMovieSetStreamBlock(object(), kMovieSlotPrivate, 0, entry);
    AnalyseToEnd();
    // One sector only: the later header is recognised but not added to the output.
    EXPECT_EQ(media::BufferBytes(private_buffer, kMediaLaneData), 2048);
    EXPECT_TRUE(std::string(rex::GuestPtr<char>(ring.address()), 2048) == header);
    EXPECT_EQ(MovieAt(object()).info.valid, 1);
    // The video on both sides of the header arrives complete, so the sector was neither passed on
    // as video nor allowed to swallow any.
    EXPECT_TRUE(Consumed(1).bytes == filler_video + video);
    media::BufferRelease(private_buffer);
    MediaMovieLayerClose(handle_);
  }
}

TEST_F(MovieAnalysisTest, ANinthAnalysisFindsNoDemultiplexer) {
  std::vector<std::unique_ptr<GuestBuffer>> objects;
  for (int32_t k = 0; k < kMovieAnalysisDemuxCount; ++k) {
    objects.push_back(std::make_unique<GuestBuffer>(kMovieObjectSize + 8));
    // Movie objects are aligned to 8 bytes. Rounding up moves the address by at most 7, which the
    // 8 spare bytes of each buffer cover: an address ending in 4 moves on by 4.
    ASSERT_EQ(MediaMovieAnalysisOpen((objects.back()->address() + 7) & ~7u), 0u);
  }
  GuestBuffer ninth(kMovieObjectSize + 8);
  EXPECT_EQ(MediaMovieAnalysisOpen((ninth.address() + 7) & ~7u), kMovieAnalysisNoDemux);
  EXPECT_EQ(g_analysis_errors, std::vector<uint32_t>{kMovieAnalysisNoDemux});
  // The demultiplexers come from a fixed set, so each one taken here is given back for later
  // tests.
  for (const auto& object : objects) EXPECT_EQ(MediaMovieAnalysisClose((object->address() + 7) & ~7u), 0u);
}

TEST_F(MovieAnalysisTest, RoutesHooksAndTheNotificationSeeThePackets) {
  const std::string video = Payload(100, 1), routed = Payload(90, 2), audio = Payload(80, 3);
  SystemStreamWriter stream;
  stream.Pack().Packet(0xE0, video, 3000).Packet(0xC1, routed, 2000).Packet(0xC0, audio, 1000).End();
  ASSERT_NE(Open(stream.bytes()), 0u);
  GuestBuffer ring(1024);
  const uint32_t route = MediaSbufCreate(ring, 1024, 0);
  MovieAnalysis& analysis = MovieWordsOf(object()).analysis;
  // The route table starts at stream number 0xBC, so 0xC1 is found at index 5.
  analysis.routes[0xC1 - 0xBC] = route;
  analysis.route_callback = rex::GuestAddressOfFunction<&RecordRouted>();
  analysis.route_user = 7;
  MovieWordsOf(object()).notify_function = rex::GuestAddressOfFunction<&RecordNotice>();
  MovieWordsOf(object()).notify_user = 5;
  // The event list and the refusal counter are global, and the exact comparisons below need both
  // to start from nothing.
  g_analysis_events.clear();
  g_hook_refusals = 0;
  *gMoviePacketHook = rex::GuestAddressOfFunction<&HoldFirstVideo>();
  AnalyseToEnd();
  *gMoviePacketHook = 0;
  EXPECT_EQ(g_hook_refusals, 1);
  EXPECT_EQ(Consumed(1).bytes, video) << "held back once, written when offered again";
  EXPECT_EQ(Consumed(1).stamps, std::vector<int64_t>{3000}) << "queued once";
  EXPECT_EQ(Consumed(2).bytes, audio) << "the routed stream does not reach the audio slot";
  EXPECT_EQ(std::string(rex::GuestPtr<char>(ring.address()), routed.size()), routed);
  // The video notice appears twice because the held packet is parsed again from the start, while
  // its bytes and stamp are written once. For the routed packet the notice comes before the route
  // callback.
  const std::vector<std::string> expected = {"notice 5:224,3000", "notice 5:224,3000", "notice 5:193,2000",
                                             "route 7:193", "notice 5:192,1000"};
  EXPECT_EQ(g_analysis_events, expected) << "a packet offered again is parsed again";
  media::BufferRelease(route);
}

TEST_F(MovieAnalysisTest, Parameter75StillParsesOneUnitAPass) {
  const std::string a = Payload(100, 1), b = Payload(110, 2), c = Payload(120, 3);
  SystemStreamWriter stream;
  stream.Pack().Packet(0xE0, a).Packet(0xE0, b).Packet(0xE0, c).End();
  ASSERT_NE(Open(stream.bytes()), 0u);
  // A budget of 0 bytes must not stall the analysis: each pass still has to take one unit.
  MediaMovieSetParam(object(), kMovieParamByteBudget, 0);
  for (const std::string& expected : {a, a + b, a + b + c}) {
    // Passes are run one at a time, since AnalyseToEnd would hide how much each of them delivers.
    MediaServerExec();
    EXPECT_EQ(Consumed(1).bytes, expected);
  }
}

// The can-parse decision and the resynchronisation on a bare movie object
// whose input slot is a 64-byte range of guest memory.
TEST_F(MovieAnalysisTest, TheStepWaitsSkipsOrEndsByWhatIsBuffered) {
  // Room for rounding the address up to a multiple of 8.
  GuestBuffer object(kMovieObjectSize + 8);
  const uint32_t movie = (object.address() + 7) & ~7u;
  GuestBuffer range(64);
  MovieHandle& record = MovieAt(movie);
  MovieHandlerSet& set = record.handler_sets[kMovieSetAnalysis];
  set.input_slot = 0;
  // Without any output, only the decision and the skip count are at work here.
  set.default_slot = set.second_output = set.third_output = kMovieNoSlot;
  set.end_position = -1;
  record.stream_slots[0].ring_reader = 1;
  record.stream_slots[0].area_base = range.address();
  record.stream_slots[0].area_size = 64;
  // Zeros are skipped a unit at a time, so 19 of them give a skip of 16 and not 19.
  MovieWordsOf(movie).unit_size = 16;
  const std::string pack = SystemStreamWriter().Pack().bytes();
  const std::string end = SystemStreamWriter().End().bytes();
  struct Case {
    const char* name;
    std::string bytes;
    uint32_t offset;  // into the range
    int32_t input_ended, tail_param;
    uint32_t can_parse;
    int32_t skip;
    int32_t analysis_ended;
  };
  const Case cases[] = {
      {"garbage before a pack", "xyz" + pack, 0, 0, 0, 1, 3, 0},
      {"one unit of zeros with three more bytes", std::string(19, '\0'), 0, 0, 0, 1, 16, 0},
      {"two stray bytes inside the range wait", "ab", 0, 0, 0, 1, 0, 0},
      {"two stray bytes are skipped with parameter 85", "ab", 0, 0, 1, 1, 2, 0},
      {"two bytes at the end of the range are skipped", "ab", 62, 0, 0, 1, 2, 0},
      {"two bytes of an input that has ended end it", "ab", 0, 1, 0, 0, 0, 1},
      {"a pack start with fewer than 64 bytes waits", pack + "12", 0, 0, 0, 0, 0, 0},
      {"a pack start with fewer than 64 bytes is parsed once the input has ended", pack + "12", 0, 1, 0, 1, 0, 0},
      {"an end code ends the analysis", end + "1234", 0, 0, 0, 0, 0, 1},
  };
  GuestBuffer skip(4);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // The cases share one object, so each sets the end flag, the input's state and the tail
    // parameter anew.
    set.ended = 0;
    record.stream_slots[0].attr_b = test.input_ended;
    record.params[kMovieParamSkipTail] = test.tail_param;
    const uint32_t at = range.address() + test.offset;
    // Bytes of an earlier case may remain behind these, and the length passed on keeps them out of
    // view.
    std::copy(test.bytes.begin(), test.bytes.end(), rex::GuestPtr<char>(at));
    const auto length = static_cast<int32_t>(test.bytes.size());
    EXPECT_EQ(MediaMovieAnalysisCanParse(movie, at, length), test.can_parse);
    // The can-parse call is also what marks the analysis as ended, so the flag is read right after
    // it.
    EXPECT_EQ(set.ended, test.analysis_ended);
    // The skip is defined only when parsing may go on, so the skip column means nothing in rows
    // where can_parse is 0. A skip of 0 beside can_parse 1 means that nothing is passed over yet.
    if (test.can_parse != 0) {
      MediaMovieAnalysisResync(movie, at, length, skip);
      EXPECT_EQ(rex::Load<int32_t>(skip), test.skip);
    }
  }
}

// ffmpeg's system stream of MPEG-1 video and MP2 audio.
class MovieSystemStreamTest : public MovieAnalysisTest {
 protected:
  static std::string Run(const std::string& command) {
    const std::string line = command + " 2>/dev/null";
    std::string out;
    FILE* pipe = popen(line.c_str(), "r");
    if (pipe == nullptr) return out;
    char chunk[4096];
    for (size_t n; (n = fread(chunk, 1, sizeof(chunk), pipe)) > 0;) out.append(chunk, n);
    // The shell returns a non-zero status when the command fails or is not found, so a missing
    // tool fails the test here even though its error text is discarded.
    EXPECT_EQ(pclose(pipe), 0) << command;
    return out;
  }
  std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Quoted for the shell, so that a folder path with spaces stays one argument.
  std::string Path(const char* name) { return "'" + (folder_.path() / name).string() + "'"; }
};

TEST_F(MovieSystemStreamTest, ChannelBytesAndStampsEqualFfmpegsExtractions) {
  // The video starts 0.3 s after the audio, so that parameter 90 has audio to drop.
  Run("ffmpeg -v error -y -f lavfi -i testsrc=size=720x576:rate=30000/1001 -f lavfi -i "
      "sine=frequency=440:sample_rate=44100 -t 2 -vf setpts=PTS+0.3/TB -c:v mpeg1video -q:v 2 -g 12 -bf 2 -c:a mp2 "
      "-b:a 192k -f mpeg " +
      Path("clip.mpg"));
  // Copying without encoding gives the bare elementary stream, the same bytes the video consumer
  // should collect once the pack and packet headers are gone.
  Run("ffmpeg -v error -y -i " + Path("clip.mpg") + " -map 0:v -c:v copy -f mpeg1video " + Path("video.m1v"));
  Run("ffmpeg -v error -y -i " + Path("clip.mpg") + " -map 0:a -c:a copy -f mp2 " + Path("audio.mp2"));
  std::vector<int64_t> stamps;
  // With nofillin ffprobe does not work out missing times. Packets without one come as N/A and are
  // left out below, so the list holds only stamps that stand in the file, in stream order.
  std::istringstream lines(
      Run("ffprobe -v error -fflags nofillin -select_streams v:0 -show_entries packet=pts -of "
          "csv=p=0 " +
          Path("clip.mpg")));
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line != "N/A") stamps.push_back(std::stoll(line));
  }
  const std::string clip = Read(folder_.path() / "clip.mpg");
  const std::string video = Read(folder_.path() / "video.m1v");
  const std::string audio = Read(folder_.path() / "audio.mp2");
  ASSERT_GT(video.size(), static_cast<size_t>(kMovieVideoRing)) << "the video ring must wrap";
  ASSERT_FALSE(stamps.empty());

  Analyse(clip);
  EXPECT_TRUE(g_analysis_errors.empty());
  // Compared as a truth value with the sizes as the message, so a mismatch does not print both
  // streams.
  EXPECT_TRUE(Consumed(1).bytes == video) << Consumed(1).bytes.size() << " bytes against " << video.size();
  EXPECT_TRUE(Consumed(2).bytes == audio) << Consumed(2).bytes.size() << " bytes against " << audio.size();
  EXPECT_EQ(Consumed(1).stamps, stamps);
  EXPECT_EQ(Counter(0), clip.size()) << "every input byte counted as received";
  // The length is given because the text begins with zero bytes, at which a plain C string would
  // end.
  const bool end_code = clip.size() >= 4 && clip.compare(clip.size() - 4, 4, std::string("\0\0\1\xB9", 4)) == 0;
  EXPECT_EQ(Counter(1) + (end_code ? 4 : 0), clip.size()) << "parsed: all but an end code";
  const int64_t first_video = MovieWordsOf(object()).analysis.first_video_stamp;
  EXPECT_EQ(first_video, -1) << "kept only while parameter 90 holds audio back";
  MediaMovieLayerClose(handle_);

  // Parameter 90: the audio packets before the first video stamp are dropped, the rest is the same stream.
  Consumed(2) = {};
  Analyse(clip, {{kMovieParamAudioAfterVideo, 1}});
  const std::string& held = Consumed(2).bytes;
  ASSERT_FALSE(held.empty());
  // The next check needs this order: if more audio were held than ffmpeg extracted, the unsigned
  // difference of the sizes would wrap round.
  ASSERT_LT(held.size(), audio.size()) << "ffmpeg's audio starts before its video";
  // The held audio must equal the tail of the full stream. With 48,000 bytes in all and 40,000
  // kept, the comparison would start at byte 8,000.
  EXPECT_TRUE(audio.compare(audio.size() - held.size(), held.size(), held) == 0) << "only a leading part is dropped";
  EXPECT_EQ(MovieWordsOf(object()).analysis.first_video_stamp, stamps.front());
  // The earliest audio taken may come before the first video stamp by the lead at most.
  EXPECT_GE(MovieWordsOf(object()).analysis.smallest_audio_stamp[0] + kMovieAudioLeadTicks, stamps.front());
}

}  // namespace
