// The script commands that set up the event scene's rendering: the model
// views' switches, the values the event scene's 3D pass hands to the render
// core, fog and a reset of the draw state. Each takes (work, thread), reads
// its words from the thread's stack (word 0 the last pushed), stores float
// words bit for bit and returns 1. Fog and the draw state are global: they
// stay in force for everything drawn afterwards.
#pragma once

#include <cstdint>

// No words: the draw state returns to its defaults.
uint32_t EventCmdDrawReset(uint32_t work, uint32_t thread);
// Word 1 on/off, word 2 model slot (word 0 is not read): view state 1 or 3.
uint32_t EventCmdModelViewShow(uint32_t work, uint32_t thread);
// Word 0 hidden, word 1 model slot.
uint32_t EventCmdModelViewSetHidden(uint32_t work, uint32_t thread);
// Word 0 shown, word 1 model slot: every material of the view's model.
uint32_t EventCmdModelViewSetMaterialMode(uint32_t work, uint32_t thread);
// Word 0 (float): the 3D pass's render-state floats A and B and its draw parameter.
uint32_t EventCmdSceneSetDrawWordA(uint32_t work, uint32_t thread);
uint32_t EventCmdSceneSetDrawWordB(uint32_t work, uint32_t thread);
uint32_t EventCmdSceneSetRenderValue(uint32_t work, uint32_t thread);
// Word 0: the pass switches the system work's render fields while it renders (non-zero) or not.
uint32_t EventCmdSceneSetRenderSwitch(uint32_t work, uint32_t thread);
// Word 0: fog on or off.
uint32_t EventCmdFogEnable(uint32_t work, uint32_t thread);
// Words 0, 1, 2 (floats, 0.0 to 1.0): red, green and blue of the fog.
uint32_t EventCmdFogColor(uint32_t work, uint32_t thread);
// Words 1, 0 (floats): the second fog parameter pair.
uint32_t EventCmdFogAux(uint32_t work, uint32_t thread);
// Words 1, 0 (floats): fog start and end.
uint32_t EventCmdFogRange(uint32_t work, uint32_t thread);

// The packed fog colour of three components: each times the image's fog
// colour scale, cut toward zero (saturating) and put at bits 16, 8 and 0
// without masking, so a component past 255 runs into the one above it.
uint32_t FogColourWord(float red, float green, float blue);
