// The draw-state interface: switches and values that every draw path reads.
#pragma once

#include <cstdint>

void DrawSetFogEnable(uint32_t on);
void DrawSetGlobalColor(float red, float green, float blue, float alpha);
