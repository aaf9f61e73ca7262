// The front-end resource set: one static record holding everything the
// resource-set screen owns (six files requested up front, three data buffers,
// the screen's sprite group, three animated model slots with their motion
// bindings, the screen's five tasks, its selection bytes, the view matrix of
// its model draw and the number of selectable variants). The front-end menu
// and a front-end screen load it; whoever leaves the screen releases it. The
// selection and the number of variants carry over from visit to visit.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/core/motion/motion_binding.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kFrontSetFiles = 6;
inline constexpr int32_t kFrontSetBuffers = 3;
inline constexpr int32_t kFrontSetModelSlots = 3;
inline constexpr int32_t kFrontSetTasks = 5;
inline constexpr int32_t kFrontSetSlotWords = 6;
// The archive entries of the set's files, in the order of their words.
inline constexpr int32_t kFrontSetFileIds[kFrontSetFiles] = {451, 452, 453, 918, 917, 921};
inline constexpr int32_t kFrontSetVariants = 10;
inline constexpr int32_t kFrontSetAltVariant = 9;      // the alternate mode
inline constexpr int32_t kFrontSetDefaultVariant = 4;  // first visit; where the alternate mode returns to
inline constexpr int32_t kFrontSetNoVariant = -1;      // gFrontSetLastVariant before any confirm
inline constexpr int32_t kFrontSetMinLevel = 1;
inline constexpr int32_t kFrontSetMaxLevel = 9;

// The screen's tasks, by their index in FrontResourceSet::tasks.
enum FrontSetTask : int32_t {
  kFrontSetScreenTask = 0,
  kFrontSetHolderTask = 1,
  kFrontSetModelTask = 2,
  kFrontSetSpriteTask = 3,    // the animated sprite
  kFrontSetDrawListTask = 4,  // the sprite group's draw-list task
};

// One animated model: six pool blocks and the binding its motion is evaluated through.
struct FrontSetModelSlot {
  rex::be<uint32_t> model_data;   // +0 [modelData] the model file's data
  rex::be<uint32_t> motion;       // +4 the motion bound to the model instance
  rex::be<uint32_t> bind_motion;  // +8 [bindMotion] the motion bound to the binding
  rex::be<uint32_t> handle;       // +12 the model handle table made from the model data
  rex::be<uint32_t> model;        // +16 the model instance
  rex::be<uint32_t> package;      // +20 the texture package made current before the model draws
  MotionBinding binding;          // +24 never freed; the selector 0x10000 picks its motion
};
REX_CHECK_OFFSET(FrontSetModelSlot, binding, 24);
REX_CHECK_SIZE(FrontSetModelSlot, 8284);

struct FrontResourceSet {
  rex::be<uint32_t> requests[kFrontSetFiles];    // +0 entries 451, 452, 453, 918, 917, 921
  rex::be<uint32_t> buffers[kFrontSetBuffers];   // +24 A (entry 918), B, C (entry 917, the group's sheet)
  rex::be<uint32_t> sprite_group;                // +36
  rex::be<uint32_t> models_requested;            // +40 [modelsRequested] 1 once the model chain was started
  rex::be<uint32_t> chain_request;               // +44 [chainRequest] the model chain's request in flight
  FrontSetModelSlot slots[kFrontSetModelSlots];  // +48
  rex::be<uint32_t> tasks[kFrontSetTasks];       // +24900 FrontSetTask
  int8_t variant;                                // +24920 0 to 9; 9 is the alternate mode
  int8_t alt_variant;                            // +24921 [altVariant]
  uint8_t done_flag;                             // +24922 [doneFlag] 1 once the first files are in
  uint8_t skip_flag;                             // +24923 [skipFlag]
  uint8_t alt_mode;                              // +24924 [altMode] 1 while variant 9 is selected
  uint8_t menu_choice;                           // +24925 [menuChoice] the front-end menu's arrangement
  int8_t sub_choice;                             // +24926 [subChoice] the stage table's column
  uint8_t unused_24927;
  Matrix44 view;           // +24928 the model draw's view
  rex::be<int32_t> level;  // +24992 number of selectable variants, 1 to 9
};
REX_CHECK_OFFSET(FrontResourceSet, slots, 48);
REX_CHECK_OFFSET(FrontResourceSet, tasks, 24900);
REX_CHECK_OFFSET(FrontResourceSet, variant, 24920);
REX_CHECK_OFFSET(FrontResourceSet, view, 24928);
REX_CHECK_OFFSET(FrontResourceSet, level, 24992);
REX_CHECK_SIZE(FrontResourceSet, 24996);

REX_DECLARE_GLOBAL(FrontResourceSet, gFrontResourceSet);
// The last variant the screen confirmed, kFrontSetNoVariant for none; only its
// low byte counts, as a signed value. The game image holds it at
// kFrontSetLastVariantAddress, as none.
REX_DECLARE_GLOBAL(rex::be<int32_t>, gFrontSetLastVariant);
inline constexpr uint32_t kFrontSetLastVariantAddress = 0x8230B0F0;

// Requests the six files (closing the requests of a load not released yet),
// clears the buffer, group and task words, folds `level` and initialises the
// selection from gFrontSetLastVariant.
void FrontResourceSetLoad();
// Closes, kills or frees every word the set holds, in a fixed order, and
// clears it. Run from one of the screen's tasks, it kills that task too.
void FrontResourceSetRelease();
// Clears modelsRequested, chainRequest and the model slots' words, freeing nothing.
void FrontResourceSetClearModelSlots();
// The number of selectable variants after folding in the game state's stage
// count and the loaded player records' bytes; never below the current value
// except by the clamp to kFrontSetMinLevel..kFrontSetMaxLevel.
int32_t FrontResourceSetFoldLevel(int32_t level);
