/*
 * Forwards a setting, times a constant factor, to a platform operation on the system work block.
 */
#include "game/model/render_scaled_param.h"

#include "game/render/helpers/platform_helpers.h"
#include "game/render/work/system_work.h"
#include "rex/cpu/registration.h"

void RenderSetScaledParam(float value) {
  RenderCallPlatformOp(SystemWorkBlock(), 0, 0, value * kRenderScaledParamFactor);
}

REX_FUNC(RenderSetScaledParam);
