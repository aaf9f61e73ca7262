// The fixture of the event camera, light and track commands: the model slot
// commands' fixture (a game memory pool for track files, the matrix stack and
// an interpreter task of context 1) with a heap for event objects, an empty
// scene-light pool and a renderer record, which keeps the view it is given.
#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/script/resources/slot_tables.h"
#include "tests/game/platform/renderer_record.h"
#include "tests/game/script/model_slot_fixture.h"
#include "tests/game/script/operand_words.h"
#include "tests/support/guest/guest_region.h"

namespace qvr1::testing {

class CameraTest : public ModelSlotTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Pushes the words so that the first is word 0; they stay on the stack.
  void Hold(const std::vector<uint32_t>& words);
  // Pops n words.
  void Drop(int n);
  // Runs every queued event object and empties the list; how many ran.
  static int32_t RunObjects();
  static int32_t QueuedObjects();

  EventCameraSlot& Camera(int32_t k, int32_t context = kCallingContext) { return (*gEventCameraSlots)[context][k]; }
  EventLightEntry& LightEntry(int32_t entry, int32_t context = kCallingContext) {
    return (*gEventLights)[context][entry];
  }

  static constexpr uint32_t kHeapBytes = 1 << 20;
  GuestRegion heap_{kHeapBytes};
  std::optional<RendererRecord> renderer_;  // made once the fixture has set up guest memory
};

}  // namespace qvr1::testing
