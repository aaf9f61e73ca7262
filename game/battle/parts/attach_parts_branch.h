// The branch state of the attached parts: the root stays as the body poses
// it; each direct child of the root turns by its own inertia and a restoring
// pull (no limits), blended toward its reference rotation, and the rest of its
// branch swings as a chain below it.
#pragma once

#include <cstdint>

void AttachPartBranchState(uint32_t task);
