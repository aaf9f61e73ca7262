/*
 * Moves the dialog between states and carries out what the states share: messages, sounds,
 * applying records and save names. A state change writes the update address of a task, one task
 * for the window and one for the dialog logic. Showing or hiding a message sets the window going,
 * puts the dialog task in a wait state and leaves the state to follow in next_state.
 */
#include "game/ui/dialog/dialog_sequences.h"
#include "game/core/tasks/task_manager.h"

#include <algorithm>

#include "game/render/resources/pool.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/records/record_seal.h"
#include "game/scene/flow/records/save_record.h"
#include "game/services/save/save_services.h"
#include "game/sound/sound_commands.h"
#include "game/ui/dialog/constants.h"
#include "game/ui/dialog/dialog.h"
#include "game/ui/dialog/dialog_globals.h"
#include "rex/cpu/function_table.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

constexpr int32_t kSchemeBMessages[] = {8, 13, 14, 18, 19, 21, 22, 28, 29, 104, 112, 115, 116, 117, 118};
constexpr int32_t kEffectBank = 0;
constexpr uint32_t kEffectVolume = 1;  // the settings' second volume

struct ContentNames {
  char content[16];
  rex::be<uint16_t> display[16];
};

void SetWindowState(uint32_t state) {
  // Without a window task the request is dropped, but the message and colour are still recorded.
  if (gDialog->window_task != 0) rex::GuestPtr<TaskRecord>(gDialog->window_task)->update = state;
}

uint32_t WindowStateToShow() {
  // Only exactly 1.0 counts as open; a window caught halfway through closing, at 0.5, goes back to
  // opening.
  return gDialog->window_scale == 1.0f ? StateAddress<&DialogWindowOpen>() : StateAddress<&DialogWindowOpening>();
}

}  // namespace

REX_GLOBAL(ContentNames, gDialogContentNames);

void DialogSchemeOf(int32_t message) {
  using namespace dialog;
  // Messages on the list get the warning colour, such as 115 after a failed write; 9, shown after
  // a load, gets the other. A new warning message must be added to the list.
  const bool warning = std::ranges::find(kSchemeBMessages, message) != std::end(kSchemeBMessages);
  gDialog->colour = warning ? Vec4{kC1, kC2, kC2, kC3} : Vec4{0.0f, kC1, kC2, kC3};
}

void DialogShowMessage(int32_t message, uint32_t next) {
  gDialog->message = message;
  DialogSchemeOf(message);
  SetWindowState(WindowStateToShow());
  DialogJump(StateAddress<&DialogWaitOpen>());
  gDialog->next_state = next;
}

void DialogHideWindow(uint32_t next) {
  gDialog->message = kDialogNone;
  SetWindowState(StateAddress<&DialogWindowClosing>());
  DialogJump(StateAddress<&DialogWaitClosed>());
  gDialog->next_state = next;
}

// Unlike DialogShowMessage, this leaves the dialog task in its current state. Passing -1 closes
// the window and keeps the last colour.
void DialogSetMessage(int32_t message) {
  gDialog->message = message;
  if (message == kDialogNone) {
    SetWindowState(StateAddress<&DialogWindowClosing>());
    return;
  }
  DialogSchemeOf(message);
  SetWindowState(message < 0 ? StateAddress<&DialogWindowClosing>() : WindowStateToShow());
}

void DialogSetMessageThen(int32_t message, uint32_t next) {
  DialogSetMessage(message);
  DialogJump(StateAddress<&DialogWaitOpen>());
  gDialog->next_state = next;
}

void DialogPlaySound(int32_t sound) {
  // The volume is sent before each sound, so a changed setting takes effect with the next one.
  SoundCommandSetBankVolume(kEffectBank, static_cast<float>(gGameState->settings.volumes[kEffectVolume]));
  SoundCommandPlay(0, 0, sound, 0);
}

void DialogJump(uint32_t state) {
  if (gDialog->task != 0) DialogEnterState(gDialog->task, state);
}

// Only the update address changes, so the calling state runs on to its end; values it sets after
// the jump, such as the cursor or timer, are ready when the new state first runs.
void DialogEnterState(uint32_t task, uint32_t state) {
  rex::GuestPtr<TaskRecord>(task)->update = state;
  const char* name = rex::FunctionTable::Instance().NameOf(state);
  rex::log::Get("ui").info("dialog: {}", name != nullptr ? name : "an unnamed state");
}

bool DialogApplyRecord(uint32_t record) {
  // The check comes first because applying overwrites the live game state; a refused record
  // changes nothing.
  const int32_t check = FlowRandomRecordD(record);
  if (check != kSaveCheckValid) {
    rex::log::Get("ui").error("the save record at 0x{:08X} fails its check ({}); it is not applied", record, check);
    return false;
  }
  FlowApplySaveRecord(gGameState.address(), record);
  FlowRandomRecordC(record);
  return true;
}

void DialogFreeReadBuffer() {
  const uint32_t buffer = gSaveState->read_buffer;
  if (buffer != 0) PoolFree(buffer);
  // Clearing the pointer makes a second call harmless.
  gSaveState->read_buffer = 0;
}

uint32_t DialogContentName() {
  ContentNames& names = *gDialogContentNames;
  // The zero fill pads the rest of the 16 bytes; the name must fit in them.
  std::ranges::fill(names.content, '\0');
  std::ranges::copy(dialog::kContentName, names.content);
  return rex::GuestAddressOf(names.content);
}

uint32_t DialogDisplayName() {
  ContentNames& names = *gDialogContentNames;
  for (auto& c : names.display) c = 0;
  // Each character is widened to a 16-bit big-endian unit; up to 15 characters leave a terminating
  // zero.
  for (size_t i = 0; i < dialog::kDisplayName.size(); ++i)
    names.display[i] = static_cast<uint16_t>(dialog::kDisplayName[i]);
  return rex::GuestAddressOf(names.display);
}

REX_FUNC(DialogSetMessage);
