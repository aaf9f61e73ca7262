/*
 * Animates the dialog's window and tears the dialog down. The shared state is
 * gDialog->window_scale: the opening and closing updates move it by kWindowStep a run and end it
 * on exactly 1.0 or 0.0, and the two wait states hold the dialog task until they see that value,
 * then enter gDialog->next_state. DialogClose releases tasks and buffers before the record is
 * cleared, and DialogFinish saves the answer first.
 */
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/resources/pool.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/ui/dialog/constants.h"
#include "game/ui/dialog/dialog.h"
#include "game/ui/dialog/dialog_drawing.h"
#include "game/ui/dialog/dialog_globals.h"
#include "game/ui/dialog/dialog_sequences.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(DialogGlobals, gDialog);

namespace {

void SetUpdate(uint32_t task, uint32_t state) { rex::GuestPtr<TaskRecord>(task)->update = state; }

// Only forgets the handles, so whatever they name must be killed or freed before, as DialogClose
// does. outcome and watch_task are left as they are; DialogReset clears those two itself.
void ClosedState() {
  DialogGlobals& d = *gDialog;
  d.kind = kDialogNone;
  d.buffer_a = 0;
  d.sheet_a = 0;
  d.window_scale = 0.0f;
  d.task = 0;
  d.window_task = 0;
  d.buffer_b = 0;
  d.flags_a = 0;
  d.flags_b = 0;
}

}  // namespace

void DialogClose() {
  DialogGlobals& d = *gDialog;
  FlowArmResetCheck();
  if (d.watch_task != 0) {
    TaskKill(d.watch_task);
    d.watch_task = 0;
  }
  if (d.task != 0) TaskKill(d.task);
  if (d.window_task != 0) TaskKill(d.window_task);
  if (d.buffer_a != 0) PoolFree(d.buffer_a);
  if (d.buffer_b != 0) PoolFree(d.buffer_b);
  ClosedState();
}

void DialogReset() {
  ClosedState();
  gDialog->outcome = 0;
  gDialog->watch_task = 0;
}

void DialogFinish(uint32_t /*task*/) {
  // ClosedState does not touch outcome, so the answer stays readable after the close.
  gDialog->outcome = static_cast<int32_t>(gDialog->answer);
  DialogClose();
}

void DialogWaitOpen(uint32_t task) {
  if (gDialog->window_scale == 1.0f) DialogEnterState(task, gDialog->next_state);
}

void DialogWaitClosed(uint32_t task) {
  if (gDialog->window_scale == 0.0f) DialogEnterState(task, gDialog->next_state);
}

void DialogWindowOpening(uint32_t task) {
  const float scale = gDialog->window_scale + dialog::kWindowStep;
  gDialog->window_scale = scale;
  if (scale < 1.0f) {
    DialogDrawWindow();
    return;
  }
  // A step can overshoot, so the scale is set to exactly 1.0: DialogWaitOpen tests for equality
  // and would wait on at 1.02.
  gDialog->window_scale = 1.0f;
  SetUpdate(task, StateAddress<&DialogWindowOpen>());
  // Run at once, so that the run which completes the opening also draws the window.
  DialogWindowOpen(task);
}

void DialogWindowOpen(uint32_t /*task*/) {
  DialogDrawWindow();
  DialogDrawMessage();
}

void DialogWindowClosing(uint32_t task) {
  const float scale = gDialog->window_scale - dialog::kWindowStep;
  gDialog->window_scale = scale;
  if (scale > 0.0f) {
    DialogDrawWindow();
    return;
  }
  gDialog->window_scale = 0.0f;
  // The window task is not killed here; it idles, and window_task keeps its handle.
  SetUpdate(task, StateAddress<&StubNoOp>());
}

REX_FUNC(DialogClose);
REX_FUNC(DialogReset);
REX_FUNC(DialogFinish);
REX_FUNC(DialogWaitOpen);
REX_FUNC(DialogWaitClosed);
REX_FUNC(DialogWindowOpening);
REX_FUNC(DialogWindowOpen);
REX_FUNC(DialogWindowClosing);
