/*
 * Skips the commit when the image range is committed already, so a repeated call goes straight to
 * laying out the globals.
 */
#include "rex/guest_runtime.h"

#include "rex/memory/guest_globals.h"
#include "rex/memory/guest_memory.h"

namespace rex {

void InitializeGuestRuntime() {
  auto& memory = memory::GuestMemory::Instance();
  const uint32_t image_size = memory::kImageEnd - memory::kImageBase;
  if (!memory.IsCommitted(memory::kImageBase, image_size)) memory.Commit(memory::kImageBase, image_size);
  GuestGlobals::Instance().LayOut();
}

}  // namespace rex
