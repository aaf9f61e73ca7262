// Writes test data into a movie handle's stream slot through its free side.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "media/movie/movie_stream_data.h"
#include "rex/memory/guest_access.h"

namespace qvr1::testing {

// Writes as much of data[from, from + most) as the slot's free side takes, using `view` (a guest MovieChunkView)
// for the free chunks; returns the bytes written.
inline int32_t WriteToSlot(uint32_t handle, int32_t slot, uint32_t view_address, const std::vector<uint8_t>& data,
                           size_t from, size_t most = SIZE_MAX) {
  const MovieChunkView& view = *rex::GuestPtr<MovieChunkView>(view_address);
  MediaMovieSlotChunks0(handle, slot, view_address);
  const auto limit = static_cast<int32_t>(std::min(data.size() - from, most));
  int32_t written = 0;
  for (const auto& [address, length] : {std::pair<uint32_t, int32_t>{view.first_address, view.first_length},
                                        std::pair<uint32_t, int32_t>{view.second_address, view.second_length}}) {
    const int32_t n = std::min<int32_t>(length, limit - written);
    if (n <= 0) break;
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(from + written), n, rex::GuestPtr<uint8_t>(address));
    written += n;
  }
  MediaMovieSlotMove0(handle, slot, written);
  return written;
}

}  // namespace qvr1::testing
