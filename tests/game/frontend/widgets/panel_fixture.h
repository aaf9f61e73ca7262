// The panel widget's fixture over the widgets' one: a skill table of 320
// records and the hub's two player records (all empty until a test gives
// skills, categories and owned skills), the grid's layout, the panel created
// over the fixture's sheet at base 0xA100 with a data block of caption images,
// player 0's pad record to press buttons on, and the menu sounds played on the
// sound rig's bank 0, its driver run past the repeat filter after each pressed frame.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/fighter_core/fighter_skills.h"
#include "game/core/steps/step_watch.h"
#include "game/frontend/records/hub_records.h"
#include "game/frontend/widgets/panel_widget.h"
#include "game/scene/flow/records/save_record.h"
#include "game/services/input/pads.h"
#include "game/sound/sound_commands.h"
#include "tests/game/frontend/widget_fixture.h"
#include "tests/game/ui/test_sheets.h"
#include "tests/support/doubles/calls_heard.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/sound/sound_driver_rig.h"

namespace qvr1::testing {

class PanelTest : public WidgetTest {
 protected:
  static constexpr uint32_t kPanelBase = 0xA100;
  static constexpr float kGridX[2] = {100.0f, 300.0f};
  static constexpr float kGridStep = 32.0f;

  void SetUp() override {
    WidgetTest::SetUp();
    // The panel's and the hub's records are fixed globals: each test starts them afresh.
    std::memset(gPanelGrid.get(), 0, gPanelChoice.address() + 4 - gPanelGrid.address());
    std::memset(gHubSideList.get(), 0, sizeof(*gHubSideList));
    *ScreenBSlotCursor = 0;
    *HubPlayerIndex = 0;
    *gPanelPlacementCheck = 0;
    skills_.emplace(kSkillTableEntries * sizeof(SkillRecord));
    *gSkillTable = skills_->address();
    for (int32_t side = 0; side < kHubSides; ++side) {
      sides_[side].emplace(kSaveRecordSize);
      (*HubPlayerRecords)[side] = sides_[side]->address();
    }
    for (int32_t g = 0; g < 2; ++g) {
      (*gPanelGridX)[g] = kGridX[g];
      for (int32_t r = 0; r < kPanelGridRows; ++r) (*gPanelGridRowY)[g * kPanelGridRows + r] = RowY(g, r);
    }
    *gPanelGridStep = kGridStep;
    data_ = PoolSheet({{0, 16, 8}, {33, 20, 10}, {62, 24, 12}});
    recorder_.otherwise = kSkip;
    PadRecord& pad = Pad();
    pad = PadRecord{};
    if (StartsSound()) sound_.emplace(std::initializer_list<int32_t>{0});
  }
  void TearDown() override {
    PanelWidgetEnd();
    TaskRunAll();
    sound_.reset();
    *gSkillTable = 0;
    (*HubPlayerRecords)[0] = 0;
    (*HubPlayerRecords)[1] = 0;
    skills_.reset();
    sides_[0].reset();
    sides_[1].reset();
    WidgetTest::TearDown();
  }

  // Whether the set-up starts the sound driver the menu sounds play on, as every test reads them; without it
  // (the panel fuzzer), the derived class gives the sounds a system work block of its own.
  virtual bool StartsSound() const { return true; }

  static float RowY(int32_t group, int32_t row) { return 50.0f + 40.0f * static_cast<float>(row) + 7.0f * group; }
  uint32_t data() const { return data_; }

  void Create() { PanelWidgetCreate(sheet(), data_, sheet(), data_, kPanelBase); }

  // A skill of the table: its categories, kind and card bits.
  SkillRecord& Skill(int32_t id, uint32_t categories, uint8_t kind, uint8_t card_bits = 0) {
    SkillRecord& r = rex::GuestPtr<SkillRecord>(skills_->address())[id];
    r.categories = categories;
    r.card_kind = kind;
    r.card_bits = card_bits;
    return r;
  }
  SaveRecord& Side(int32_t side) { return SaveRecordAt(sides_[side]->address()); }
  void Own(int32_t side, int32_t skill) { Side(side).params_progress[skill] = 1; }
  void Know(int32_t side, uint32_t categories) { Side(side).fighter_mask = categories; }

  static PadRecord& Pad() { return gPadBlock->records[PadGetPort(0)]; }
  // Runs a frame with these words on the pad (pressed, repeat, the stick's pressed and repeat words), then
  // `driver_ticks` ticks of the sound driver: by default past the repeat filter, so that each frame's sound is read.
  static void FrameWith(uint16_t pressed, uint16_t repeat = 0, uint16_t stick_pressed = 0, uint16_t stick_repeat = 0,
                        int driver_ticks = 4) {
    PadRecord& pad = Pad();
    pad.pressed = pressed;
    pad.repeat = repeat;
    pad.stick_pressed = stick_pressed;
    pad.stick_repeat = stick_repeat;
    Frame();
    for (int tick = 0; tick < driver_ticks; ++tick) SoundDriverTick();
    pad.pressed = 0;
    pad.repeat = 0;
    pad.stick_pressed = 0;
    pad.stick_repeat = 0;
  }
  // The menu sounds (bank 0) played since the last call, in order; the steps heard are forgotten with them.
  std::vector<int32_t> Sounds() {
    recorder_.heard.clear();
    return sound_->TakeSounds(0);
  }

  static uint32_t Slot(int32_t slot) { return (*gPanelItems)[slot]; }
  static uint32_t SpriteOf(int32_t slot) { return Anim(Slot(slot)).target; }
  static uint32_t Update(uint32_t task) { return rex::GuestPtr<TaskRecord>(task)->update; }
  static PanelMainWork& Main() { return *rex::GuestPtr<PanelMainWork>(Slot(0) + kSpriteTaskWorkOffset); }
  static std::vector<int16_t> GridRow(int32_t row) {
    std::vector<int16_t> entries;
    for (int32_t c = 0; c < kPanelGridSlots; ++c) entries.push_back((*gPanelGrid)[row][c]);
    return entries;
  }
  static void GridSet(const std::vector<std::vector<int16_t>>& rows) {
    std::memset(gPanelGrid.get(), 0xFF, sizeof(*gPanelGrid));
    for (size_t r = 0; r < rows.size(); ++r) {
      for (size_t c = 0; c < rows[r].size(); ++c) (*gPanelGrid)[r][c] = rows[r][c];
    }
  }

  StepRecorder recorder_;
  qvr1::testing::CallsHeard calls_heard_{recorder_};

 private:
  std::optional<GuestRegion> skills_;
  std::optional<SoundDriverRig> sound_;
  std::optional<GuestRegion> sides_[kHubSides];
  uint32_t data_ = 0;
};

}  // namespace qvr1::testing
