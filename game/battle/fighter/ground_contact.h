// Ground contact of a posed fighter's five limbs: each limb's end node is bent
// onto the stage surface under its reference point (lifted by the limb's rest
// height and the fighter's contact lift). An end below the surface is always
// lifted onto it; one above it is pulled down by the limb's contact weight,
// which ramps up and down with the limb's switch.
#pragma once

#include <cstdint>

void FighterSolveContacts(uint32_t fighter);
