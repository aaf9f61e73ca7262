// What the view silhouette pass uses of the model and view code: the light
// sets, the texture matrix and HierDrawD, one guest function word each; and
// the address of the second light matrix. The UI services fill LightSetApply
// and HierDrawD when the game starts (UiJoinSceneFlow); the default light
// set, the second light-set routine, the texture matrix and the second light
// matrix stay 0, as the light half of a light description and the texture
// matrix's form are given nowhere. A function word of 0 does nothing, an
// address of 0 is skipped. Every call is a step named after the entry
// (game/core/steps/step_watch.h).
#pragma once

#include <cstdint>

#include "game/core/steps/step_watch.h"
#include "rex/cpu/operation_table.h"
#include "rex/memory/guest_globals.h"

enum ViewPassLink : uint32_t {
  kLinkLightSetMakeDefault,  // (light description)
  kLinkLightSetApply,        // (light description, float, float)
  kLinkLightSetApplyB,       // (light description, float, float)
  kLinkViewTextureMatrix,    // (destination, view record)
  kLinkHierDrawD,            // (object)
  kLinkSecondLightMatrix,    // the address of the second light matrix
  kViewPassLinkCount
};

using ViewPassLinkTable = rex::OperationTable<kViewPassLinkCount>;
REX_DECLARE_GLOBAL(ViewPassLinkTable, gViewPassLinks);

#define QVR1_VIEW_PASS_CALL(Name, ...) \
  QVR1_STEP_THROUGH(Name, gViewPassLinks->slots[kLink##Name] __VA_OPT__(, ) __VA_ARGS__)
