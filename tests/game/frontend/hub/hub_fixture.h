// The menu hub over the real task manager, draw list and loader and the
// render tests' batch fixture, whose renderer the scenes' views, lights and
// fades reach: an archive written at test time holds the hub's seventeen
// files (four stored sprite sheets of 20 images, image i placed at (10 i,
// 20 + i) with tracks of 6 and 4 frames, image 17 of 9 and 3; the panel's
// package with its table outside the file; the other files a few zero bytes;
// entry 2000 a panel package with images 5 to 9 of 40 x 20; the page viewer's
// sheet 908, its package 909 with the page numbers and its eight pages; entry
// 2001 a file whose load fails). Every step but the loader's requests is
// recorded and taken over, so the streams and the dialog are read from the
// recorder; the transitions are read from a parked transition, the scene
// requests from the flow's words, and the sounds, the menu sounds among them,
// from the sound rig (slots 0 and 1).
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "game/core/tasks/stub_no_op.h"
#include "game/frontend/hub/constants.h"
#include "game/frontend/hub/hub_elements.h"
#include "game/frontend/hub/hub_frame.h"
#include "game/frontend/hub/hub_panel.h"
#include "game/frontend/hub/hub_states.h"
#include "game/frontend/records/hub_records.h"
#include "game/render/resources/pool.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/services/input/pads.h"
#include "tests/game/frontend/parked_transition.h"
#include "tests/game/frontend/widget_fixture.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/services/loader_counts.h"
#include "tests/game/services/loader_rig.h"
#include "tests/game/ui/test_sheets.h"
#include "tests/support/doubles/calls_heard.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/files/lzx_file.h"
#include "tests/support/guest/drive_until.h"
#include "tests/support/sound/played_sounds.h"
#include "tests/support/sound/sound_driver_rig.h"

namespace qvr1::testing {

class HubTest : public WidgetFixture<BatchTest> {
 protected:
  static constexpr int32_t kHubTestEntries = 2400;
  static constexpr int32_t kHubTestImages = 20;
  static constexpr int32_t kAppearFrames = 9;
  static constexpr int32_t kConfirmFrames = 6;
  static constexpr int32_t kPanelPackageEntry = 2000;  // a panel package the tests load themselves
  static constexpr int32_t kFirstPageEntry = 1279;
  static constexpr int32_t kCorruptEntry = 2001;

  void BeforeWidgets() override { rig_.Start(32, 32, ArchiveEntries()); }
  // The test archive's size and the entries a derived fixture adds to the hub's.
  virtual int32_t ArchiveEntries() const { return kHubTestEntries; }
  virtual void AddEntries(std::vector<std::vector<uint8_t>>& /*entries*/) {}
  void AfterWidgets() override { rig_.Stop(); }
  void SetUp() override {
    WidgetFixture::SetUp();
    // Guards for the paths the hub's tests take. The loads and the transitions and the banks' silencing run: a
    // test reads the transition record and the sounding voices.
    recorder_.stand_ins.IfAsked("StreamPlay") = Gives(int32_t{0});
    recorder_.stand_ins.IfAsked("DialogOpen") = Gives(int32_t{-1});
    recorder_.otherwise = kSkip;
    recorder_.stand_ins.IfAsked(
        {"LoaderRequest", "TransitionStartCover", "TransitionStartUncover", "TransitionStartCoverSound",
         "TransitionStartUncoverFull", "SoundCommandKillBank", "SoundCommandStopSound", "SoundCommandStopBank"},
        kLetRun);
    std::vector<std::vector<uint8_t>> entries(ArchiveEntries());
    for (int32_t id : hub::kFileIds) entries[id].assign(16, 0);
    for (int32_t id : {910, 906, 2325, 539}) entries[id] = StoredSheet();
    entries[912].assign(24, 0);
    entries[912][20] = 0xFF;  // its image table would lie far outside the file
    const uint32_t panel = PoolSheet({{5, 40, 20}, {6, 40, 20}, {7, 40, 20}, {8, 40, 20}, {9, 40, 20}});
    entries[kPanelPackageEntry].assign(rex::GuestPtr<uint8_t>(panel),
                                       rex::GuestPtr<uint8_t>(panel) + PoolBlockSize(panel));
    PoolFree(panel);
    // The page viewer's files: set 1's sheet, its package with the page numbers
    // 8 to 15 (8 + n wide), and the eight pages, page p's image 0 100 + p wide.
    entries[908] = StoredSheet();
    entries[909] = PackageBytes(
        {{8, 8, 6}, {9, 9, 6}, {10, 10, 6}, {11, 11, 6}, {12, 12, 6}, {13, 13, 6}, {14, 14, 6}, {15, 15, 6}});
    for (int16_t page = 0; page < 8; ++page) {
      entries[kFirstPageEntry + page] = PackageBytes({{0, static_cast<int16_t>(100 + page), 50}});
    }
    entries[kCorruptEntry] = TruncatedCompressedFile();
    AddEntries(entries);
    rig_.OpenArchive(0, "data.afs", entries);
    gGameState->first_visit = 1;
    gGameState->save_user = 0;
    // No room for positioned draws: the elements post nothing and the list
    // draws nothing; the panel's package places its image table outside the
    // file, so the panel draws nothing either.
    *gDrawScratch = {0, 0, 0, 0};
    *gSceneRequest = kNoScene;
    *gFlowSignal = 0;
    transition_.emplace();
    sound_.emplace(std::initializer_list<int32_t>{0, 1});
    frame_sounds_.emplace(*sound_);
    calls_heard_.emplace(recorder_);
  }
  void TearDown() override {
    HubScreenRelease();
    calls_heard_.reset();
    frame_sounds_.reset();
    sound_.reset();
    transition_.reset();
    WidgetFixture::TearDown();
  }

