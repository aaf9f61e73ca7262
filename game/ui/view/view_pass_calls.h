// What the view silhouette pass uses of the model and view code: the light
// sets, the texture matrix and HierDrawD, one guest function word each; and
// the address of the second light matrix. The UI services fill LightSetApply
// and HierDrawD when the game starts (UiJoinSceneFlow); the default light
// set, the second light-set routine, the texture matrix and the second light
// matrix stay 0, as the light half of a light description and the texture
// matrix's form are given nowhere. A function word of 0 does nothing, an
// address of 0 is skipped.
#pragma once

#include <cstdint>

#include "rex/cpu/guest_call.h"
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

// Calls the function in the word of the entry Name with the arguments.
#define QVR1_VIEW_PASS_CALL(Name, ...) \
  rex::GuestCallIfSet(gViewPassLinks->slots[kLink##Name] __VA_OPT__(, ) __VA_ARGS__)
