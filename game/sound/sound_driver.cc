/*
 * Owns what the sequence slots hold and moves it forward once per frame. SoundDriverReset comes
 * first, then SoundDriverInit; after that SoundLoadSequence fills slots and SoundDriverUpdate runs
 * each frame until SoundDriverShutdown gives everything back. A bank is copied into physical
 * memory and becomes ready some time after it is registered, so loading_slot carries the wait from
 * LoadBank to the update. A MIDI file is parsed into a work record whose events reach
 * SoundChannelEvent with the slot's record as user word.
 */
#include "game/sound/sound_driver.h"

#include <cstring>

#include "game/sound/driver/key_map.h"
#include "game/sound/library/core/sound_lib.h"
#include "game/sound/library/core/sound_lib_master.h"
#include "game/sound/library/play/sound_play.h"
#include "game/sound/midi/channel_events.h"
#include "game/sound/midi/sequence_work.h"
#include "game/sound/midi/sequencer.h"
#include "game/sound/midi/smf_reader.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "sdk/sys/memory.h"

REX_GLOBAL(rex::be<uint32_t>, gSoundTickCount);

namespace {

using sdk::sys::SysAllocPhysicalMemory;
using sdk::sys::SysFreePhysicalMemory;

constexpr uint32_t kPhysicalAlignment = 2048;
constexpr uint32_t kAnyPhysicalAddress = 0xFFFFFFFF;
constexpr uint32_t kReadWrite = 0x04;
constexpr int32_t kStartOutputMode = 1;
// A sixtieth of a second, rounded up to whole microseconds.
constexpr uint32_t kFrameMicros = 16667;

SoundDriver& DriverAt(uint32_t driver) { return *rex::GuestPtr<SoundDriver>(driver); }

// Returns 0 when the allocation fails; otherwise the caller owns the copy and frees it with
// SysFreePhysicalMemory.
uint32_t CopyToPhysical(uint32_t data, uint32_t size) {
  const uint32_t copy = SysAllocPhysicalMemory(size, kAnyPhysicalAddress, kPhysicalAlignment, kReadWrite);
  if (copy != 0) std::memmove(rex::GuestPtr(copy), rex::GuestPtr(data), size);
  return copy;
}

// A non-zero bank_data means the slot holds a registered bank, so a second call does nothing. The
// library lets go of the slot before the memory it was given is freed.
void ReleaseBank(SequenceRecord& record) {
  if (record.bank_data == 0) return;
  SoundLibSlotRelease(record.lib_slot);
  SysFreePhysicalMemory(record.bank_data);
  record.bank_data = 0;
  record.lib_status = 0;
}

// The tag is cleared while the memory is still held. play_state is left as it is, which is why
// AdvanceSequence also tests sequence_work.
void ReleaseSequence(SequenceRecord& record) {
  if (record.sequence_work == 0) return;
  SmfClose(record.sequence_work);
  SysFreePhysicalMemory(record.sequence_work);
  record.sequence_work = 0;
}

// The key map is replaced before the bank is tried, so it stays loaded even when the bank fails.
// The old bank goes before the new copy is allocated, so the slot never holds both, and a failure
// leaves it with none.
void LoadBank(SoundDriver& driver, SequenceRecord& record, const SoundLoadRequest& request) {
  KeyMapLoad(record, request.key_map_text, request.key_map_size);
  ReleaseBank(record);
  // An empty bank file asks for no memory: it is not a shortage of memory.
  if (request.bank_size == 0) {
    rex::log::Get("sound").error("slot {} gets no bank: its bank file is empty", static_cast<int32_t>(request.slot));
    return;
  }
  const uint32_t copy = CopyToPhysical(request.bank_data, request.bank_size);
  if (copy == 0) {
    rex::log::Get("sound").error("slot {} gets no bank: no physical memory for its {} bytes",
                                 static_cast<int32_t>(request.slot), static_cast<uint32_t>(request.bank_size));
    return;
  }
  record.bank_data = copy;
  const uint32_t code = SoundLibSlotAlloc(copy, rex::GuestAddressOf(&record.lib_slot), request.bank_size);
  if (code != 0) {
    // The library refused the bank: the slot stays empty and loading does not wait for it.
    rex::log::Get("sound").error("slot {} gets no bank: the sound library refuses it (0x{:08X})",
                                 static_cast<int32_t>(request.slot), code);
    // Freed directly and not through ReleaseBank, which would release a library slot that this
    // refused call did not grant.
    SysFreePhysicalMemory(copy);
    record.bank_data = 0;
    record.lib_status = 0;
    // The slot may still be marked from an earlier load whose bank was released above; without
    // this the update would go on polling it.
    if (driver.loading_slot == request.slot) driver.loading_slot = -1;
    return;
  }
  SoundLibSlotStatus(record.lib_slot, rex::GuestAddressOf(&record.lib_status));
  driver.loading_slot = request.slot;
}

// Only the work record is allocated here. It keeps addresses into the caller's MIDI data, so that
// buffer has to stay in place as long as the sequence is loaded.
void LoadMidi(SequenceRecord& record, const SoundLoadRequest& request) {
  ReleaseSequence(record);
  rex::GuestLocal<rex::be<uint32_t>> work_size;
  const uint32_t checked = SmfValidate(request.midi_data, request.midi_size, work_size.address());
  if (checked != kSmfOk) {
    rex::log::Get("sound").error("slot {} gets no sequence: its MIDI file is refused (0x{:08X})",
                                 static_cast<int32_t>(request.slot), checked);
    return;
  }
  const uint32_t work = SysAllocPhysicalMemory(*work_size, kAnyPhysicalAddress, kPhysicalAlignment, kReadWrite);
  if (work == 0) {
    rex::log::Get("sound").error("slot {} gets no sequence: no physical memory", static_cast<int32_t>(request.slot));
    return;
  }
  const uint32_t parsed = SmfParse(work, request.midi_data, request.midi_size,
                                   rex::GuestAddressOfFunction<SoundChannelEvent>(), rex::GuestAddressOf(&record));
  // Parsing can fail after a successful check: SmfValidate walks the chunks, while SmfParse also
  // reads each track's first delta time. The record is still untagged then, so it is freed without
  // SmfClose.
  if (parsed != kSmfOk) {
    rex::log::Get("sound").error("slot {} gets no sequence: its MIDI file cannot be read (0x{:08X})",
                                 static_cast<int32_t>(request.slot), parsed);
    SysFreePhysicalMemory(work);
    return;
  }
  record.sequence_work = work;
  record.play_state = kSequenceStopped;
}

// A positive delay_frames holds the sequence back: 2 skips two frames and the third runs. A
// negative one catches up in a single call: -3 runs 3 * 16667 = 50001 microseconds, after which
// the delay is 0 and each frame runs one step. Any code but kSmfOk, such as the end of the last
// track, stops the sequence.
void AdvanceSequence(SequenceRecord& record) {
  if (record.play_state != kSequencePlaying || record.sequence_work == 0) return;
  const int32_t delay = record.delay_frames;
  if (delay > 0) {
    record.delay_frames = delay - 1;
    return;
  }
  const uint32_t frames = delay == 0 ? 1 : static_cast<uint32_t>(-delay);
  record.delay_frames = 0;
  const uint32_t code = SequencerRun(record.sequence_work, frames * kFrameMicros);
  record.play_state = code == kSmfOk ? kSequencePlaying : kSequenceStopped;
}

}  // namespace

