#include "game/render/view/view_setup.h"

#include "rex/cpu/registration.h"

REX_GLOBAL(ViewParams, gViewCurrent);
REX_GLOBAL(Matrix44, gViewMatrix);

// For now copies the record only: the derived fields and the matrix come with the model drawing's issue.
void ViewSetProjection(uint32_t view, float /*a*/, float /*b*/) {
  if (view != 0) *gViewCurrent = *rex::GuestPtr<ViewParams>(view);
}

// For now sets nothing: the view matrix comes with the model drawing's issue.
void ViewSetMatrix(uint32_t /*matrix*/) {}

// For now sets nothing: the viewport comes with the model drawing's issue.
void ViewSetViewport(uint32_t /*rectangle*/, uint32_t /*b*/) {}

// For now makes no light: the scene lights come with the model drawing's issue.
void SceneLightPoolInit() {}

REX_FUNC(ViewSetProjection);
REX_FUNC(ViewSetMatrix);
REX_FUNC(ViewSetViewport);
REX_FUNC(SceneLightPoolInit);
