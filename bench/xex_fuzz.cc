// libFuzzer target for the entry image loader: any byte string is offered as a
// container for a 64 KB image at 0x82000000 (the size of the seed containers),
// with the test key, so encrypted seeds reach the decoders too.
#include <cstdint>
#include <span>

#include "rex/guest_runtime.h"
#include "rex/loader/xex_loader.h"
#include "rex/logging/log_sinks.h"
#include "tests/rex/loader/xex_writer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rex::InitializeGuestRuntime();
  rex::log::SetLevel(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const rex::loader::AesKey keys[] = {qvr1::testing::kTestKey};
  rex::loader::LoadedXex loaded;
  rex::loader::LoadXexImage(std::span(data, size), {0x82000000, 0x10000}, keys, loaded);
  return 0;
}
