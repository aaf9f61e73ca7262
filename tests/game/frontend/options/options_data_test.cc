// The data page over the real system dialog and save layer (the content
// package of the test profile in a temporary folder): settings changed, saved,
// reset and loaded come back byte for byte; a sealed record that carries
// values outside the game's ranges loads clamped and logged; a save whose
// record cannot be had opens no dialog.
#include "game/frontend/options/pages/data_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "game/core/tasks/task_create_named.h"
#include "game/frontend/options/shared/big_menu_work.h"
#include "game/frontend/options/shared/stored_settings.h"
#include "game/frontend/scene_join.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/records/record_seal.h"
#include "game/scene/flow/records/save_record.h"
#include "game/services/input/pads.h"
#include "game/services/save/save_services.h"
#include "game/ui/dialog/dialog.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/dialog/dialog_states.h"
#include "game/ui/draw_list/sprite_sheet.h"
#include "game/ui/sprite/sprite_group.h"
#include "rex/cpu/guest_call.h"
#include "tests/game/frontend/save_dialog_fixture.h"
#include "tests/support/doubles/calls_heard.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::kSkip;
using qvr1::testing::LogCapture;

// The compared range starts at default_pad_maps and runs to the end of settings, so the default
// maps are checked along with the settings themselves.
constexpr uint32_t kSettingsFirst = offsetof(GameState, default_pad_maps);
constexpr uint32_t kSettingsArchive = offsetof(GameState, settings.archive_mode);  // two words the page leaves
constexpr uint32_t kSettingsEnd = offsetof(GameState, settings) + sizeof(GameSettings);

// TaskRecord::update holds a guest address, so a state function has to be turned into one before
// it can be compared or given to a task.
template <auto State>
uint32_t DataState() {
  return rex::GuestAddressOfFunction<State>();
}

// Runs the data page alone: the work record is filled by hand and a task is started straight on
// BigMenuDataPageStart, with no top menu before it.
class OptionsDataTest : public qvr1::testing::SaveDialogFixture {
 protected:
  void SetUp() override {
    SaveDialogFixture::SetUp();
    steps_.stand_ins.IfAsked("StreamSetVolume") = kSkip;
    BigMenuWork& w = *gBigMenuWork;
    w.layout_sheet = StoredLayoutSheet();
    // The sheet is relocated before SpriteGroupCreate is given it; keep this order.
    SpriteSheetRelocate(w.layout_sheet);
    w.texture_package = TexturePackage();
    w.group = SpriteGroupCreate(w.texture_package, w.layout_sheet, 0x7000, 67, 0x6F00);
    SpriteGroupSetCurrent(w.group);
    w.dialog_files_ready = 1;
    w.main_task = TaskCreateNamed(DataState<&BigMenuDataPageStart>(), 0, 0x6000, 8, 2, "big menu");
    // One frame takes the task from its start state to its update state. The assertion holds that
    // point, because the tests send their first press at once.
    Frames(1);
    ASSERT_EQ(Main().update, DataState<&BigMenuDataPageUpdate>());
  }

