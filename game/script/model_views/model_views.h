// The event scene's model views: 32 per script context, each binding a model
// slot to the event scene's single 3D pass, and the set-up of that pass (light
// set, view matrix, two render floats, a draw parameter and a system-work flag).
// The operations take (views, context address, view index); the entry is that
// of the context's slot.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/script/engine/script_records.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kEventModelViewsPerContext = 32;

// View states.
inline constexpr int32_t kEventViewBound = 0;
inline constexpr int32_t kEventViewShown = 1;
inline constexpr int32_t kEventViewShownByName = 2;
inline constexpr int32_t kEventViewHidden = 3;

// View kinds: the track-state table or the model instance of the slot is drawn;
// a plain-model view is drawn only by its own draw object, never by the 3D pass.
inline constexpr int32_t kEventViewTrackStates = 0;
inline constexpr int32_t kEventViewInstance = 1;
inline constexpr int32_t kEventViewPlain = 2;

struct EventModelView {
  rex::be<uint32_t> model_slot;  // +0 EventModelSlot, 0 = unbound
  rex::be<int32_t> state;        // +4
  rex::be<int32_t> kind;         // +8
  uint8_t unused_12[4];
  Vec4 direction;        // +16 normalised
  uint8_t name_checked;  // +32
  uint8_t prepared;      // +33 materials prepared
  uint8_t hidden;        // +34
  uint8_t unused_35[13];
};
REX_CHECK_OFFSET(EventModelView, state, 4);
REX_CHECK_OFFSET(EventModelView, kind, 8);
REX_CHECK_OFFSET(EventModelView, direction, 16);
REX_CHECK_OFFSET(EventModelView, name_checked, 32);
REX_CHECK_OFFSET(EventModelView, prepared, 33);
REX_CHECK_OFFSET(EventModelView, hidden, 34);
REX_CHECK_SIZE(EventModelView, 48);

struct EventModelViews {
  EventModelView entries[kScriptContextCount * kEventModelViewsPerContext];  // +0
  Vec4 scene_vector;                                                         // +3072 kept for the commands
  rex::be<uint32_t> light_set;                                               // +3088 0 = default lights
  uint8_t unused_3092[12];
  Matrix44 view_matrix;       // +3104
  rex::be<float> render_a;    // +3168 render-state float A during the pass
  rex::be<float> render_b;    // +3172 render-state float B during the pass
  rex::be<float> draw_param;  // +3176
  uint8_t system_flag;        // +3180
  uint8_t unused_3181[3];
};
REX_CHECK_OFFSET(EventModelViews, scene_vector, 3072);
REX_CHECK_OFFSET(EventModelViews, light_set, 3088);
REX_CHECK_OFFSET(EventModelViews, view_matrix, 3104);
REX_CHECK_OFFSET(EventModelViews, render_a, 3168);
REX_CHECK_OFFSET(EventModelViews, render_b, 3172);
REX_CHECK_OFFSET(EventModelViews, draw_param, 3176);
REX_CHECK_OFFSET(EventModelViews, system_flag, 3180);
REX_CHECK_SIZE(EventModelViews, 3184);

REX_DECLARE_GLOBAL(EventModelViews, gEventModelViews);

// The entry of view `index` of the context; 0 (logged) when the index is outside 0..31.
EventModelView* EventModelViewAt(uint32_t views, uint32_t context, int32_t index);

// Binds the model slot and clears the name-check, prepared and hidden bytes; the state stays.
void EventModelViewSet(uint32_t views, uint32_t context, int32_t index, uint32_t model_slot);
// Unbinds: slot and state 0, prepared byte 0.
void EventModelViewClear(uint32_t views, uint32_t context, int32_t index);
// State 1 when shown is non-zero, else 3.
void EventModelViewShow(uint32_t views, uint32_t context, int32_t index, uint8_t shown);
// 1 when bound in state 1 or 2.
int32_t EventModelViewIsShown(uint32_t views, uint32_t context, int32_t index);
// 1 when bound in state 0.
int32_t EventModelViewIsLoading(uint32_t views, uint32_t context, int32_t index);
void EventModelViewSetKind(uint32_t views, uint32_t context, int32_t index, int32_t kind);
void EventModelViewSetHidden(uint32_t views, uint32_t context, int32_t index, uint8_t hidden);
// The direction is the vector with its y replaced by the image's constant, normalised.
void EventModelViewSetDirection(uint32_t views, uint32_t context, int32_t index, uint32_t vector);
// Shows (value 1) or hides (0) every material of every alternative of the view's
// model; nothing (logged) while no model is bound or its data is not loaded.
void EventModelViewSetMaterialsShown(uint32_t views, uint32_t context, int32_t index, uint32_t value);
// Every entry zeroed; the scene vector, light set, render floats, draw parameter
// and flag back to their defaults (the view matrix is kept).
void EventModelViewsReset(uint32_t views);
