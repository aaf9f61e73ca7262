// A fresh folder under the system's temporary folder, removed with everything in it
// when the object goes out of scope.
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace qvr1::testing {

class ScopedTempDir {
 public:
  ScopedTempDir() {
    std::random_device random;
    path_ =
        std::filesystem::temp_directory_path() / ("qvr1_test_" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~ScopedTempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace qvr1::testing
