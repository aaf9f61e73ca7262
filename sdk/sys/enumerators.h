// Enumerations of the user services: a handle that hands out a fixed list of
// equal-sized items, as many as fit in the caller's buffer per call, until the
// list ends. Closed with SysCloseHandle.
#pragma once

#include <cstdint>
#include <vector>

namespace sdk::sys {

inline constexpr uint32_t kErrorInsufficientBuffer = 122;

// A handle over `items` (its size a multiple of item_size, which is not 0).
uint32_t CreateEnumerator(uint32_t item_size, std::vector<uint8_t> items);

// Copies the next items that fit into the buffer and stores their count
// through `items_address` (when not 0). The result is 0, kErrorNoMoreFiles once
// the list has been handed out, kErrorInsufficientBuffer when not one item fits
// and kErrorInvalidHandle for a handle that is no enumeration. With an
// overlapped record the request completes at once: the record gets the result
// and the count, and the call returns kErrorIoPending.
uint32_t SysEnumerate(uint32_t handle, uint32_t buffer, uint32_t buffer_size, uint32_t items_address,
                      uint32_t overlapped);

}  // namespace sdk::sys
