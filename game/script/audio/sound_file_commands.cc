/*
 * Passes sound files that were loaded for a script context on to the sound driver. EntryOf picks
 * the file record by context and by stack word 0, the command copies its sizes and addresses into
 * a descriptor on the guest stack, and the driver gets that descriptor's address. Done then clears
 * pre hook B, which ends the command's wait.
 */
#include "game/script/audio/sound_file_commands.h"

#include <string_view>

#include "game/core/steps/step_watch.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/script_stack.h"
#include "game/script/resources/slot_tables.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_service.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

// Entry `n` (stack word 0) of the calling context's part of the table, or null (logged) when it has none.
template <typename Entry, size_t Contexts, size_t Count>
const Entry* EntryOf(Entry (&table)[Contexts][Count], std::string_view command, uint32_t work, uint32_t thread,
                     int32_t& n) {
  const int32_t c = CommandContextSlot(work);
  n = CommandWord(thread, 0);
  // The context chooses the row and the script's number the entry, so the same number names
  // different files in different contexts.
  if (n >= 0 && static_cast<size_t>(n) < Count) return &table[c][n];
  rex::log::Get("script").error("{}: entry {} does not exist (0..{}); nothing is loaded", command, n, Count - 1);
  return nullptr;
}

// The driver took the file: the command is not called again.
uint32_t Done(uint32_t work) {
  ScriptWorkAt(work).pre_hook_b = 0;
  return kScriptContinue;
}

}  // namespace

uint32_t EventCmdBankLoad(uint32_t work, uint32_t thread) {
  int32_t s = 0;
  const EventSoundFileRecord* record = EntryOf(*gEventSoundFiles, "EventCmdBankLoad", work, thread, s);
  // A bank needs both its key map and its bank file. Returning without Done leaves pre hook B
  // untouched.
  if (record == nullptr || record->b.data == 0 || record->c.data == 0) return kScriptContinue;
  rex::GuestLocal<SoundCue> cue;
  // The record number doubles as the bank slot: record 3 is loaded into bank slot 3.
  cue->slot = s;
  cue->key_map_size = record->b.size;
  cue->bank_size = record->c.size;
  cue->key_map_or_sound = record->b.data;
  cue->bank_address = record->c.data;
  SoundCalls().SoundCommandLoadBank(cue.address());
  return Done(work);
}
REX_FUNC_AT(EventCmdBankLoad, 0x8214FBD8);

uint32_t EventCmdSequenceLoad(uint32_t work, uint32_t thread) {
  int32_t n = 0;
  const EventFileEntry* entry = EntryOf(*gEventSequenceFiles, "EventCmdSequenceLoad", work, thread, n);
  if (entry == nullptr) return kScriptContinue;
  rex::GuestLocal<SoundMidiDesc> block;
  // The entry number chooses the file but not the slot, so every sequence loaded by this command
  // goes to the one slot that EventCmdSequenceStart plays.
  block->slot = kEventSequenceSlot;
  block->size = entry->size;
  block->data = entry->data;
  QVR1_STEP(SoundCommandLoadSequence, block.address());
  return Done(work);
}
REX_FUNC_AT(EventCmdSequenceLoad, 0x8214FAE8);

// The extra file has no player: its start only ends the command's wait.
uint32_t EventCmdExtraFileStart(uint32_t work, uint32_t) { return Done(work); }
REX_FUNC_AT(EventCmdExtraFileStart, 0x8214FA00);
