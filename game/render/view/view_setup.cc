// The view globals.
#include "game/render/view/view_setup.h"

#include "rex/cpu/registration.h"

// A copy taken at the end of DeriveView, so later edits to a caller's record do not reach it.
REX_GLOBAL(ViewParams, gViewCurrent);
REX_GLOBAL(Matrix44, gViewMatrix);
REX_GLOBAL(Matrix44, gProjMatrix);
REX_GLOBAL(Matrix44, gScreenMapMatrix);
REX_GLOBAL(Matrix44, gPlatformProjMatrix);
// Both products are refreshed by ViewSetMatrix, not by a change of projection.
REX_GLOBAL(Matrix44, gViewProj);
REX_GLOBAL(Matrix44, gViewProjPlatform);
