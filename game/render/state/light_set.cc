#include "game/render/state/light_set.h"

#include "game/render/view/view_setup.h"
#include "rex/cpu/registration.h"

// The description's light half (normalised directions, the light matrices)
// has no layout yet; the projection half is the view set-up's.
void LightSetApply(uint32_t description, float span_x, float span_y) { ViewSetProjection(description, span_x, span_y); }

REX_FUNC(LightSetApply);
