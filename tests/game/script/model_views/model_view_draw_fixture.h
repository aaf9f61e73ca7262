// The fixture of the model views' drawing tests: the model drawing fixture
// (its recording renderer, model pool, system work, draw scratch and view)
// with the script engine started over it and the model views reset. The
// views' models are event models (event_model.h) on its geometry.
#pragma once

#include "game/script/model_views/model_views.h"
#include "tests/game/model/draw/draw_fixture.h"
#include "tests/game/script/script_fixture.h"

namespace qvr1::testing {

class ModelViewDrawTest : public ModelDrawTest {
 protected:
  void SetUp() override {
    ModelDrawTest::SetUp();
    ScriptEngineSetUp();
    EventModelViewsReset(views_);
  }

  const uint32_t views_ = gEventModelViews.address();
};

}  // namespace qvr1::testing
