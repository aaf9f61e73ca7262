// Test doubles of the platform layer, the render core and the sound driver as
// the core services see them: a real renderer whose factories (buffers, index
// buffers, format resources, render resources) are recording doubles, the platform object in gSystem with its resource
// holder, and a small work block (the fields up to its lists) in the real
// gSystemWork, whose lists the render core's own list services keep. Objects come from a guest region of their own; a
// record of calls lets tests check what reached the platform.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/render/work/registry_lists.h"
#include "tests/support/guest/guest_region.h"

namespace qvr1::testing {

struct PlatformCall {
  std::string name;
  std::vector<uint32_t> arguments;
  bool operator==(const PlatformCall&) const = default;
};

class FakePlatform {
 public:
  // Builds the global heap (1 MB), the platform object and the work block.
  FakePlatform();
  ~FakePlatform();

  uint32_t renderer() const;
  uint32_t holder() const;
  uint32_t work() const;
  // The object addresses in a vector of the holder, or of the work block's list.
  std::vector<uint32_t> HolderObjects(uint32_t vector) const;
  std::vector<uint32_t> List(GuestVector RegistryLists::*list) const;
  void AddToList(GuestVector RegistryLists::*list, uint32_t value) const;

  static std::vector<PlatformCall>& Calls();
  // Objects disposed of (their last reference released).
  static std::vector<uint32_t>& Disposed();

 private:
  GuestRegion heap_region_{0x100000};
  GuestRegion objects_{0x10000};
};

}  // namespace qvr1::testing
