// A fresh host folder for one test, removed with everything in it afterwards,
// with the writing and reading of the files below it.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "tests/support/host/scoped_temp_dir.h"

namespace qvr1::testing {

class TempFolder : public ScopedTempDir {
 public:
  // Writes a file (and its folders) below the folder.
  std::filesystem::path Write(const std::string& relative, std::string_view contents) const {
    const std::filesystem::path file = path() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << contents;
    return file;
  }

  std::string Read(const std::string& relative) const {
    std::ifstream in(path() / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

}  // namespace qvr1::testing
