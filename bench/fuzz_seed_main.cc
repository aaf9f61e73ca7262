// The main of a fuzz target outside the fuzz build: it takes libFuzzer's command
// line and runs each input once, without fuzzing. LLVMFuzzerInitialize, which
// every target defines, runs first (with the whole command line, as libFuzzer
// hands it over: a target that writes its seeds does so there and ends); then
// every file named, and every regular file of a folder named, in name order,
// runs through LLVMFuzzerTestOneInput, cut to -max_len when that is given, in
// a block of its own size, as libFuzzer gives it. With no file named, the empty
// input runs, as libFuzzer's first. libFuzzer's other options are ignored. A
// failing input ends the process as under libFuzzer (a trap or a sanitizer's
// report); each input's path goes to standard error before it runs, so that
// the failure names it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

void RunInput(const std::string& name, std::vector<char> bytes) {
  std::fprintf(stderr, "fuzz seeds: %s (%zu bytes)\n", name.c_str(), bytes.size());
  // A block of exactly the input's size, so that a read past its end is out of bounds under AddressSanitizer.
  const std::unique_ptr<uint8_t[]> input(new uint8_t[bytes.size()]);
  std::copy(bytes.begin(), bytes.end(), input.get());
  LLVMFuzzerTestOneInput(input.get(), bytes.size());
}

// The file's bytes, at most `max_len` of them; false when it cannot be read.
bool ReadInput(const fs::path& path, size_t max_len, std::vector<char>& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (file.bad()) return false;
  if (bytes.size() > max_len) bytes.resize(max_len);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  LLVMFuzzerInitialize(&argc, &argv);
  size_t max_len = SIZE_MAX;
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    constexpr std::string_view kMaxLen = "-max_len=";
    if (arg.starts_with(kMaxLen)) {
      max_len = std::stoull(std::string(arg.substr(kMaxLen.size())));
    } else if (!arg.starts_with('-')) {
      std::error_code error;
      if (!fs::is_directory(arg, error)) {
        inputs.emplace_back(arg);
        continue;
      }
      std::vector<fs::path> files;
      for (const fs::directory_entry& entry : fs::directory_iterator(arg)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
      std::sort(files.begin(), files.end());
      inputs.insert(inputs.end(), files.begin(), files.end());
    }
  }
  if (inputs.empty()) {
    RunInput("the empty input", {});
    return 0;
  }
  for (const fs::path& path : inputs) {
    std::vector<char> bytes;
    if (!ReadInput(path, max_len, bytes)) {
      std::fprintf(stderr, "fuzz seeds: %s cannot be read\n", path.c_str());
      return 1;
    }
    RunInput(path.string(), std::move(bytes));
  }
  std::fprintf(stderr, "fuzz seeds: %zu inputs ran\n", inputs.size());
  return 0;
}