  static TaskRecord& Main() { return *rex::GuestPtr<TaskRecord>(gBigMenuWork->main_task); }
  // Player 0's input for a frame: `pressed` for the page, and for an open
  // dialog the first answer of every prompt and A on every notice.
  static void Input(uint16_t pressed, uint16_t repeat) {
    PadRecord& pad = gPadBlock->records[0];
    pad.pressed = pressed;
    pad.repeat = repeat;
    if (gDialog->kind == kDialogNone || gDialog->task == 0) return;
    const uint32_t state = rex::GuestPtr<TaskRecord>(gDialog->task)->update;
    const bool prompt = state == DataState<&DialogStateAskOverwrite>() || state == DataState<&DialogStateAskStart>();
    // With the cursor on answer 1, this frame sends only Down. Once a later frame finds the cursor
    // off 1, A is pressed, so moving and confirming never share a frame.
    const bool move = prompt && gDialog->cursor == 1;
    pad.pressed = move ? 0 : PadBtnBottom;
    pad.repeat = move ? PadBtnDown : 0;
  }
  // The press and the repeat go in on the first frame alone; later frames get 0, so one call is
  // one press however many frames it runs. While a dialog is open, Input replaces both with the
  // dialog's answers.
  void Frames(int count, uint16_t pressed = 0, uint16_t repeat = 0) {
    const qvr1::testing::CallsHeard calls_heard(steps_);
    for (int frame = 0; frame < count; ++frame) {
      Input(frame == 0 ? pressed : 0, frame == 0 ? repeat : 0);
      SaveDialogFrame();
    }
  }
  // Presses Start on the page's row `row` and runs its dialog to the end.
  void RunRow(int32_t row) {
    while (gBigMenuWork->cursor != row) Frames(1, 0, PadBtnDown);
    Frames(1, PadBtnStart);
    ASSERT_NE(gDialog->kind, kDialogNone) << "a dialog opened";
    // The dialog is over when the page's task is back in its update state. The cap of 400 frames
    // turns a dialog that never ends into a failed assertion instead of an endless loop.
    for (int frame = 0; frame < 400 && Main().update != DataState<&BigMenuDataPageUpdate>(); ++frame) Frames(1);
    ASSERT_EQ(Main().update, DataState<&BigMenuDataPageUpdate>());
    EXPECT_EQ(gDialog->kind, kDialogNone);
  }
  // The save's file on disk: the one file of a save record's size under the profiles' folder.
  std::filesystem::path SaveFile() const {
    // Returns the first regular file of exactly kSaveDataSize bytes, or an empty path when there
    // is none, which the caller has to test before opening it.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_.path())) {
      if (entry.is_regular_file() && entry.file_size() == kSaveDataSize) return entry.path();
    }
    return {};
  }
  static std::vector<uint8_t> SettingsBytes() {
    const uint8_t* state = rex::GuestPtr<uint8_t>(gGameState.address());
    std::vector<uint8_t> bytes(state + kSettingsFirst, state + kSettingsArchive);
    // Goes on 8 bytes after archive_mode, which leaves out two 4-byte words. A difference in those
    // two words therefore cannot fail a comparison.
    bytes.insert(bytes.end(), state + kSettingsArchive + 8, state + kSettingsEnd);
    return bytes;
  }

  qvr1::testing::StepRecorder steps_;
};

TEST_F(OptionsDataTest, SettingsSavedResetAndLoadedComeBackByteForByte) {
  GameSettings& s = gGameState->settings;
  const std::array<int32_t, 3> rules = {3, 0, 45};
  std::ranges::copy(rules, s.values);
  const std::array<uint8_t, kPadMapBytes> custom = {2, 0, 15, 7, 6, 5, 3, 8, 4, 2};
  std::ranges::copy(custom, s.pad_maps[0]);
  const std::array<uint8_t, kPadMapBytes> fixed = {1, 1, 0, 5, 0, 3, 1, 2, 8, 4};
  std::ranges::copy(fixed, s.pad_maps[1]);
  // Each pair lies within the bounds that the load clamps to, for example x 8 and y -3 for the
  // screen offset. A value outside them would come back changed and break the byte comparison.
  const std::array<int32_t, 8> words = {8, -3, 4, 8, -12, 16, 20, -24};
  std::ranges::copy(words, s.words);
  s.byte_setting = 77;
  s.output_mode = 0;
  // The comparison is of raw bytes, so a volume has to come back as the same float bits, not
  // merely as a near value.
  s.volumes[0] = 3 * 0.1f;
  s.volumes[1] = 7 * 0.1f;
  s.volumes[2] = 7 * 0.1f;
  s.rules_switch = 1;
  // Applied before the snapshot, so anything it writes into the compared range is already part of
  // `changed`.
  BigMenuPadConfigApply();
  const std::vector<uint8_t> changed = SettingsBytes();
  // Set by hand so that the 0 expected after the save shows that the save cleared it.
  gBigMenuWork->unsaved = 1;

  RunRow(0);
  EXPECT_EQ(gDialog->outcome, 1);
  EXPECT_EQ(gBigMenuWork->unsaved, 0);
  EXPECT_EQ(gBigMenuWork->save_record, 0u) << "the record does not outlive its dialog";

  SettingsApply(gGameState.address());
  // The reset must really alter the settings; otherwise a load that did nothing would pass the
  // comparison below.
  ASSERT_NE(SettingsBytes(), changed);
  RunRow(1);
  EXPECT_EQ(gDialog->outcome, 1);
  EXPECT_EQ(SettingsBytes(), changed);

  std::vector<std::vector<StepValue>> opened;
  for (const auto& step : steps_.heard)
    if (step.name == "DialogOpen") opened.push_back(step.arguments);
  // Both lists are indexed below, so the count has to be asserted first: one DialogOpen for the
  // save and one for the load.
  ASSERT_EQ(opened.size(), 2u);
  const uint32_t identity = gGameState.address() + offsetof(GameState, identity);
  // StepValue keeps the argument's type as well as its number, so the signed 2 and the unsigned 0u
  // must match the types recorded. The first argument is 2 for the save and 3 for the load; the
  // load passes 0 for both the record and the identity.
  EXPECT_EQ(opened[0][0], StepValue(2));
  EXPECT_NE(opened[0][4], StepValue(0u)) << "the save record";
  EXPECT_EQ(opened[0][8], StepValue(identity));
  EXPECT_EQ(opened[1][0], StepValue(3));
  EXPECT_EQ(opened[1][4], StepValue(0u));
  EXPECT_EQ(opened[1][8], StepValue(0u));
  for (const auto& arguments : opened) EXPECT_EQ(arguments[9], StepValue(34));
}

