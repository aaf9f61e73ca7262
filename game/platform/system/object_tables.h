// Operation tables of the platform layer's classes. A table is a guest global
// of function addresses (rex::OperationTable), filled on first use; slot 0 is
// always the deleting destructor (DeletingDestructor), which frees the object
// from the system heap when bit 0 of its argument is set. Objects held through
// shared references are disposed of by `PlatformDispose`, which calls slot 0
// with 1.
#pragma once

#include <cstdint>

#include "game/core/memory/deleting_destructor.h"
#include "rex/cpu/operation_table.h"

// Ends the life of a platform object: its deleting destructor with the free flag.
void PlatformDispose(uint32_t object);
// Makes `out` the first shared reference to `object`, disposed of by PlatformDispose.
void PlatformShare(uint32_t out, uint32_t object);

// Base classes with only their deleting destructor.
uint32_t GpuObjectTable();
uint32_t PlatformObjectTable();
uint32_t GpuObjectDelete(uint32_t object, uint32_t flags);
uint32_t PlatformObjectDelete(uint32_t object, uint32_t flags);
