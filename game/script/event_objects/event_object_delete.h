// The deleting destructor of every event object: no kind keeps anything that
// needs destroying, so deleting an object leaves it with the base method
// table and frees its block when bit 0 of the flags asks for it.
#pragma once

#include <cstdint>

// Returns the object.
uint32_t EventObjectDelete(uint32_t object, uint32_t flags);
