// The light matrices of model drawing.
#pragma once

#include <cstdint>

// Selects how the light matrices are built for the following draws.
void LightSelectMode(uint32_t mode);
