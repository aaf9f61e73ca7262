// Sub-screen B over the menu hub's fixture: the archive also holds B's files
// (sprite sheets 910, 2325, 904 and 539 of 40 images, a few zero bytes for
// the rest, every character's model, package and motion and every skill
// picture) and the test's skill table of 320 records (skill s costs
// s % 7 + 1 with icon s % 5); the hub's record 0 is the dialog's record area.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "game/battle/fighter_core/fighter_skills.h"
#include "game/frontend/hub/loadout/constants.h"
#include "game/frontend/hub/loadout/loadout_browse.h"
#include "game/frontend/hub/loadout/loadout_file_tasks.h"
#include "game/frontend/hub/loadout/loadout_panel.h"
#include "game/frontend/hub/loadout/loadout_records.h"
#include "game/frontend/hub/loadout/loadout_reload.h"
#include "game/frontend/hub/loadout/loadout_setup.h"
#include "game/frontend/hub/loadout/loadout_viewer.h"
#include "game/frontend/hub/player_record.h"
#include "game/frontend/hub_screens.h"
#include "game/ui/dialog/dialog_globals.h"
#include "tests/game/frontend/hub/hub_fixture.h"
#include "tests/sdk/guest_text.h"

namespace qvr1::testing {

class LoadoutTest : public HubTest {
 protected:
  static constexpr int32_t kSheetImages = 40;

  uint32_t TaskRecordCount() const override { return 128; }
  int32_t ArchiveEntries() const override { return 2600; }
  void AddEntries(std::vector<std::vector<uint8_t>>& entries) override {
    for (int32_t id : {910, 2325, 904, 539}) entries[id] = StoredSheet(kSheetImages);
    for (int32_t id : {905, loadout::kDialogFileId}) entries[id].assign(16, 0);
    for (int32_t id = 1500; id < 1923; ++id) entries[id].assign(16, 0);  // the characters' files
    for (int32_t s = 0; s < kOwnedSkillIds; ++s) entries[loadout::kSkillPictureBase + s].assign(16, 0);
  }
  void SetUp() override {
    HubTest::SetUp();
    skills_.emplace(kSkillTableEntries * sizeof(SkillRecord));
    *gSkillTable = skills_->address();
    for (int32_t s = 0; s < kSkillTableEntries; ++s) {
      SkillRecord& r = rex::GuestPtr<SkillRecord>(skills_->address())[s];
      r.variant_bits = static_cast<uint8_t>(s % 7 + 1);
      r.card_kind = static_cast<uint8_t>(s % 5);
    }
    std::memset(gDialog->record_area, 0, sizeof(gDialog->record_area));
  }
  void TearDown() override {
    ScreenBRelease();
    HubTest::TearDown();
    *gSkillTable = 0u;
  }

  static PlayerLoadouts& Loadouts() { return PlayerLoadoutsOf(rex::GuestAddressOf(gDialog->record_area)); }
  // Character c's loadout: the ids given, the rest empty.
  static void SetLoadout(int32_t c, std::vector<int16_t> ids) {
    for (int32_t k = 0; k < kLoadoutSlots; ++k) {
      Loadouts().loadouts[c][k] = k < static_cast<int32_t>(ids.size()) ? ids[k] : kLoadoutEmpty;
    }
  }
  // A skill of cost `cost` (1 to 7) and icon `icon` (0 to 4).
  static int16_t SkillOf(int32_t cost, int32_t icon) {
    for (int16_t s = 0; s < kOwnedSkillIds; ++s) {
      if (s % 7 + 1 == cost && s % 5 == icon) return s;
    }
    return kLoadoutEmpty;
  }
  static uint32_t Main() { return (*ScreenBTasks)[loadout::kTaskMain]; }
  template <auto State>
  static bool LoadoutIn(uint32_t task) {
    return task != 0 && rex::GuestPtr<TaskRecord>(task)->update == rex::GuestAddressOfFunction<State>();
  }
  // Opens the hub, confirms entry 1 and runs until B's set-up has run.
  void OpenLoadout() {
    OpenToMenu();
    ForgetHeard();
    HubFrameWith(0, PadBtnRight);
    HubFrames(hub::kMoveFrames);
    HubFrameWith(PadBtnBottom);
    DriveUntil([] { HubFrame(); }, [] { return LoadoutIn<&ScreenBStateOpen>(Main()); }, "B's set-up");
  }
  // The file ids of the loader requests heard since the last call, in order.
  std::vector<int32_t> Requests() {
    std::vector<int32_t> ids;
    for (const HeardStep& step : recorder_.heard) {
      if (step.name == "LoaderRequest") ids.push_back(std::get<int32_t>(step.arguments[0]));
    }
    ForgetHeard();
    return ids;
  }

  std::optional<GuestBuffer> skills_;
};

}  // namespace qvr1::testing
