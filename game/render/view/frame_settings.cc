// The globals of the render settings and the screen state.
#include "game/render/view/render_settings.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(RenderSettings, gDefaultRenderSettings);
REX_GLOBAL(ScreenState, gScreenState);
REX_GLOBAL(rex::be<float>, gFrameDisplayWidth);
REX_GLOBAL(rex::be<float>, gFrameDisplayHeight);
REX_GLOBAL(rex::be<float>, gFrameExtentX);
REX_GLOBAL(rex::be<float>, gFrameExtentY);
REX_GLOBAL(rex::be<float>, gFrameWidth);
REX_GLOBAL(rex::be<float>, gFrameHeight);
// Integer copies of the virtual size; RenderSettingsApply must have filled them before
// TakeSizeFromScreen reads them.
REX_GLOBAL(rex::be<int32_t>, gScreenWidthCurrent);
REX_GLOBAL(rex::be<int32_t>, gScreenHeightCurrent);
// ClassifyDepth sets this to 16777215 or 65535; an unclassified depth format leaves the previous
// value.
REX_GLOBAL(rex::be<float>, gFrameNearDepth);
