// The frame render settings' globals, apart from RenderSettingsApply so that
// programs with a stand-in for it still have them.
#include "game/render/view/render_settings.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(rex::be<float>, gFrameDisplayWidth);
REX_GLOBAL(rex::be<float>, gFrameDisplayHeight);
REX_GLOBAL(rex::be<float>, gFrameExtentX);
REX_GLOBAL(rex::be<float>, gFrameExtentY);
REX_GLOBAL(rex::be<float>, gFrameWidth);
REX_GLOBAL(rex::be<float>, gFrameHeight);
REX_GLOBAL(rex::be<int32_t>, gScreenWidthCurrent);
REX_GLOBAL(rex::be<int32_t>, gScreenHeightCurrent);
REX_GLOBAL(rex::be<float>, gFrameNearDepth);
