// The flow's own screen: it loads its six files (once none is still loading: a
// file refused or failed stays empty, logged), silences the sound, records
// the scene parameters and, 40 frames on, opens the save dialog (kind 4).
// Afterwards it either hands control back to the flow at once or, when a
// scene 7 is queued next, reveals three picture strips and asks a two-choice
// question: the first choice leaves to scene 5 after 100 frames, the second
// choice or cancel hands control back to the flow. Its tasks (group 2, class
// 0x40000) live until FlowScreenRelease or the next scene dispatch.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_manager.h"
#include "rex/base/byte_order.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"

inline constexpr uint32_t kFlowScreenTaskSlots = 5;   // strip scrollers of slots 0..3, the prompt element
inline constexpr uint32_t kFlowScreenDataCount = 4;   // files 540, 2371, 1328, 2572
inline constexpr uint32_t kFlowScreenSheetCount = 2;  // files 539, 2370
inline constexpr uint32_t kFlowScreenLoadCount = 6;

struct FlowScreenFiles {
  rex::be<int32_t> argument;                        // [gFlowScreenArg]
  rex::be<uint32_t> tasks[kFlowScreenTaskSlots];    // [gFlowScreenTasks]
  rex::be<uint32_t> data[kFlowScreenDataCount];     // [gFlowScreenData]
  rex::be<uint32_t> sheets[kFlowScreenSheetCount];  // [gFlowScreenSheets]
  rex::be<uint32_t> loads[kFlowScreenLoadCount];    // [gFlowScreenLoads] files 1328, 540, 539, 2371, 2370, 2572
};
REX_DECLARE_GLOBAL(FlowScreenFiles, gFlowScreen);

// The screen task: its record, whose work area holds the screen's words.
struct FlowScreenTask {
  uint8_t record_head[48];
  rex::be<int32_t> prompt_wanted;  // +48 0 or 1
  uint8_t unused_52[4];
  rex::be<int32_t> countdown;  // +56
  rex::be<int32_t> choice;     // +60 0 = first, 1 = second
};
REX_CHECK_OFFSET(FlowScreenTask, prompt_wanted, 48);
REX_CHECK_OFFSET(FlowScreenTask, countdown, 56);
REX_CHECK_SIZE(FlowScreenTask, 64);

// The descriptor of a textured element (the work area from +48 of its task).
struct FlowScreenElement {
  rex::be<int32_t> unused_0;        // +0
  rex::be<uint32_t> flags;          // +4 draw flags, 0
  rex::be<uint32_t> data;           // +8 the data block drawn from
  rex::be<uint32_t> parameter;      // +12
  rex::be<uint32_t> image;          // +16 image entry of the sprite sheet
  rex::be<uint32_t> frames;         // +20 the image's frame table
  rex::be<float> x;                 // +24 set each frame by the strip scroller
  rex::be<float> width;             // +28
  rex::be<uint32_t> parts;          // +32 the image's part table
  rex::be<float> y;                 // +36
  rex::be<float> height;            // +40
  rex::be<uint32_t> override_part;  // +44 override part record, 0 = none
  Vec4 tint;                        // +48
};
REX_CHECK_OFFSET(FlowScreenElement, x, 24);
REX_CHECK_OFFSET(FlowScreenElement, tint, 48);

// The strip scroller's descriptor (the work area from +48 of its task).
struct FlowScreenStrip {
  rex::be<int32_t> mode;          // +0 0 reveal once, -1 reveal then second image, 1 endless scroll
  rex::be<int32_t> second_image;  // +4 (sheet << 16) | image, 0 = none
  rex::be<int32_t> unused_8;      // +8
  uint8_t unused_12[4];
  rex::be<uint32_t> image;        // +16 image entry
  rex::be<uint32_t> image_again;  // +20 image entry
  rex::be<float> width;           // +24
  rex::be<float> x;               // +28
  rex::be<float> x_step;          // +32
  rex::be<float> height;          // +36
  rex::be<float> y;               // +40
  rex::be<float> y_step;          // +44
  rex::be<uint32_t> element;      // +48 the element task
};
REX_CHECK_OFFSET(FlowScreenStrip, width, 24);
REX_CHECK_OFFSET(FlowScreenStrip, element, 48);

// The prompt element's words (the work area from +48 of its task).
struct FlowScreenPromptWords {
  rex::be<int16_t> visible;    // +0
  rex::be<int16_t> minus_one;  // +2
  uint8_t unused_4[4];
  rex::be<uint32_t> data;           // +8 the data block drawn from
  rex::be<uint32_t> parameter;      // +12
  rex::be<uint32_t> texture_index;  // +16
  uint8_t unused_20[12];
  Vec4 placement;  // +32 x, y, z of the prompt
};
REX_CHECK_OFFSET(FlowScreenPromptWords, data, 8);
REX_CHECK_OFFSET(FlowScreenPromptWords, placement, 32);

inline FlowScreenTask& FlowScreenTaskAt(uint32_t task) { return *rex::GuestPtr<FlowScreenTask>(task); }
// Stores the next state (update function).
inline void FlowScreenSetState(uint32_t task, uint32_t state) { rex::GuestPtr<TaskRecord>(task)->update = state; }
// Leaves the task idle: its update becomes the empty function.
inline void FlowScreenGoIdle(uint32_t task) { FlowScreenSetState(task, rex::GuestAddressOfFunction<&StubNoOp>()); }

// The work area (from +48) of a flow-screen task as a record of type T.
template <typename T>
T& FlowScreenWork(uint32_t task) {
  return *rex::GuestPtr<T>(task + 48);
}

// Closes the open load requests and frees the held files, then requests the
// six files anew for the scene argument.
void FlowScreenLoad(int32_t argument);
// Creates the screen task (first state FlowScreenWaitFiles).
void FlowScreenSpawn();
// Ends the screen's tasks, closes its load requests and frees its files.
void FlowScreenRelease();
// Forgets the task slots, load requests and files without ending or freeing them.
void FlowScreenReset();
// Fills an element descriptor with image `image` of sheet `sheet`, with no draw
// flags and no override part record; an image the sheet does not hold fills a
// zero-size image (logged).
void FlowScreenFillImage(uint32_t descriptor, int32_t sheet, int32_t image);
// Builds the three strips and the two draw-list tasks; the screen task's
// countdown becomes the reveal length and its choice the second.
void FlowScreenBuildStrips(uint32_t screen_task);

// The screen task's states.
void FlowScreenWaitFiles(uint32_t task);
void FlowScreenSaveStep(uint32_t task);
void FlowScreenDialogWait(uint32_t task);
void FlowScreenPromptDelay(uint32_t task);
void FlowScreenPrompt(uint32_t task);
void FlowScreenLeaveDelay(uint32_t task);
// The strip scroller's and the prompt element's updates.
void FlowScreenStripTask(uint32_t task);
void FlowScreenPromptTask(uint32_t task);
