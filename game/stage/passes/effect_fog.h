// Fog presets: every stage variant draws with one of the image's 20 presets.
// Applying a preset sets the render core's fog and keeps a copy in the current
// variant's entry, from which the frame begin sets the fog again every frame.
#pragma once

#include <cstdint>

// Copies the 20-byte preset into the current variant's entry (when a stage is
// installed) and sets the render fog from it.
void EffectFogApply(uint32_t preset);
// EffectFogApply with the installed stage's preset for the current variant.
void EffectFogApplyStage();
// The image's preset of the installed stage and current variant; 0 (logged)
// when the stage or the preset index lies outside its table.
uint32_t EffectFogPresetGet();
// The installed stage's default variant becomes current and its preset is applied.
void StageVariantSelectDefault();
