// Two lighting operations that other subsystems also call by name: handing an
// evaluated 128-byte light set (SceneLightSet) to the render core's light
// tables, and finding the lighting record of the current stage and variant.
#pragma once

#include <cstdint>

// Builds the single light from the set's first direction, first colour and
// ambient colour, then fills light slots 0 to 3 (each enabled) with the set's
// direction and colour i.
void SceneApplyCameraSet(uint32_t set);
// The StageLightRecord of gEffectWork's current stage and variant; 0 when the
// variant has none, or (logged) when the stage, the variant or the record
// index lies outside its table.
uint32_t SceneGetSelectedRecord();
