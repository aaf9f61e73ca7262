// Sub-screen D over the menu hub's fixture: the archive also holds D's files
// (sprite sheets 910, 2325 and 539 of 60 images, set 0's package 911 with the
// stock badges 63 and 64, a picture package for every skill, the draw's files
// as a few zero bytes, and two script banks: 318, the draw scene, waits for
// ever; 320, the closing scene, ends after a few frames). The event scripts
// run on the real interpreter; the hub's record 0 is the dialog's record area.
// File 912 stays the hub's (its table outside the file, so the hub's panel
// draws nothing); once D is open its fixed pictures are entry 2002, a package
// of images 40 and 53.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "game/frontend/hub/catalogue/catalogue_browse.h"
#include "game/frontend/hub/catalogue/catalogue_draws.h"
#include "game/frontend/hub/catalogue/catalogue_helpers.h"
#include "game/frontend/hub/catalogue/catalogue_prompt.h"
#include "game/frontend/hub/catalogue/catalogue_records.h"
#include "game/frontend/hub/catalogue/catalogue_reward.h"
#include "game/frontend/hub/catalogue/constants.h"
#include "game/frontend/hub/player_record.h"
#include "game/frontend/hub_screens.h"
#include "game/frontend/widgets/panel_widget.h"
#include "game/script/engine/script_context.h"
#include "game/ui/dialog/dialog_globals.h"
#include "tests/game/frontend/hub/hub_fixture.h"
#include "tests/game/script/script_assembler.h"
#include "tests/support/image_tables/script_image_tables.h"

namespace qvr1::testing {

class CatalogueTest : public HubTest {
 protected:
  static constexpr int32_t kSheetImages = 60;
  static constexpr int16_t kPictureWidth = 30;
  static constexpr int32_t kClosingSceneFrames = 4;
  static constexpr int32_t kPicturesEntry = 2002;

  uint32_t TaskRecordCount() const override { return 256; }
  int32_t ArchiveEntries() const override { return 2600; }
  void AddEntries(std::vector<std::vector<uint8_t>>& entries) override {
    for (int32_t id : {910, 2325, 539}) entries[id] = StoredSheet(kSheetImages);
    entries[911] = PackageBytes({{63, 16, 8}, {64, 16, 8}});
    entries[kPicturesEntry] =
        PackageBytes({{catalogue::kFixedPictureImage, 50, 20}, {catalogue::kPromptPictureImage, 50, 20}});
    entries[catalogue::kDialogFileId].assign(16, 0);
    for (int32_t s = 0; s < kOwnedSkillIds; ++s) {
      entries[catalogue::kSkillPictureBase + s] = PackageBytes({{0, kPictureWidth, 40}});
    }
    for (int32_t id : {259, 260, 261, 262, 263, 264, 316, 317, 319}) entries[id].assign(16, 0);
    ScriptAssembler scene;
    scene.Op("ScriptOpWait", {I16(30000)}).Op("ScriptOpJump", {I8(0)});
    entries[318] = ScriptBankBytes(scene);
    ScriptAssembler closing;
    closing.Op("ScriptOpWait", {I16(kClosingSceneFrames)}).Op("ScriptOpStopContext");
    entries[320] = ScriptBankBytes(closing);
  }
  void SetUp() override {
    HubTest::SetUp();
    for (const ImageWord& word : ScriptImageWords())
      rex::Store<uint32_t>(word.address, word.value);  // the opcode tables
    ScriptContextsInit();
    std::memset(gDialog->record_area, 0, sizeof(gDialog->record_area));
  }
  void TearDown() override {
    ScreenDRelease();
    if (pictures_ != 0) LoaderReleaseData(pictures_);
    ScriptTasksEnd();
    HubTest::TearDown();
  }

  static SaveRecord& Record() { return *rex::GuestPtr<SaveRecord>(rex::GuestAddressOf(gDialog->record_area)); }
  // A record that allows a draw: skills 229 to 234 in stock and the candidates of `mask` open.
  static void DrawableRecord(uint32_t mask) {
    Record().fighter_mask = mask;
    for (int32_t id = catalogue::kFirstRequiredSkill; id <= catalogue::kLastRequiredSkill; ++id) {
      Record().params_progress[id] = 1;
    }
  }
  // D's screen task: the live task of D named as the screen task; 0 when there is none.
  static uint32_t Main() {
    const uint32_t tail = gTaskList.address() + offsetof(TaskList, tail);
    for (uint32_t task = gTaskList->head.next; task != tail; task = rex::GuestPtr<TaskRecord>(task)->next) {
      const TaskRecord& t = *rex::GuestPtr<TaskRecord>(task);
      if (t.update != kTaskDead && t.class_bits == catalogue::kClassBits &&
          std::string_view(t.name) == catalogue::kMainName) {
        return task;
      }
    }
    return 0;
  }
  template <auto State>
  static bool DIn() {
    const uint32_t task = Main();
    return task != 0 && rex::GuestPtr<TaskRecord>(task)->update == rex::GuestAddressOfFunction<State>();
  }
  static ScreenDWork& DWork() { return ScreenDWorkOf(Main()); }
  static ScreenDPictureWork& Picture() { return ScreenDPictureOf((*ScreenDTasks)[catalogue::kTaskPicture]); }
  // Opens the hub, confirms entry 0 and runs D into browsing.
  void OpenCatalogue() {
    OpenToMenu();
    HubFrameWith(PadBtnBottom);
    DriveUntil([] { HubFrame(); }, [] { return DIn<&ScreenDStateOpen>(); }, "D's set-up");
    HubFrames(catalogue::kOpeningFrames);
    ASSERT_TRUE(DIn<&ScreenDStateBrowse>());
    const uint32_t request = LoaderRequest(kPicturesEntry, 0, 1);
    LoaderRig::FramesUntilOut(request);
    pictures_ = LoaderTakeHandle(request);
    (*ScreenDContent)[catalogue::kContentPictures] = LoadedDataAt(pictures_).data;
    ForgetHeard();
  }
  // The widget reports `skill` under its cursor; one frame.
  static void CursorOn(int32_t skill) {
    *gPanelChoice = skill;
    HubFrame();
  }
  // Runs until the picture slot's file is in and shown.
  static void PictureSettles() {
    DriveUntil([] { HubFrame(); }, [] { return (*ScreenDRequests)[catalogue::kPictureSlot] == 0; }, "the picture");
  }
  // The file ids of the loader requests heard since the last call, in order.
  std::vector<int32_t> Requests() {
    std::vector<int32_t> ids;
    for (const HeardStep& step : recorder_.heard) {
      if (step.name == "LoaderRequest") ids.push_back(std::get<int32_t>(step.arguments[0]));
    }
    return ids;
  }
  // Opens the prompt on the draw entry of a drawable record and runs it to its question.
  void OpenPrompt() {
    CursorOn(catalogue::kDrawEntrySkill);
    ASSERT_TRUE(DIn<&ScreenDStatePromptOpen>());
    DriveUntil([] { HubFrame(); }, [] { return DIn<&ScreenDStatePrompt>(); }, "the prompt's question");
    ForgetHeard();
  }
  // Opens the prompt, says yes to the draw and runs the hub until the draw has been refused.
  void RefusedDraw() {
    OpenPrompt();
    HubFrameWith(0, PadBtnUp);
    HubFrameWith(PadBtnBottom);
    DriveUntil([] { HubFrame(); }, [] { return !DIn<&ScreenDStatePromptClose>() && !DIn<&ScreenDStateDrawScript>(); },
               "the draw");
  }

  uint32_t pictures_ = 0;  // the handle of entry 2002
};

}  // namespace qvr1::testing
