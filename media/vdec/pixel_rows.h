// The rows of a picture area in guest memory, for the pixel kernels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/memory/guest_access.h"

// Calls `body(row_at)`, where `row_at(y)` is the host address of row y (0 to `rows` - 1) of the area whose first
// row starts at guest `address`, rows `pitch` bytes apart. When the last row lies within guest memory's 4 GiB
// (as every area but a wrapping one does), the rows step on the host pointer; otherwise on 32-bit guest
// addresses, wrapping as the guest's own arithmetic does.
template <typename Body>
[[gnu::always_inline]] inline void MediaVdecWithRows(uint32_t address, int32_t pitch, uint32_t rows, Body body) {
  const int64_t last_row = int64_t{address} + int64_t{rows - 1} * pitch;
  if (last_row >= 0 && last_row <= int64_t{UINT32_MAX}) {
    uint8_t* first_row = rex::GuestPtr<uint8_t>(address);
    body([first_row, pitch](uint32_t row) { return first_row + static_cast<ptrdiff_t>(row) * pitch; });
  } else {
    body([address, pitch](uint32_t row) {
      return rex::GuestPtr<uint8_t>(address + static_cast<uint32_t>(static_cast<int32_t>(row) * pitch));
    });
  }
}
