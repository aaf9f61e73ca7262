// The banners' reference values, computed at build time by
// make_banner_reference.py from an independent float32 model.
#pragma once

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace qvr1::testing {

// The reference file's lines that start with `tag`, each without it; none when the file is missing.
inline std::vector<std::string> BannerReferenceLines(std::string_view tag) {
  std::ifstream file(QVR1_BANNER_REFERENCE);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    if (line.size() > tag.size() && line.compare(0, tag.size(), tag) == 0 && line[tag.size()] == ' ')
      lines.push_back(line.substr(tag.size() + 1));
  }
  return lines;
}

}  // namespace qvr1::testing
