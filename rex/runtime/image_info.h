// What the application tells the runtime about its guest image.
#pragma once

#include <cstdint>
#include <functional>

#include "rex/cpu/function_table.h"

namespace rex {

struct PPCImageInfo {
  uint32_t code_base = 0;
  uint32_t code_size = 0;
  uint32_t image_base = 0;
  uint32_t image_size = 0;
  // The registered guest functions (zero-terminated); null when they are registered already.
  const FunctionEntry* function_table = nullptr;
  // Whether the runtime sets up a guest C-runtime heap. This runtime has none of its own
  // (the SDK's C runtime serves the guest heap), so set-up refuses the switch turned on.
  bool init_crt_heap = false;
  // The name under which the guest function that the image's entry point runs is
  // registered; bound to the entry point when the image is loaded, unless a
  // function is registered there already. Null: nothing is bound.
  const char* entry_function = nullptr;
  // Called once the entry image is mapped; may be empty.
  std::function<void()> image_init_callback;
};

}  // namespace rex
