// The blend modes of the model views: a draw-flag override and the global
// colour while the model draws. Modes 1 and 2 select the blend bits 0x200 and
// 0x300 (the instance view also overrides bit 0x800); mode 3 is the instance
// view's mode 2 with bit 0x20000000 and its own mode words. Other modes change
// nothing on entry.
#pragma once

#include <cstdint>

#include "game/script/model_views/model_view_kinds.h"

// Sets the slot's blend mode up; returns the mode word that the leave restores.
uint32_t ModelViewBlendEnter(ModelViewKind kind, const EventModelSlot& slot);
// Gives the override bits back for any non-zero mode (the mode-3 quad word stays).
void ModelViewBlendLeave(ModelViewKind kind, int32_t mode, uint32_t saved_mode_word);
