// Clearing guest records (overlays of be<> fields) in place.
#pragma once

#include <cstring>

namespace media {

template <typename T>
void ClearRecord(T& record) {
  std::memset(static_cast<void*>(&record), 0, sizeof(T));
}

}  // namespace media
