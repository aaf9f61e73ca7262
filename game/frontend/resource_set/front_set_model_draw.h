// The resource-set screen's model task once its variant has started: every
// frame the variant's per-frame function runs and the models' draw goes on the
// depth-sorted draw list; the draw shows the models present in the set's
// slots through the set's view, each with its texture package current.
#pragma once

#include <cstdint>

// Runs the per-frame function of the current variant and posts FrontSetModelsDraw.
void FrontSetStateModels(uint32_t task);
// The draw-list callback; `clock` is the model task's work area (its timer
// goes to the texture scroll of the model draw).
void FrontSetModelsDraw(uint32_t clock, uint32_t unused);
