// The banners' reference values, computed at build time by
// make_banner_reference.py from an independent float32 model.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/references/reference_lines.h"

namespace qvr1::testing {

// The reference file's lines that start with `tag`, each without it; none when the file is missing.
inline std::vector<std::string> BannerReferenceLines(std::string_view tag) {
  return ReferenceLines(QVR1_BANNER_REFERENCE, tag);
}

}  // namespace qvr1::testing