// Overwrites bank_data and sequence_work without releasing them, so a slot that holds either must
// be released first. Each sound parameter starts out mapped to the program of its own index.
void SequenceRecordInit(uint32_t address) {
  auto& record = *rex::GuestPtr<SequenceRecord>(address);
  record.driver = 0;
  record.lib_slot = 0;
  record.volume = 1.0f;
  record.lib_status = 0;
  record.bank_data = 0;
  record.play_state = kSequenceStopped;
  record.sequence_work = 0;
  for (int32_t k = 0; k < kSoundParamCount; ++k) {
    auto& param = record.sound_params[k];
    param.index = k;
    param.volume = 1.0f;
    param.pan = 0.0f;
    param.pitch = 0;
    param.program = k;
  }
}

void SoundDriverReset(uint32_t address) {
  SoundDriver& driver = DriverAt(address);
  for (auto& voice : driver.voices) voice.in_use = 0;
  driver.initialised = 0;
  // -1 stands for none, because 0 is a valid slot.
  driver.loading_slot = -1;
  for (auto& record : driver.slots) {
    SequenceRecordInit(rex::GuestAddressOf(&record));
    // Has to follow SequenceRecordInit, which sets the field to 0.
    record.driver = address;
  }
  driver.frame_counter = 0;
}

