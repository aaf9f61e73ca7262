// The lines of a reference file written at build time by an independent model.
#pragma once

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace qvr1::testing {

// The lines of the file at `path` that start with `tag`, each without it; none when the file is missing.
inline std::vector<std::string> ReferenceLines(const char* path, std::string_view tag) {
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    if (line.size() > tag.size() && line.compare(0, tag.size(), tag) == 0 && line[tag.size()] == ' ')
      lines.push_back(line.substr(tag.size() + 1));
  }
  return lines;
}

}  // namespace qvr1::testing
