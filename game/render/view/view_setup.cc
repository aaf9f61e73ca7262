#include "game/render/view/view_setup.h"

#include "rex/cpu/registration.h"

REX_GLOBAL(ViewParams, gViewCurrent);
REX_GLOBAL(Matrix44, gViewMatrix);

// Copies the record only: no derived field or matrix is computed.
void ViewSetProjection(uint32_t view, float /*a*/, float /*b*/) {
  if (view != 0) *gViewCurrent = *rex::GuestPtr<ViewParams>(view);
}

// Sets nothing: gViewMatrix keeps what it holds.
void ViewSetMatrix(uint32_t /*matrix*/) {}

// Sets nothing.
void ViewSetViewport(uint32_t /*rectangle*/, uint32_t /*b*/) {}

// Makes no light.
void SceneLightPoolInit() {}

REX_FUNC(ViewSetProjection);
REX_FUNC(ViewSetMatrix);
REX_FUNC(ViewSetViewport);
REX_FUNC(SceneLightPoolInit);
