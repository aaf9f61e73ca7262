/*
 * Serves the guest's heap and memory calls: blocks come from CrtHeap, while byte work runs in the
 * host's C library on pointers that Host makes from guest addresses. With a count of 0 the byte
 * functions return without converting their addresses.
 */
#include "sdk/crt/allocation.h"

#include <cstring>

#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/heap.h"
#include "sdk/crt/registration_alias.h"

namespace sdk::crt {
namespace {
void* Host(uint32_t address) { return rex::GuestPtr(address); }
}  // namespace

uint32_t malloc(uint32_t size) { return CrtHeap().Allocate(size); }

void free(uint32_t address) { CrtHeap().Free(address); }

uint32_t calloc(uint32_t count, uint32_t size) {
  // Multiplied in 64 bits so that overflow shows: 0x10000 * 0x10000 would wrap to 0 in 32 bits and
  // yield a block far too small.
  const uint64_t total = uint64_t{count} * size;
  if (total > UINT32_MAX) return 0;
  const uint32_t block = CrtHeap().Allocate(static_cast<uint32_t>(total));
  if (block != 0) std::memset(Host(block), 0, total);
  return block;
}

uint32_t realloc(uint32_t address, uint32_t size) {
  // Only a real block is freed here; realloc(0, 0) goes on to the heap's Reallocate.
  if (address != 0 && size == 0) {
    CrtHeap().Free(address);
    return 0;
  }
  return CrtHeap().Reallocate(address, size);
}

uint32_t _msize(uint32_t address) { return CrtHeap().SizeOf(address); }

uint32_t memset(uint32_t dest, int32_t value, uint32_t count) {
  if (count != 0) std::memset(Host(dest), value & 0xFF, count);
  return dest;
}

uint32_t memcpy(uint32_t dest, uint32_t src, uint32_t count) {
  // Overlapping copies behave as memmove: the sound result of an undefined call.
  if (count != 0) std::memmove(Host(dest), Host(src), count);
  return dest;
}

uint32_t memmove(uint32_t dest, uint32_t src, uint32_t count) {
  if (count != 0) std::memmove(Host(dest), Host(src), count);
  return dest;
}

int32_t memcmp(uint32_t a, uint32_t b, uint32_t count) {
  if (count == 0) return 0;
  const int result = std::memcmp(Host(a), Host(b), count);
  // The C standard fixes only the sign of the host's result, so it is reduced to -1, 0 or 1.
  return (result > 0) - (result < 0);
}

uint32_t memchr(uint32_t where, int32_t value, uint32_t count) {
  if (count == 0) return 0;
  const void* found = std::memchr(Host(where), value & 0xFF, count);
  // The match is a host pointer and must be turned back into a guest address.
  return found == nullptr ? 0 : rex::GuestAddressOf(found);
}

}  // namespace sdk::crt

REX_FUNC_IN(sdk_crt, malloc);
REX_FUNC_IN(sdk_crt, free);
REX_FUNC_IN(sdk_crt, calloc);
REX_FUNC_IN(sdk_crt, realloc);
REX_FUNC_IN(sdk_crt, _msize);
REX_FUNC_IN(sdk_crt, memset);
REX_FUNC_IN(sdk_crt, memcpy);
REX_FUNC_IN(sdk_crt, memmove);
REX_FUNC_IN(sdk_crt, memcmp);
REX_FUNC_IN(sdk_crt, memchr);
