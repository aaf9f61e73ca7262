/*
 * Looks up the fog preset for the installed stage and current variant, then copies it to the
 * variant and hands its values to the renderer. A failed lookup gives 0, and the fog then stays as
 * it was.
 */
#include "game/stage/passes/effect_fog.h"

#include "game/render/state/draw_state.h"
#include "game/stage/records/constants.h"
#include "game/stage/records/stage_records.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

void EffectFogApply(uint32_t preset) {
  const FogPreset& fog = *rex::GuestPtr<FogPreset>(preset);
  // Without a current variant the render state is still set, but no copy is kept.
  if (StageVariant* variant = CurrentStageVariant()) variant->fog = fog;
  DrawSetFogEnable(1);
  DrawSwapFogColor(fog.colour);
  DrawSetFogAux(fog.aux_a, fog.aux_b);
  DrawSetFogRange(fog.start, fog.end);
}

uint32_t EffectFogPresetGet() {
  const int32_t stage = gEffectWork->installed.stage;
  if (!StageNumberValid(stage)) {
    rex::log::Get("stage").error("EffectFogPresetGet: stage {} has no row in the stage table", stage);
    return 0;
  }
  const int32_t index = StageCell(stage, gEffectWork->current_index).fog_preset;
  if (index < 0 || static_cast<uint32_t>(index) >= qvr1::stage::kFogPresetCount) {
    rex::log::Get("stage").error("EffectFogPresetGet: stage {} names fog preset {} of {}", stage, index,
                                 qvr1::stage::kFogPresetCount);
    return 0;
  }
  // Presets lie back to back: index 3 is 3 * 20 = 60 bytes after the table's start.
  return qvr1::stage::kFogPresets + static_cast<uint32_t>(index) * sizeof(FogPreset);
}

void EffectFogApplyStage() {
  const uint32_t preset = EffectFogPresetGet();
  if (preset != 0) EffectFogApply(preset);
}

void StageVariantSelectDefault() {
  const int32_t stage = gEffectWork->installed.stage;
  // Must come before the fog is applied, because the preset lookup reads this index. An invalid
  // stage leaves it unchanged.
  if (StageNumberValid(stage)) gEffectWork->current_index = static_cast<uint32_t>(StageRow(stage).default_variant);
  EffectFogApplyStage();
}

REX_FUNC(EffectFogApply);
REX_FUNC(EffectFogApplyStage);
REX_FUNC(EffectFogPresetGet);
