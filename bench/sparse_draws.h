// Screen fuzzers draw only some of their frames: in a frame the renderer need
// not draw, the tasks that only draw are parked for the frame: those that draw
// the draw list (the sprite list task, the widgets' list task and screen H's)
// and screen G's circles, which draw their rims straight to the renderer. Every
// other task runs as in a drawn frame, queueing its requests and positioned
// records, and nothing draws them; the frame ends with the list and the first
// part queue emptied, as the parked pass would have left them. The drawing is
// most of a frame's work, and a screen's opening alone takes a hundred frames
// or more.
#pragma once

#include <cstdint>
#include <vector>

#include "game/core/tasks/task_manager.h"
#include "game/frontend/screen_g/screen_g.h"
#include "game/frontend/screen_h/screen_h.h"
#include "game/frontend/widgets/sprite_draw_tasks.h"
#include "game/model/draw/part_queue.h"
#include "game/render/state/draw_setup.h"
#include "game/render/view/part_queues.h"
#include "game/ui/draw_list/draw_list.h"
#include "game/ui/draw_list/draw_list_task.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"

// A replay of the screen fuzzers' corpora reaches the same edges of the program's code drawing one frame in 64
// as in 32, each drawn frame costing several undrawn ones.
inline constexpr int kFuzzFramesPerDraw = 64;

// Parks every live task whose update only draws, and gives each its update back on destruction unless the frame
// killed it or gave it another.
class ParkedListPasses {
 public:
  ParkedListPasses() {
    const uint32_t passes[] = {
        rex::GuestAddressOfFunction<&SpriteDrawListTask>(), rex::GuestAddressOfFunction<&DrawListDrawTask>(),
        rex::GuestAddressOfFunction<&ScreenHDrawListTask>(), rex::GuestAddressOfFunction<&ScreenGCircleDraw>()};
    const uint32_t tail = rex::GuestAddressOf(&gTaskList->tail);
    for (uint32_t task = gTaskList->head.next; task != tail; task = rex::GuestPtr<TaskRecord>(task)->next) {
      TaskRecord& record = *rex::GuestPtr<TaskRecord>(task);
      for (const uint32_t pass : passes) {
        if (record.update != pass) continue;
        parked_.push_back({task, pass});
        record.update = kTaskIdle;
      }
    }
  }
  ~ParkedListPasses() {
    for (const Parked& parked : parked_) {
      TaskRecord& record = *rex::GuestPtr<TaskRecord>(parked.task);
      if (record.update == kTaskIdle) record.update = parked.update;
    }
  }
  ParkedListPasses(const ParkedListPasses&) = delete;
  ParkedListPasses& operator=(const ParkedListPasses&) = delete;

 private:
  struct Parked {
    uint32_t task;
    uint32_t update;
  };
  std::vector<Parked> parked_;
};

// Runs one frame through `frame`, drawn when `index` is a multiple of kFuzzFramesPerDraw.
template <typename Frame>
void FuzzSparseFrame(int index, Frame&& frame) {
  if (index % kFuzzFramesPerDraw == 0) {
    frame();
    return;
  }
  gDrawScratch->cursor = gDrawScratch->start;
  {
    const ParkedListPasses parked;
    frame();
  }
  DrawListClear();
  gPartQueues->queue[kModelQueueFirst].count = 0;
}

// Ends an input with the device's frame record holding no room: `take` takes
// the frame's commands, and each take keeps room for as many commands as the
// frame it took, so a second take, of an empty frame, keeps none. The input
// then ends having freed all it allocated, and libFuzzer scans for no leak.
template <typename Take>
void FuzzFrameRecordRelease(Take&& take) {
  take();
  take();
}
