// Numbers written as JSON arrays, for the numpy models of the read-back tests:
// floats with every bit of a float32 kept.
#pragma once

#include <fmt/format.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "rex/base/byte_order.h"

namespace qvr1::testing {

inline std::string JsonFloats(const float* values, size_t count) {
  std::string out = "[";
  for (size_t k = 0; k < count; ++k) out += fmt::format("{}{:.9g}", k == 0 ? "" : ",", values[k]);
  return out + "]";
}

// The first `count` registers of a constant bank, a row of four each.
inline std::string JsonRegisterRows(const rex::be<float> (*rows)[4], uint32_t count) {
  std::string out = "[";
  for (uint32_t r = 0; r < count; ++r) {
    const float row[4] = {rows[r][0], rows[r][1], rows[r][2], rows[r][3]};
    out += (r == 0 ? "" : ",") + JsonFloats(row, 4);
  }
  return out + "]";
}

}  // namespace qvr1::testing
