// Screen J frame by frame over the real loader (its fourteen files in archives
// written at test time), task manager and renderer, the sound and transition
// calls and the flow's cover heard and taken over: the queue order, the
// start-up with the sound library, the bank, the package the system work
// adopts, the fixed buffer and scene request 1; the mends (a file 2042 too large for its buffer, a sound library that
// does not start, the requests a release or a second load closes); and the
// four pages' lengths with and without START, their cover hand-overs and their
// placement on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/fighter_core/fighter_skills.h"
#include "game/core/data/prepared_blocks.h"
#include "game/core/data/run_once.h"
#include "game/core/memory/mem_heap.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/screen_j/constants.h"
#include "game/frontend/screen_j/screen_j.h"
#include "game/render/view/render_settings.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_address.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/services/input/pads.h"
#include "game/services/loader/file_words.h"
#include "game/services/loader/loader.h"
#include "game/sound/sound_commands.h"
#include "game/ui/draw_list/draw_list.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "tests/game/frontend/options/options_fixture.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/services/loader_counts.h"
#include "tests/game/services/loader_rig.h"
#include "tests/support/doubles/calls_heard.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/drive_until.h"
#include "tests/support/host/log_capture.h"
#include "tests/support/screens/screen_j_files.h"

// The suite's stand-in for the package preparation: it keeps the images' sizes and gives them no texture.
void ScreenJTestPrepare(uint32_t block) {
  const int32_t count = rex::Load<int32_t>(block + 16);
  const uint32_t table = block + rex::Load<uint32_t>(block + 20);
  for (int32_t i = 0; i < count; ++i) rex::Store<uint32_t>(block + rex::Load<uint32_t>(table + 4 * i) + 20, 0u);
  PreparedBlockRecord(block);
}
REX_FUNC(ScreenJTestPrepare);

namespace {

using qvr1::testing::Gives;
using qvr1::testing::StepArguments;

constexpr int32_t kArchiveEntries = 2043;  // up to file 2042
constexpr uint32_t kSkillTableAddress = 0x40123450;
constexpr uint32_t kFixedMark = 0x4A4A4A4A;  // the first word of the test's file 2042

uint32_t Word(StepArguments arguments, size_t i) { return std::get<uint32_t>(arguments[i]); }
// The byte count the loader gives a file of `id`: its whole sectors.
uint32_t LoadedBytes(int32_t id) {
  const auto size = static_cast<uint32_t>(qvr1::testing::ScreenJFile(id).size());
  return (size + 2047) / 2048 * 2048;
}

class ScreenJTest : public qvr1::testing::OptionsFixture<qvr1::testing::BatchTest> {
 protected:
  void SetUp() override {
    OptionsFixture<BatchTest>::SetUp();
    rig_.Start(16, 16, kArchiveEntries, false);
    *gSceneRequest = kNoScene;
    *gScenePending = kNoScene;
    *gFlowSignal = 0;
    *gFrameWidth = 640.0f;
    *gFrameHeight = 480.0f;
    for (uint32_t p = 0; p < kPadCount; ++p) gPadBlock->player_map[p] = static_cast<int32_t>(p);
    RunOnceTable& table = *gRunOnceTable;
    table = RunOnceTable{};
    table.count = -1;
    table.entries[0].function = rex::GuestAddressOfFunction<&ScreenJTestPrepare>();
    std::copy_n("RPK", 3, table.entries[0].tag);
    *gSkillTable = kSkillTableAddress;
    *gSoundLoadState = 0u;
    ScreenJReset();
    steps_.otherwise = qvr1::testing::kSkip;
    steps_.stand_ins["LoaderRequest"] = [](StepArguments) { return std::optional<StepValue>{}; };
    steps_.stand_ins["SoundDriverInit"] = Gives(0);
    steps_.stand_ins["SoundCommandLoadBank"] = [this](StepArguments a) -> std::optional<StepValue> {
      const SoundCue& cue = *rex::GuestPtr<SoundCue>(Word(a, 0));
      cue_ = {static_cast<uint32_t>(cue.slot.Get()), cue.key_map_size, cue.bank_size, cue.key_map_or_sound,
              cue.bank_address};
      return std::monostate{};
    };
    steps_.stand_ins.IfAsked("TransitionStartCover") = [this](StepArguments a) -> std::optional<StepValue> {
      cover_done_ = Word(a, 1);
      return std::monostate{};
    };
    requests_before_ = qvr1::testing::RequestsTaken();
  }
  void TearDown() override {
    ScreenJRelease();
    rig_.Stop();
    OptionsFixture<BatchTest>::TearDown();
  }

