/*
 * Answers the chain's file requests with small files built in guest memory, and drives the chain
 * up to the variant's models. RunChain's reload and frames raise the requests; Hear passes each id
 * to FileFor, whose motions last motion_frames_ frames, so a test sets that before RunChain.
 */
#include "tests/game/frontend/resource_set/resource_set_models_fixture.h"

#include <gtest/gtest.h>

#include "game/frontend/resource_set/front_set_model_chain.h"
#include "game/frontend/resource_set/front_set_model_draw.h"
#include "game/model/constants.h"
#include "game/model/data/model_file.h"
#include "game/render/resources/pool.h"
#include "rex/memory/guest_access.h"
#include "tests/support/guest/drive_until.h"

namespace qvr1::testing {

uint32_t FrontSetModelsTest::FileFor(int32_t id) const {
  for (const auto& row : resource_set::kChainFiles) {
    for (int32_t column = 0; column < resource_set::kChainColumns; ++column) {
      // The first column holding the id decides the file's kind, whichever variant's row it is in.
      if (row[column] != id) continue;
      GuestFile file(kFileBytes);
      switch (resource_set::kChainColumnInfo[column].kind) {
        case resource_set::kColumnModel: {
          const uint32_t model =
              WriteModelFile(file, {NodePlan{.name = "Root"}}, {{.alternatives = {NodePlan{.name = "Tip"}}}}, 1);
          // The same name as the motion set's one track, so that the two can be bound.
          const uint32_t names = file.Take(qvr1::model::kNameBytes);  // the switch node's, which a binding reads
          rex::WriteGuestString(names, "Tip", qvr1::model::kNameBytes);
          rex::GuestPtr<ModelFile>(model)->name = names;
          break;
        }
        case resource_set::kColumnBindMotion:
        case resource_set::kColumnMotion:
          WriteMotionSet(
              file,
              MotionPlan{{"Tip"},
                         {ClipPlan{.frames = motion_frames_, .tracks = {TrackPlan{.rotation = {{0, 0, 0, 0}}}}}}});
          break;
        case resource_set::kColumnPackage:
          break;
      }
      return file.TakeOver();
    }
  }
  // The failure does not end the test, so the request still gets a block.
  ADD_FAILURE() << "the chain asked for file " << id << ", which no variant has";
  return PoolAlloc(64, 0, 0, 0);
}

void FrontSetModelsTest::RunChain(int32_t variant) {
  // Set before the reload, which starts the chain for it: 3 asks for 307, 308, 306 and so on.
  gFrontResourceSet->variant = static_cast<int8_t>(variant);
  FrontSetModelReload();
  DriveUntil(
      Frame,
      [this] {
        return rex::GuestPtr<TaskRecord>(ModelTask())->update == rex::GuestAddressOfFunction<&FrontSetStateModels>();
      },
      "the variant's models");
}

}  // namespace qvr1::testing
