#include "game/render/view/render_settings.h"

#include "game/render/view/display_config.h"
#include "rex/cpu/registration.h"

void RenderSettingsApply(uint32_t record, uint32_t /*b*/) {
  const RenderSettings& settings =
      record == 0 ? *gDefaultRenderSettings : *rex::GuestPtr<RenderSettings>(record);
  const float display_width = settings.width;
  const float display_height = settings.height;
  *gFrameDisplayWidth = display_width;
  *gFrameDisplayHeight = display_height;
  *gFrameExtentX = display_width * 0.5f;
  *gFrameExtentY = display_height * 0.5f;
  const bool virtual_size = settings.use_virtual_size != 0;
  const int32_t width = virtual_size ? settings.virtual_width : settings.width;
  const int32_t height = virtual_size ? settings.virtual_height : settings.height;
  *gFrameWidth = static_cast<float>(width);
  *gFrameHeight = static_cast<float>(height);
  *gScreenWidthCurrent = width;
  *gScreenHeightCurrent = height;
}
REX_FUNC(RenderSettingsApply);