  // The archives: slot 0 with the screen's files (file 2042 `fixed_bytes` long), slot 2 with the two common ones.
  // `last_page`, when given, is file 54.
  void OpenArchives(size_t fixed_bytes = 64, const std::vector<uint8_t>& last_page = {}) {
    std::vector<std::vector<uint8_t>> entries(kArchiveEntries);
    qvr1::testing::PlaceScreenJFiles(0, entries);
    entries[2042].assign(fixed_bytes, 0x4A);
    if (!last_page.empty()) entries[54] = last_page;
    rig_.OpenArchive(0, "data" + std::to_string(++archives_) + ".afs", entries);
    std::vector<std::vector<uint8_t>> common;
    qvr1::testing::PlaceScreenJFiles(2, common);
    rig_.OpenArchive(2, "common.afs", common);
  }
  void LoadAndStart() {
    qvr1::testing::CallsHeard calls_heard(steps_);
    ScreenJLoad();
    ScreenJStart();
  }
  void Frame(uint16_t pressed = 0) {
    PadRecord& record = gPadBlock->records[0];
    record.pressed = pressed;
    {
      qvr1::testing::CallsHeard calls_heard(steps_);
      auto& arena = render().frame_arena[render().frame_index & 1];
      arena.top = arena.base;
      DrawListClear();
      gDrawScratch->cursor = gDrawScratch->start;
      TaskRunAll();
      batches_ = TakeDrawnBatches();
    }
    qvr1::testing::LoaderRig::Frame();
    record.pressed = 0;
    ++frame_;
  }
  static uint32_t Update() {
    const uint32_t task = gScreenJ->main_task;
    return task == 0 ? kTaskIdle : rex::GuestPtr<TaskRecord>(task)->update.Get();
  }
  template <auto State>
  static bool In() {
    return gScreenJ->main_task != 0 && Update() == rex::GuestAddressOfFunction<State>();
  }
  // Runs frames until the main task is in `State`; false when it never gets there.
  // The loader reads on its workers: frames run until it has finished with every request the screen holds.
  template <auto State>
  bool RunUntil(int32_t limit = 50) {
    const auto loading = [] {
      const ScreenJWork& j = *gScreenJ;
      return FileWordLoading(j.sound_lib_request) || FileWordLoading(j.package_request) ||
             std::any_of(std::begin(j.requests), std::end(j.requests),
                         [](const rex::be<uint32_t>& request) { return FileWordLoading(request); });
    };
    qvr1::testing::DriveUntil([this] { Frame(); }, [&] { return In<State>() || !loading(); }, "screen J's files");
    for (int32_t i = 0; i < limit && !In<State>(); ++i) Frame();
    return In<State>();
  }
  std::vector<std::string> Lines(std::initializer_list<std::string_view> names) const {
    return qvr1::testing::HeardLines(
        steps_, [&](std::string_view name) { return std::find(names.begin(), names.end(), name) != names.end(); });
  }
  static bool Heard(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // The start-up with the identity record in use, up to page A.
  void StartPages(const std::vector<uint8_t>& last_page = {}) {
    gGameState->identity[11] = 1;
    OpenArchives(64, last_page);
    LoadAndStart();
    ASSERT_TRUE(RunUntil<&ScreenJPageAState>());
  }
  // Runs the page state until it starts its cover (or the flow's); the frames it lasted, -1 when it never ended.
  int32_t PageLength(uint32_t state, int32_t press_at) {
    for (int32_t n = 1; n <= 400; ++n) {
      if (Update() != state) return -1;
      Frame(n == press_at ? screen_j::kSkipButton : 0);
      if (Update() != state) return n;
    }
    return -1;
  }
  // Pages A to C each end on their first frame and their covers complete.
  void SkipToPageD() {
    for (int32_t p = 0; p < 3; ++p) {
      PageLength(Update(), 1);
      Frame();
      CoverDone();
    }
    ASSERT_TRUE(In<&ScreenJPageDState>());
  }
  // The cover has completed: the transition calls its done callback.
  void CoverDone() {
    ASSERT_NE(cover_done_, 0u);
    const uint32_t done = cover_done_;
    cover_done_ = 0;
    qvr1::testing::CallsHeard calls_heard(steps_);
    rex::GuestCall(done);
  }

  qvr1::testing::LoaderRig rig_;
  qvr1::testing::StepRecorder steps_;
  std::array<uint32_t, 5> cue_{};
  uint32_t cover_done_ = 0;
  int32_t requests_before_ = 0;
  int32_t frame_ = 0;
  int32_t archives_ = 0;
  std::vector<qvr1::testing::DrawnBatch> batches_;
};

TEST_F(ScreenJTest, TheFourteenFilesAreQueuedInOrderAndTheStartUpPostsScene1) {
  OpenArchives();
  LoadAndStart();
  std::vector<std::string> expected;
  for (const int32_t id : qvr1::testing::ScreenJFileIds())
    expected.push_back("LoaderRequest(" + std::to_string(id) + ",0,0)");
  EXPECT_EQ(Lines({"LoaderRequest"}), expected);

  ASSERT_TRUE(RunUntil<&ScreenJStateWaitData>());
  const std::vector<StepValue> init = steps_.ArgumentsOf("SoundDriverInit");
  ASSERT_EQ(init.size(), 3u);
  EXPECT_EQ(rex::Load<uint8_t>(std::get<uint32_t>(init[1]) + 6), 3) << "the set-up file's data: its version 2.3";
  EXPECT_EQ(std::get<uint32_t>(init[2]), LoadedBytes(0x20001)) << "the set-up file's byte count";
  // The system work adopts a copy of the common package, of the loaded file's byte count.
  const uint32_t package = SystemWorkAt(SystemWorkBlock()).switches.side_bar_package;
  ASSERT_NE(package, 0u);
  EXPECT_EQ(rex::GuestPtr<MemAllocationHeader>(package - sizeof(MemAllocationHeader))->requested_size,
            LoadedBytes(0x20000));
  const std::vector<uint8_t> common = qvr1::testing::ScreenJFile(0x20000);
  EXPECT_TRUE(std::equal(common.begin(), common.end(), rex::GuestPtr<uint8_t>(package)));
  EXPECT_EQ(cue_[0], 0u) << "sequence slot 0";
  EXPECT_EQ(cue_[1], LoadedBytes(473));
  EXPECT_EQ(cue_[2], LoadedBytes(472));
  EXPECT_EQ(rex::Load<uint8_t>(cue_[3]), '0') << "the key map's data";
  EXPECT_EQ(rex::Load<uint8_t>(cue_[4] + 1), 2) << "the bank's data: its version 2.1";
  EXPECT_EQ(gScreenJ->sound_lib_request, 0u);
  EXPECT_EQ(gScreenJ->package_request, 0u);

  ASSERT_TRUE(RunUntil<&ScreenJStateSkipPages>());
  EXPECT_EQ(*gFlowSignal, 1);
  EXPECT_EQ(*gSceneRequest, 1);
  EXPECT_EQ(*gSceneArg, 0);
  const std::vector<std::string> ends = {"TransitionStartCoverSound(10,0)", "TransitionStartUncover(-1,0,0)"};
  EXPECT_EQ(Lines({"TransitionStartCoverSound", "TransitionStartUncover"}), ends);
  const uint32_t buffer = *gFixedLoadBuffer;
  EXPECT_EQ(rex::Load<uint32_t>(buffer), kFixedMark) << "file 2042 in the fixed buffer";
  EXPECT_EQ(*gSkillTable, buffer) << "file 2042 is the skill table";
  EXPECT_EQ(rex::Load<uint32_t>(buffer + 20), buffer) << "the skill table's address at +20";
  for (const rex::be<uint32_t>& request : gScreenJ->requests) EXPECT_EQ(request, 0u);
  EXPECT_EQ(qvr1::testing::RequestsTaken(), requests_before_) << "every request is closed";
  for (const rex::be<uint32_t>& sheet : gScreenJ->sheets) {
    ASSERT_NE(sheet, 0u);
    EXPECT_TRUE(PreparedBlockKnown(sheet)) << "relocated";
  }
  for (const rex::be<uint32_t>& block : gScreenJ->data) {
    ASSERT_NE(block, 0u);
    EXPECT_TRUE(PreparedBlockKnown(block)) << "prepared";
  }

  steps_.heard.clear();
  Frame();
  EXPECT_EQ(Lines({"TransitionStartCoverSound", "TransitionStartUncover", "TransitionStartCover"}),
            (std::vector<std::string>{"TransitionStartCoverSound(10,0)", "TransitionStartUncover(-1,0,0)",
                                      qvr1::testing::FlowCoverLine(10)}))
      << "without pages the screen covers with the flow's transition one frame after the data";
  EXPECT_EQ(Update(), rex::GuestAddressOfFunction<&StubNoOp>());
}

TEST_F(ScreenJTest, TheSetUpWaitsForTheBankToLoad) {
  steps_.stand_ins["SoundCommandLoadBank"] = [](StepArguments) -> std::optional<StepValue> {
    *gSoundLoadState = 3u;
    return std::monostate{};
  };
  OpenArchives();
  LoadAndStart();
  ASSERT_FALSE(RunUntil<&ScreenJStateSkipPages>()) << "the bank is still loading";
  EXPECT_TRUE(In<&ScreenJStateTakeData>());
  *gSoundLoadState = 0u;
  Frame();
  EXPECT_TRUE(In<&ScreenJStateSkipPages>());
}

TEST_F(ScreenJTest, MendsTheOversizedFixedFileAndTheSilentSoundLibrary) {
  struct Case {
    const char* what;
    size_t fixed_bytes;
    int32_t init_result;
    uint32_t first_fixed_word;  // of the fixed buffer afterwards
    bool table_in_buffer;       // the skill table is the buffer afterwards, else it stays where it was
    bool bank_loaded;
    const char* logged;
  };
  const Case cases[] = {
      {"a file 2042 that fits", screen_j::kFixedBufferBytes, 0, kFixedMark, true, true, nullptr},
      {"a file 2042 larger than the buffer", screen_j::kFixedBufferBytes + 1, 0, 0, false, true,
       "screen J: file 2042 holds 67584 bytes, more than its fixed buffer of 65536; it is refused"},
      {"a sound library that does not start", 64, 7, kFixedMark, true, false,
       "screen J: the sound library did not start (code 0x00000007); the game goes on without sound"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenJRelease();
    ScreenJReset();
    steps_.heard.clear();
    if (*gFixedLoadBuffer != 0) rex::Store<uint32_t>(*gFixedLoadBuffer, 0u);
    *gSkillTable = kSkillTableAddress;
    steps_.stand_ins["SoundDriverInit"] = Gives(c.init_result);
    *gSceneRequest = kNoScene;
    qvr1::testing::LogCapture log;
    OpenArchives(c.fixed_bytes);
    LoadAndStart();
    ASSERT_TRUE(RunUntil<&ScreenJStateSkipPages>());
    EXPECT_EQ(rex::Load<uint32_t>(*gFixedLoadBuffer), c.first_fixed_word);
    const uint32_t table = c.table_in_buffer ? uint32_t{*gFixedLoadBuffer} : kSkillTableAddress;
    EXPECT_EQ(*gSkillTable, table);
    EXPECT_EQ(rex::Load<uint32_t>(*gFixedLoadBuffer + 20), table);
    EXPECT_EQ(Lines({"SoundCommandLoadBank"}).size(), c.bank_loaded ? 1u : 0u);
    EXPECT_EQ(*gSceneRequest, 1) << "the screen goes on";
    if (c.logged != nullptr) {
      EXPECT_TRUE(log.Contains(c.logged));
    }
    EXPECT_EQ(qvr1::testing::RequestsTaken(), requests_before_);
  }
}

TEST_F(ScreenJTest, ALoadOrAReleaseClosesEveryRequestItHolds) {
  OpenArchives();
  LoadAndStart();
  EXPECT_EQ(qvr1::testing::RequestsTaken(), requests_before_ + 14);
  ScreenJLoad();  // again, before anything has loaded
  EXPECT_EQ(qvr1::testing::RequestsTaken(), requests_before_ + 14) << "the first load's requests are closed";
  ScreenJRelease();
  EXPECT_EQ(qvr1::testing::RequestsTaken(), requests_before_);
  EXPECT_EQ(gScreenJ->main_task, 0u);
  for (int32_t i = 0; i < 5; ++i) Frame();  // nothing of the screen runs on

  ScreenJReset();
  LoadAndStart();
  ASSERT_TRUE(RunUntil<&ScreenJStateSkipPages>());
  const uint32_t blocks = gPoolState->live_blocks;
  ScreenJRelease();
  EXPECT_EQ(gPoolState->live_blocks, blocks - kScreenJSheets - kScreenJData) << "sheets and data blocks freed";
  for (const rex::be<uint32_t>& block : gScreenJ->data) EXPECT_EQ(block, 0u);
}

TEST_F(ScreenJTest, EachPageLasts220FramesOrEndsOnStart) {
  const uint32_t pages[4] = {
      rex::GuestAddressOfFunction<&ScreenJPageAState>(), rex::GuestAddressOfFunction<&ScreenJPageBState>(),
      rex::GuestAddressOfFunction<&ScreenJPageCState>(), rex::GuestAddressOfFunction<&ScreenJPageDState>()};
  const uint32_t draws[4] = {
      rex::GuestAddressOfFunction<&ScreenJPageADraw>(), rex::GuestAddressOfFunction<&ScreenJPageBDraw>(),
      rex::GuestAddressOfFunction<&ScreenJPageCDraw>(), rex::GuestAddressOfFunction<&ScreenJPageDDraw>()};
  struct Case {
    const char* what;
    int32_t press_at[4];  // the frame of each page on which START goes down; 0 for none
    int32_t lengths[4];
  };
  const Case cases[] = {
      {"no input", {0, 0, 0, 0}, {220, 220, 220, 220}},
      {"START on each page's first frame", {1, 1, 1, 1}, {1, 1, 1, 1}},
      {"START on different frames", {100, 0, 219, 37}, {100, 220, 219, 37}},
      {"START on the last frame", {220, 220, 220, 220}, {220, 220, 220, 220}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenJRelease();
    ScreenJReset();
    StartPages();
    for (int32_t p = 0; p < 4; ++p) {
      SCOPED_TRACE(p);
      ASSERT_EQ(Update(), pages[p]);
      steps_.heard.clear();
      EXPECT_EQ(PageLength(pages[p], c.press_at[p]), c.lengths[p]);
      EXPECT_EQ(Update(), draws[p]) << "the page is drawn while the cover runs";
      if (p < 3) {
        EXPECT_TRUE(
            Heard(Lines({"TransitionStartCover"}), "TransitionStartCover(10," + std::to_string(cover_done_) + ",0)"));
        const uint32_t old_task = gScreenJ->main_task;
        Frame();
        CoverDone();
        EXPECT_NE(gScreenJ->main_task, old_task) << "each page has a task of its own";
        EXPECT_EQ(rex::GuestPtr<TaskRecord>(old_task)->update, kTaskDead) << "the old page's task ended";
        EXPECT_TRUE(Heard(Lines({"TransitionStartUncover"}), "TransitionStartUncover(-1,0,0)"));
      } else {
        EXPECT_EQ(Lines({"TransitionStartCover"}), (std::vector<std::string>{qvr1::testing::FlowCoverLine(10)}));
      }
    }
  }
}

TEST_F(ScreenJTest, PageDIgnoresStartWhileTheIdentityIsClear) {
  StartPages();
  SkipToPageD();
  gGameState->identity[11] = 0;
  EXPECT_EQ(PageLength(rex::GuestAddressOfFunction<&ScreenJPageDState>(), 5), 220);
}

TEST_F(ScreenJTest, PageDLeavesAnImageRecordAloneWhoseFlagsWordIsTheBlocksTable) {
  // File 54 with its image 0's record at +28: the record's flags word (+32) is the offset table's one entry.
  std::vector<uint8_t> block = qvr1::testing::ScreenJImageBlock(qvr1::testing::kScreenJLastPageImage);
  std::fill(block.begin() + 24, block.begin() + 96, 0);
  const auto put = [&block](size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) block[at + i] = static_cast<uint8_t>(value >> (8 * (bytes - 1 - i)));
  };
  put(32, 28, 4);        // the table's entry: the record at +28
  put(28 + 16, 640, 2);  // the record's draw size
  put(28 + 18, 480, 2);
  put(28 + 20, 96, 4);  // its image, where the writer put it
  put(28 + 24, static_cast<uint32_t>(block.size() - 96), 4);
  StartPages(block);
  SkipToPageD();
  for (int32_t i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(rex::Load<uint32_t>(gScreenJ->data[screen_j::kLastPageBlock] + 32), 28u) << "the table is unchanged";
  ASSERT_EQ(batches_.size(), 1u) << "the page is still drawn";
}

TEST_F(ScreenJTest, ThePagesPlaceTheirImagesWithOrWithoutTheScreenOffset) {
  StartPages();
  SetScreen(1.0f, 1.0f, 5.0f, 0.0f);
  struct Extent {
    float left, right, top, bottom;
    bool operator==(const Extent&) const = default;
  };
  const auto extent = [](const qvr1::testing::DrawnBatch& batch) {
    Extent e{1e9f, -1e9f, 1e9f, -1e9f};
    for (const auto& v : batch.vertices) {
      e.left = std::min(e.left, v.x), e.right = std::max(e.right, v.x);
      e.top = std::min(e.top, v.y), e.bottom = std::max(e.bottom, v.y);
    }
    return e;
  };
  // Image sizes: file 942's images 0 to 2 are 320x200, 256x128 and 400x240; file 54's image 0 is 640x480.
  struct Page {
    const char* what;
    std::vector<Extent> batches;
  };
  const Page pages[4] = {
      {"A: the box, then image 2 centred, without the offset", {{0, 640, 0, 480}, {120, 520, 120, 360}}},
      {"B: image 0 centred, without the offset", {{160, 480, 140, 340}}},
      {"C: image 1 in the fixed rectangle, with the offset", {{69, 581, 48, 432}}},
      {"D: file 54's image over the whole screen, without the offset", {{0, 640, 0, 480}}},
  };
  for (int32_t p = 0; p < 4; ++p) {
    SCOPED_TRACE(pages[p].what);
    Frame();
    ASSERT_EQ(batches_.size(), pages[p].batches.size());
    for (size_t b = 0; b < batches_.size(); ++b) EXPECT_EQ(extent(batches_[b]), pages[p].batches[b]);
    if (p == 3) break;
    PageLength(Update(), 1);
    Frame();
    CoverDone();
  }
  const uint32_t record = gScreenJ->data[screen_j::kLastPageBlock] + 48;  // the block's first texture entry
  EXPECT_EQ((rex::Load<uint32_t>(record + 4) >> 5) & 0xF, 3u) << "page D's field in its image record";
}

}  // namespace
