// The menu hub screens' save tests over the real system dialog and save layer
// (the content in a temporary folder): the hub's record 1 is selected and is
// the test's record; menu sounds are heard, not run, and the cover starts a parked transition; a frame
// answers an open dialog's prompts with their first choice and its notices with A.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/frontend/records/hub_records.h"
#include "game/scene/flow/records/save_record.h"
#include "game/services/input/pads.h"
#include "game/ui/dialog/dialog_globals.h"
#include "rex/cpu/guest_call.h"
#include "tests/game/frontend/parked_transition.h"
#include "tests/game/frontend/save_dialog_fixture.h"
#include "tests/sdk/guest_text.h"
#include "tests/support/doubles/calls_heard.h"
#include "tests/support/doubles/step_recorder.h"

namespace qvr1::testing {

class HubSaveTest : public SaveDialogFixture {
 protected:
  void SetUp() override {
    SaveDialogFixture::SetUp();
    transition_.emplace();
    *HubPlayerIndex = 1;
    (*HubPlayerRecords)[1] = record_.address();
  }
  void TearDown() override {
    transition_.reset();
    SaveDialogFixture::TearDown();
  }

  template <auto State>
  static uint32_t SaveState() {
    return rex::GuestAddressOfFunction<State>();
  }
  std::vector<uint8_t> RecordBytes() const {
    const uint8_t* bytes = rex::GuestPtr<uint8_t>(record_.address());
    return {bytes, bytes + kSaveRecordSize};
  }
  // One frame; an open dialog gets its first answer on every prompt and A on every notice.
  void Frame() {
    const qvr1::testing::CallsHeard calls_heard(steps_);
    gPadBlock->records[0].pressed = gDialog->kind != kDialogNone && gDialog->task != 0 ? PadBtnBottom : 0;
    SaveDialogFrame();
  }

  GuestBuffer record_{kSaveRecordSize};
  StepRecorder steps_;
  std::optional<ParkedTransition> transition_;
};

}  // namespace qvr1::testing
