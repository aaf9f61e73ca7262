// Globals that the render core reads and that their owners (the view set-up
// and the model files) define under these names. Until a program links an
// owner, a use is a fatal error naming it (QVR1_NEIGHBOUR).
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/core/resources/platform_objects.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The view matrix that ViewSetMatrix keeps.
[[gnu::weak]] extern rex::GuestGlobal<Matrix44> gViewMatrix;

// The model files: the scene lights' sum [gAmbientColour] and the world
// matrix of the mesh being drawn [gPartWorldMatrix].
[[gnu::weak]] extern rex::GuestGlobal<Vec4> gSceneLightVector;
[[gnu::weak]] extern rex::GuestGlobal<Matrix44> gModelWorldMatrix;

