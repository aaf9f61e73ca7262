// A system heap, a game pool and a platform object whose renderer is a
// recording double: it makes textures (objects of its own, disposed of into a
// list), reports a display size and a depth target. The resource holder is a
// zeroed 64-byte component.
#pragma once

#include <cstdint>
#include <vector>

#include "game/core/memory/mem_heap.h"
#include "tests/support/guest/guest_test.h"

namespace qvr1::testing {

struct TextureRequest {
  uint32_t kind;
  uint32_t width;
  uint32_t height;
  uint32_t format;
  uint32_t flags;
  bool operator==(const TextureRequest&) const = default;
};

class RenderTest : public GuestTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  static uint32_t HeapAllocations() { return gGlobalHeap->allocation_count; }
  uint32_t renderer() const { return renderer_; }
  uint32_t holder() const { return holder_; }
  // The objects of a vector of shared references.
  static std::vector<uint32_t> Objects(uint32_t vector);
  // A zeroed system work block from the system heap with its five lists ready,
  // and its release: list E's references dropped, the lists and the block freed.
  static uint32_t NewWorkBlock();
  static void DeleteWorkBlock(uint32_t work);

 public:
  // What the doubles saw.
  static std::vector<TextureRequest>& Textures();
  static std::vector<uint32_t>& Disposed();

 private:
  uint32_t heap_memory_ = 0;
  uint32_t renderer_ = 0;
  uint32_t holder_ = 0;
};

}  // namespace qvr1::testing