// The driver counts as initialised once the library has started, even if selecting the output mode
// then returns an error, so SoundDriverShutdown still closes the library.
int32_t SoundDriverInit(uint32_t address, uint32_t settings, uint32_t size) {
  const uint32_t code = SoundLibInit(settings, size);
  if (code != 0) return static_cast<int32_t>(code);
  DriverAt(address).initialised = 1;
  return static_cast<int32_t>(SoundLibSetIndexParam(kStartOutputMode));
}

void SoundDriverShutdown(uint32_t address) {
  SoundDriver& driver = DriverAt(address);
  if (driver.initialised != 1) return;
  driver.initialised = 0;
  for (auto& record : driver.slots) {
    // Banks are released while the library is still running, since ReleaseBank calls into it.
    ReleaseBank(record);
    ReleaseSequence(record);
  }
  SoundLibShutdown();
}

// The bank and MIDI parts are independent, and either may be absent. Key map text is read only as
// part of a bank load: a request without bank_data ignores it.
void SoundLoadSequence(uint32_t address, uint32_t request_address) {
  SoundDriver& driver = DriverAt(address);
  const auto& request = *rex::GuestPtr<SoundLoadRequest>(request_address);
  SequenceRecord* record = SoundDriverSlot(driver, request.slot, "SoundLoadSequence");
  if (record == nullptr) return;
  record->slot_index = request.slot;
  if (request.bank_data != 0) LoadBank(driver, *record, request);
  if (request.midi_data != 0) LoadMidi(*record, request);
}

void SoundDriverUpdate(uint32_t address, uint32_t load_state_word) {
  SoundDriver& driver = DriverAt(address);
  if (driver.loading_slot >= 0) {
    SequenceRecord& loading = driver.slots[driver.loading_slot];
    SoundLibSlotStatus(loading.lib_slot, rex::GuestAddressOf(&loading.lib_status));
    if (loading.lib_status == kSlotReady) {
      driver.loading_slot = -1;
      rex::Store<uint32_t>(load_state_word, 0);
    }
  }
  // Whole milliseconds that average a sixtieth of a second: counts 0, 1 and 2 give 16 + 17 + 17 =
  // 50 ms for three frames. The count is read before it is raised below.
  const int32_t elapsed = *gSoundTickCount % 3 == 0 ? 16 : 17;
  // SoundDriverReset sets this counter back to 0 but leaves gSoundTickCount running.
  driver.frame_counter = driver.frame_counter + 1;
  *gSoundTickCount = *gSoundTickCount + 1;
  SoundLibUpdate(elapsed);
  for (auto& record : driver.slots) AdvanceSequence(record);
}

REX_FUNC(SoundDriverReset);
REX_FUNC(SequenceRecordInit);
REX_FUNC(SoundDriverInit);
REX_FUNC(SoundDriverShutdown);
REX_FUNC(SoundLoadSequence);
REX_FUNC(SoundDriverUpdate);
