// Writes one container per storage form, plain and encrypted with the test key,
// into a folder: the seed corpus of the container fuzzer.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/rex/loader/xex_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  // One 64 KB page, the smallest image with content that WriteXex accepts, keeps the seeds small.
  const auto image = qvr1::testing::MakeSyntheticImage(0x10000);
  // The loop index is both cast to XexStorage and used to pick a name, so this order must follow
  // the enumerators. The result is six files, such as lzx.xex and lzx_aes.xex.
  const char* names[] = {"none", "basic", "lzx"};
  for (int storage = 0; storage < 3; ++storage) {
    for (const bool encrypted : {false, true}) {
      qvr1::testing::XexWriterOptions options;
      options.storage = static_cast<qvr1::testing::XexStorage>(storage);
      if (encrypted) options.key = qvr1::testing::kTestKey;
      const auto container = qvr1::testing::WriteXex(image, options);
      const auto path = folder / (std::string(names[storage]) + (encrypted ? "_aes.xex" : ".xex"));
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(container.bytes.data()),
                static_cast<std::streamsize>(container.bytes.size()));
      // A failed open also leaves the stream in a failed state, so this test after the write
      // reports that case too.
      if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
      }
    }
  }
  return 0;
}
