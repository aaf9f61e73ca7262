// What the model-view draw objects share: the model slot a work area names,
// what each kind draws of it, the light query at the kind's place, the
// instance's pose blend and the draw data set before a model draws.
#pragma once

#include <cstdint>

#include "game/model/light/scene_lights.h"
#include "game/script/engine/script_records.h"
#include "game/script/resources/slot_tables.h"
#include "rex/memory/guest_globals.h"

enum class ModelViewKind {
  kInstance,  // the slot's model instance, posed
  kTracked,   // the track-state table of the tracked model
  kPlain,     // the plain model file's root node
};

// The light set the model views evaluate and whose first direction turns their views.
REX_DECLARE_GLOBAL(SceneLightSet, gEventLightSet);

// The model slot of (the work's context, byte work +40); nullptr (logged) when
// the byte lies outside 0..31.
EventModelSlot* ModelViewSlotOf(const ScriptTaskWork& work);
// What the kind draws: the instance (+124), the track-state table (+120) or
// the plain model handle (+4); 0 while it is not there.
uint32_t ModelViewModel(ModelViewKind kind, const EventModelSlot& slot);
// When the slot's light radius is not 0.0: evaluates the lights at the kind's
// place (the instance's root node, else the origin) into gEventLightSet, selects
// the camera light mode and applies the set. Nothing at radius 0.0.
void ModelViewEvaluateLights(ModelViewKind kind, const EventModelSlot& slot);
// One frame of the instance's pose blend: the step towards the new pose is
// 1 / (frames left), the whole way once none are left; one frame fewer is left.
void ModelViewPoseBlendStep(EventModelSlot& slot);
// The render-state word of the slot, and its texture data as the current data
// when it has any.
void ModelViewSetDrawData(const EventModelSlot& slot);
