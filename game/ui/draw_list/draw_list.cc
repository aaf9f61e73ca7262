/*
 * Queues draw requests in a fixed array and plays them back through guest calls, largest depth key
 * first. Adding only appends; the order is made when the list is drawn, and the count goes back to
 * 0 afterwards.
 */
#include "game/ui/draw_list/draw_list.h"

#include <utility>

#include "game/core/math/guest_float.h"
#include "game/core/tasks/task_manager.h"
#include "game/ui/draw_list/constants.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

REX_GLOBAL(DrawList, gDrawList);

namespace {

int32_t DepthKey(float depth) {
  const float scaled = depth * kDrawListDepthScale;
  // Depth 2.5 gives key 2560; 2.5005 gives 2560.512 and so the same key.
  return qvr1::gf::ToInt32Saturating(scaled);
}

void SortByKey(DrawList& list, int32_t count) {
  for (int32_t i = 0; i + 1 < count; ++i) {
    int32_t best = i;
    for (int32_t j = i + 1; j < count; ++j) {
      if (list.entries[j].key > list.entries[best].key) best = j;
    }
    // The swap can reorder equal keys: A5, B5, C7 becomes C7, B5, A5, so requests of one depth
    // have no fixed order.
    std::swap(list.entries[i], list.entries[best]);
  }
}

}  // namespace

void DrawListAdd(uint32_t callback, uint32_t arg_a, uint32_t arg_b, float depth) {
  DrawList& list = *gDrawList;
  const int32_t count = list.count;
  if (count >= kDrawListCapacity) {
    rex::log::Get("ui").error("the draw list is full ({} requests); the request for 0x{:08X} is dropped", count,
                              callback);
    return;
  }
  list.count = count + 1;
  DrawListEntry& entry = list.entries[count];
  entry.callback = callback;
  entry.key = DepthKey(depth);
  entry.arg_a = arg_a;
  entry.arg_b = arg_b;
}

void DrawListSortAndDraw() {
  DrawList& list = *gDrawList;
  const int32_t count = list.count;
  if (count == 0) return;
  SortByKey(list, count);
  // Callbacks may select another data block, as DrawListPositionedDraw does; the caller's block is
  // put back after the loop.
  const uint32_t data = *gTaskCurData;
  const uint32_t parameter = *gTaskCurParam;
  for (int32_t k = 0; k < count; ++k) {
    const DrawListEntry& entry = list.entries[k];
    rex::GuestCall(entry.callback, static_cast<uint32_t>(entry.arg_a), static_cast<uint32_t>(entry.arg_b));
  }
  TaskSetCurrentData(data, parameter);
  // Emptied only after the loop: a request added by a callback then lands behind the entries still
  // to be drawn instead of over them.
  list.count = 0;
}

void DrawListDraw() { DrawListSortAndDraw(); }

void DrawListClear() { gDrawList->count = 0; }

REX_FUNC(DrawListAdd);
REX_FUNC(DrawListSortAndDraw);
REX_FUNC(DrawListDraw);
REX_FUNC(DrawListClear);