TEST_F(OptionsDataTest, AHostileRecordLoadsClampedAndLogged) {
  SettingsApply(gGameState.address());
  RunRow(0);
  ASSERT_EQ(gDialog->outcome, 1);
  // The player edits the save on disk: opened, changed and sealed again.
  const std::filesystem::path file = SaveFile();
  ASSERT_FALSE(file.empty());
  // The record functions take a guest address, so the file is read into a pool block rather than a
  // host buffer.
  const uint32_t record = PoolAlloc(kSaveRecordSize, 0, 0, 0);
  std::ifstream(file, std::ios::binary).read(rex::GuestPtr<char>(record), kSaveRecordSize);
  // Must come before the edits: it proves that the bytes read are a valid record, so what fails
  // later can only come from the changed fields.
  ASSERT_EQ(FlowRandomRecordD(record), kSaveCheckValid);
  SaveRecord& r = SaveRecordAt(record);
  r.volumes[0] = 120;          // 1.2, the most a volume byte carries
  r.pad_maps[1][2] = 99;       // no such action
  r.setting_words[0] = 1000;   // screen offset x
  r.setting_words[7] = -5000;  // layout D y
  // Has to follow the last edit, since the seal is made for what the record holds at this moment.
  FlowRandomRecordC(record);
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before the load below opens it.
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(rex::GuestPtr<char>(record), kSaveRecordSize);
  PoolFree(record);

  LogCapture log;
  RunRow(1);
  const GameSettings& s = gGameState->settings;
  // The volume 1.2 falls to 1.0, the unknown action 99 becomes 0, 1000 stops at 112 and -5000 at
  // -344. The last two are the same limits the layout view stops at when the player moves those
  // items.
  EXPECT_EQ(s.volumes[0], 1.0f);
  EXPECT_EQ(s.pad_maps[1][2], 0);
  EXPECT_EQ(s.words[0], 112);
  EXPECT_EQ(s.words[7], -344);
  EXPECT_TRUE(log.ContainsPrefix("loaded settings: music volume 1.2"));
  EXPECT_TRUE(log.ContainsPrefix("loaded settings: player 1's button 0 has the unknown action 99"));
  EXPECT_TRUE(log.ContainsPrefix("loaded settings: screen offset x 1000"));
  EXPECT_TRUE(log.ContainsPrefix("loaded settings: layout D y -5000"));
}

TEST_F(OptionsDataTest, ASaveWithoutAPoolBlockOpensNoDialog) {
  // Takes blocks of the record's size until the pool answers 0, so the page's own request for such
  // a block must fail too.
  while (PoolAlloc(kSaveRecordSize, 0, 0, 0) != 0) {
  }
  LogCapture log;
  Frames(1, PadBtnStart);
  EXPECT_EQ(gDialog->kind, kDialogNone);
  EXPECT_EQ(Main().update, DataState<&BigMenuDataPageUpdate>());
  EXPECT_TRUE(log.Contains("large menu: no pool block for the save record; nothing is saved"));
}

}  // namespace