 public:
  // A stored sheet: '#', the image count, then the table, each image with one
  // two frame keys and two part keys (frames 0 and 100); offsets from the file's start.
  static std::vector<uint8_t> StoredSheet(int32_t images = kHubTestImages) {
    constexpr uint32_t kTable = 32;
    const uint32_t frames = kTable + images * sizeof(ShapeEntry);
    const uint32_t parts = frames + 2 * images * sizeof(ShapeFrameKey);
    std::vector<uint8_t> bytes(parts + 2 * images * sizeof(ShapePartKey));
    SpriteSheet header{};
    header.marker = kSpriteSheetStored;
    header.image_count = images;
    header.image_table = kTable;
    std::memcpy(bytes.data(), &header, sizeof(header));
    for (int32_t i = 0; i < images; ++i) {
      ShapeEntry entry{};
      const bool appear = i == hub::kCursorAppear;
      entry.frame_period = appear ? kAppearFrames : (i == hub::kCursorConfirm ? kConfirmFrames : 6);
      entry.part_period = appear ? 3 : 4;
      entry.frame_key_count = 2;
      entry.frame_keys = frames + 2 * static_cast<uint32_t>(i) * sizeof(ShapeFrameKey);
      entry.part_key_count = 2;
      entry.part_keys = parts + 2 * static_cast<uint32_t>(i) * sizeof(ShapePartKey);
      std::memcpy(bytes.data() + kTable + i * sizeof(ShapeEntry), &entry, sizeof(entry));
      ShapeFrameKey key{};
      key.position = Vec4{10.0f * static_cast<float>(i), 20.0f + static_cast<float>(i), 0.0f, 1.0f};
      std::memcpy(bytes.data() + entry.frame_keys, &key, sizeof(key));
      key.frame = 100;
      std::memcpy(bytes.data() + entry.frame_keys + sizeof(key), &key, sizeof(key));
      ShapePartKey part{};
      part.frame = 100;
      std::memcpy(bytes.data() + entry.part_keys + sizeof(part), &part, sizeof(part));
    }
    return bytes;
  }

  // A texture package holding these images, as the bytes of a file.
  static std::vector<uint8_t> PackageBytes(std::initializer_list<SheetImage> images) {
    const uint32_t package = PoolSheet(images);
    std::vector<uint8_t> bytes(rex::GuestPtr<uint8_t>(package),
                               rex::GuestPtr<uint8_t>(package) + PoolBlockSize(package));
    PoolFree(package);
    return bytes;
  }

 protected:
  static void HubFrame() {
    Frame();
    LoaderRig::Frame();
    frame_sounds_->EndFrame(4);
  }
  static void HubFrames(int n) {
    for (int i = 0; i < n; ++i) HubFrame();
  }
  static PadRecord& HubPad() { return gPadBlock->records[PadGetPort(0)]; }
  // One frame with these pad words, then the pad at rest again.
  static void HubFrameWith(uint16_t pressed, uint16_t repeat = 0) {
    HubPad().pressed = pressed;
    HubPad().repeat = repeat;
    HubFrame();
    HubPad().pressed = 0;
    HubPad().repeat = 0;
  }
  static uint32_t MainUpdate() {
    const uint32_t main = (*HubTasks)[hub::kMainSlot];
    return main == 0 ? 0 : static_cast<uint32_t>(rex::GuestPtr<TaskRecord>(main)->update);
  }
  template <auto State>
  static bool HubIn() {
    return MainUpdate() == rex::GuestAddressOfFunction<State>();
  }
  static HubWork& Work() { return HubWorkOf((*HubTasks)[hub::kMainSlot]); }
  // Loads and starts the hub and runs it until its set-up is over.
  void Open() {
    HubScreenLoad();
    HubScreenStart();
    DriveUntil([] { HubFrame(); }, [] { return !HubIn<&HubStateSetup>(); }, "the hub's files");
  }
  // Opens the hub and runs it to its menu.
  void OpenToMenu() {
    Open();
    HubFrames(hub::kOpeningFrames + kAppearFrames);
    ASSERT_TRUE(HubIn<&HubStateSelect>());
  }
  // The menu sounds (slot 0) started since the last call or ForgetHeard, in order; the steps heard are
  // forgotten with them.
  std::vector<int32_t> Sounds() {
    frame_sounds_->EndFrame(4);  // the sounds played outside a frame
    std::vector<int32_t> sounds = frame_sounds_->On(0);
    ForgetHeard();
    return sounds;
  }
  // Forgets the steps heard and the sounds played.
  void ForgetHeard() {
    recorder_.heard.clear();
    frame_sounds_->EndFrame(4);
    frame_sounds_->Forget();
  }
  int Heard(std::string_view name) const {
    int n = 0;
    for (const HeardStep& step : recorder_.heard) n += step.name == name ? 1 : 0;
    return n;
  }

  LoaderRig rig_;
  StepRecorder recorder_;
  std::optional<ParkedTransition> transition_;
  std::optional<SoundDriverRig> sound_;
  // The sounds each hub frame started, noted at its end, the driver then run past its repeat filter so that every
  // press's sound is read; static, as the frames are.
  static inline std::optional<PlayedSounds> frame_sounds_;
  std::optional<qvr1::testing::CallsHeard> calls_heard_;
};

}  // namespace qvr1::testing
