// malloc and its family over the C runtime's guest heap, and the mem* functions.
// All pointers are guest addresses.
#pragma once

#include <cstdint>

namespace sdk::crt {

uint32_t malloc(uint32_t size);
void free(uint32_t address);
// count * size bytes, zeroed; 0 when the product overflows or the heap is full.
uint32_t calloc(uint32_t count, uint32_t size);
// realloc(0, n) is malloc; realloc(p, 0) frees p and returns 0.
uint32_t realloc(uint32_t address, uint32_t size);
uint32_t _msize(uint32_t address);

uint32_t memset(uint32_t dest, int32_t value, uint32_t count);
uint32_t memcpy(uint32_t dest, uint32_t src, uint32_t count);
uint32_t memmove(uint32_t dest, uint32_t src, uint32_t count);
int32_t memcmp(uint32_t a, uint32_t b, uint32_t count);
uint32_t memchr(uint32_t where, int32_t value, uint32_t count);

}  // namespace sdk::crt
