// The resource-set models over the widgets' fixture: the model files' pool and
// the loader's test pools, the core mathematics' image, the set's sprite group
// with elements 3 and 4, and a step watcher that answers every file request
// with a finished request whose file (a model file with one switch node, a
// motion set of `motion_frames` frames, or a bare package) the chain takes
// over as its own pool block: no loader handle holds it. The variants' sounds
// play on the sound rig's slot 1 and the menu sounds on its slot 0; the
// watcher records the last bank cue loaded. The render
// tests' batch fixture gives the view's projection set-up its renderer.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "game/core/steps/step_watch.h"
#include "game/frontend/resource_set/constants.h"
#include "game/frontend/resource_set/front_resource_set.h"
#include "game/frontend/resource_set/front_set_variants.h"
#include "game/sound/sound_commands.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/sprite/sprite_records.h"
#include "tests/game/core/math_test_fixture.h"
#include "tests/game/frontend/widget_fixture.h"
#include "tests/game/model/support/model_builder.h"
#include "tests/game/model/support/model_fixture.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/doubles/calls_heard.h"
#include "tests/support/sound/sound_driver_rig.h"

namespace qvr1::testing {

class FrontSetModelsTest : public WidgetFixture<BatchTest>, public StepWatcher {
 protected:
  static constexpr uint32_t kFileBytes = 0x1000;
  static constexpr int32_t kSetElements = 20;

  void BeforeWidgets() override {
    files_.emplace();
    SetUpMathImage();
  }
  void AfterWidgets() override { files_.reset(); }
  void SetUp() override {
    WidgetFixture::SetUp();
    *gFrontResourceSet = FrontResourceSet{};
    gFrontResourceSet->level = kFrontSetMaxLevel;
    group_ = SpriteGroupCreate(package(), sheet(), 0, kSetElements, 0x6F00);
    SpriteGroupSetCurrent(group_);
    for (int32_t element : {3, 4}) SpriteCreate(element, element, 0, 0);
    sound_.emplace(std::initializer_list<int32_t>{kVariantBank, kMenuBank});
    calls_heard_.emplace(*this);
  }
  void TearDown() override {
    calls_heard_.reset();
    FrontResourceSetRelease();
    sound_.reset();
    WidgetFixture::TearDown();
  }

  std::optional<StepValue> Hear(const StepCall& step) override {
    if (step.name == "LoaderRequest") {
      const int32_t id = std::get<int32_t>(step.arguments[0]);
      requested_.push_back(id);
      return StepValue{LoaderPools::FinishedOwning(FileFor(id))};
    }
    if (step.name == "SoundCommandLoadBank") {
      loaded_bank_ = *rex::GuestPtr<SoundCue>(std::get<uint32_t>(step.arguments[0]));
      return StepValue{};
    }
    return std::nullopt;
  }

  // The sounds since ForgetSounds as (bank, sound): the variants' bank's, then the menu's.
  std::vector<std::pair<int32_t, int32_t>> Played() const {
    std::vector<std::pair<int32_t, int32_t>> played;
    for (const int32_t bank : {kVariantBank, kMenuBank}) {
      for (const int32_t sound : sound_->Sounds(bank)) played.emplace_back(bank, sound);
    }
    return played;
  }
  void ForgetSounds() { sound_->Clear(); }

  // Drives frames until the model task shows the variant's models.
  void RunChain(int32_t variant);
  uint32_t ModelTask() const { return gFrontResourceSet->tasks[kFrontSetModelTask]; }
  FrontSetAnimClock& Clock() const { return *rex::GuestPtr<FrontSetAnimClock>(ModelTask() + kSpriteTaskWorkOffset); }
  float Depth(int32_t element) const { return SpriteSlotAt(SpriteSlotOf(group_, element, "resource set test")).depth; }

  int32_t motion_frames_ = 10;
  std::vector<int32_t> requested_;
  static constexpr int32_t kVariantBank = resource_set::kBankSlot;
  static constexpr int32_t kMenuBank = 0;
  std::optional<SoundDriverRig> sound_;
  std::optional<SoundCue> loaded_bank_;
  uint32_t group_ = 0;

 private:
  uint32_t FileFor(int32_t id) const;

  std::optional<ModelFilePool> files_;
  std::optional<qvr1::testing::CallsHeard> calls_heard_;
};

}  // namespace qvr1::testing
