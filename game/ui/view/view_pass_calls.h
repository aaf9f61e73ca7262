// What the view silhouette pass uses of the model and view code that is not
// built yet: the claim and release of the off-screen view target, the light
// sets, the view fits and the texture matrix, and HierDrawD, one guest
// function word each; and the addresses of two of that code's values: the fit
// parameter (a float) and the second light matrix. The owner fills each word
// once it exists; a function word of 0 does nothing (a claim then reads 0, the
// target free), an address of 0 is skipped. Every call is a step named after
// the entry (game/core/steps/step_watch.h).
#pragma once

#include <cstdint>

#include "game/core/steps/step_watch.h"
#include "rex/cpu/operation_table.h"
#include "rex/memory/guest_globals.h"

enum ViewPassLink : uint32_t {
  kLinkViewTargetClaim,      // (target) -> the slot, -1 when claimed since the last release
  kLinkViewTargetRelease,    // (target)
  kLinkLightSetMakeDefault,  // (light description)
  kLinkLightSetApply,        // (light description, float, float)
  kLinkLightSetApplyB,       // (light description, float, float)
  kLinkViewFitModelA,        // (view record, point, object, continue)
  kLinkViewFitModelB,
  kLinkViewFitModelC,
  kLinkViewTextureMatrix,    // (destination, view record)
  kLinkHierDrawD,            // (object)
  kLinkViewFitParam,         // the address of the fit parameter float
  kLinkSecondLightMatrix,    // the address of the second light matrix
  kViewPassLinkCount
};

using ViewPassLinkTable = rex::OperationTable<kViewPassLinkCount>;
REX_DECLARE_GLOBAL(ViewPassLinkTable, gViewPassLinks);

#define QVR1_VIEW_PASS_CALL(Name, ...) \
  QVR1_STEP_THROUGH(Name, gViewPassLinks->slots[kLink##Name] __VA_OPT__(, ) __VA_ARGS__)
#define QVR1_VIEW_PASS_CALL_FOR(R, Name, ...) \
  QVR1_STEP_THROUGH_FOR(R, Name, gViewPassLinks->slots[kLink##Name] __VA_OPT__(, ) __VA_ARGS__)
