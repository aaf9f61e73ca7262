// Vectors of fixed-size records in guest memory (GuestVector,
// game/core/resources/vector_record.h), storage from the system heap, grown by
// doubling. Records are copied as
// bytes; callers add or drop the shared uses a record holds.
#pragma once

#include <cstdint>

#include "game/core/resources/vector_record.h"

// An empty vector over the global heap.
void GuestVectorInit(uint32_t vector);
// Appends a copy of the record; false (with a logged error) when the storage cannot grow.
bool GuestVectorAppend(uint32_t vector, uint32_t record, uint32_t record_size);
// Removes the record at `at`; the later ones move up.
void GuestVectorErase(uint32_t vector, uint32_t at, uint32_t record_size);
// Frees the storage; begin, end and capacity become 0.
void GuestVectorFree(uint32_t vector);
uint32_t GuestVectorCount(uint32_t vector, uint32_t record_size);
