// The comparison of a decoded picture's plane with an independent decoder's:
// the PSNR and the largest difference of one run of samples.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

namespace qvr1::testing {

// The PSNR of a plane against the reference, in dB (1e9 when equal), and the largest difference.
inline std::pair<double, int> PictureTestCompare(const std::string& ours, const std::string& reference, size_t offset,
                                                 size_t bytes) {
  double squares = 0;
  int largest = 0;
  for (size_t index = offset; index < offset + bytes; ++index) {
    const int difference = static_cast<uint8_t>(ours[index]) - static_cast<uint8_t>(reference[index]);
    squares += difference * difference;
    largest = std::max(largest, std::abs(difference));
  }
  const double mse = squares / static_cast<double>(bytes);
  return {mse == 0 ? 1e9 : 10 * std::log10(255.0 * 255.0 / mse), largest};
}

}  // namespace qvr1::testing
