// The 3D scene steps the hub's sub-screens share: the view of a frame (a
// light description, the camera at a distance), its four lights and ambient
// colour, and the start of a model pass on a placement matrix.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"

// Applies the light description at `light`, then sets the view from the
// camera at `distance` on z; the current matrix is left at that camera.
void HubSceneView(uint32_t light, float distance);
// The camera part alone.
void HubSceneCamera(float distance);
// Applies the light description of the catalogue's and the shop's frames: the
// hub's first view description's 64 bytes, then 32 zero bytes.
void HubSceneHubLight();
// Selects light mode 1, sets the four light slots to the direction and colour
// vectors at `direction` and `colour` (slot 0 enabled) and the ambient colour
// to `ambient` with w = 0.
void HubSceneLights(uint32_t direction, uint32_t colour, const Vec4& ambient);
// Pushes the current matrix and multiplies `placement` in, draws in mode 0,
// makes `data` and `param` current and turns fog off.
void HubModelPassBegin(uint32_t placement, uint32_t data, uint32_t param);
// The two halves of HubModelPassBegin, for a pass that moves the model between
// them: the matrix pushed with `placement` multiplied in, then the draw settings.
void HubModelPassPlace(uint32_t placement);
void HubModelPassSettings(uint32_t data, uint32_t param);
// The frame count of clip `clip` of the motion bound to slot 0 of the instance, 0 without one.
float HubMotionFrames(uint32_t instance, int32_t clip = 0);
