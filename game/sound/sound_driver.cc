#include "game/sound/sound_driver.h"

#include <cstring>

#include "game/sound/driver/key_map.h"
#include "game/sound/library/core/sound_lib.h"
#include "game/sound/library/core/sound_lib_params.h"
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
constexpr uint32_t kFrameMicros = 16667;

SoundDriver& DriverAt(uint32_t driver) { return *rex::GuestPtr<SoundDriver>(driver); }

uint32_t CopyToPhysical(uint32_t data, uint32_t size) {
  const uint32_t copy = SysAllocPhysicalMemory(size, kAnyPhysicalAddress, kPhysicalAlignment, kReadWrite);
  if (copy != 0) std::memmove(rex::GuestPtr(copy), rex::GuestPtr(data), size);
  return copy;
}

void ReleaseBank(SequenceRecord& record) {
  if (record.bankData == 0) return;
  SoundLibSlotRelease(record.libSlot);
  SysFreePhysicalMemory(record.bankData);
  record.bankData = 0;
  record.libStatus = 0;
}

void ReleaseSequence(SequenceRecord& record) {
  if (record.sequenceWork == 0) return;
  SmfClose(record.sequenceWork);
  SysFreePhysicalMemory(record.sequenceWork);
  record.sequenceWork = 0;
}

void LoadBank(SoundDriver& driver, SequenceRecord& record, const SoundLoadRequest& request) {
  KeyMapLoad(record, request.keyMapText, request.keyMapSize);
  ReleaseBank(record);
  const uint32_t copy = CopyToPhysical(request.bankData, request.bankSize);
  if (copy == 0) {
    rex::log::Get("sound").error("slot {} gets no bank: no physical memory for its {} bytes",
                                 static_cast<int32_t>(request.slot), static_cast<uint32_t>(request.bankSize));
    return;
  }
  record.bankData = copy;
  const uint32_t code = SoundLibSlotAlloc(copy, rex::GuestAddressOf(&record.libSlot), request.bankSize);
  if (code != 0) {
    // The library refused the bank: the slot stays empty and loading does not wait for it.
    rex::log::Get("sound").error("slot {} gets no bank: the sound library refuses it (0x{:08X})",
                                 static_cast<int32_t>(request.slot), code);
    SysFreePhysicalMemory(copy);
    record.bankData = 0;
    record.libStatus = 0;
    if (driver.loadingSlot == request.slot) driver.loadingSlot = -1;
    return;
  }
  SoundLibSlotStatus(record.libSlot, rex::GuestAddressOf(&record.libStatus));
  driver.loadingSlot = request.slot;
}

void LoadMidi(SequenceRecord& record, const SoundLoadRequest& request) {
  ReleaseSequence(record);
  rex::GuestLocal<rex::be<uint32_t>> work_size;
  const uint32_t checked = SmfValidate(request.midiData, request.midiSize, work_size.address());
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
  const uint32_t parsed = SmfParse(work, request.midiData, request.midiSize,
                                   rex::GuestAddressOfFunction<SoundChannelEvent>(), rex::GuestAddressOf(&record));
  if (parsed != kSmfOk) {
    rex::log::Get("sound").error("slot {} gets no sequence: its MIDI file cannot be read (0x{:08X})",
                                 static_cast<int32_t>(request.slot), parsed);
    SysFreePhysicalMemory(work);
    return;
  }
  record.sequenceWork = work;
  record.playState = kSequenceStopped;
}

void AdvanceSequence(SequenceRecord& record) {
  if (record.playState != kSequencePlaying || record.sequenceWork == 0) return;
  const int32_t delay = record.delayFrames;
  if (delay > 0) {
    record.delayFrames = delay - 1;
    return;
  }
  const uint32_t frames = delay == 0 ? 1 : static_cast<uint32_t>(-delay);
  record.delayFrames = 0;
  const uint32_t code = SequencerRun(record.sequenceWork, frames * kFrameMicros);
  record.playState = code == kSmfOk ? kSequencePlaying : kSequenceStopped;
}

}  // namespace

void SequenceRecordInit(uint32_t address) {
  auto& record = *rex::GuestPtr<SequenceRecord>(address);
  record.driver = 0;
  record.libSlot = 0;
  record.volume = 1.0f;
  record.libStatus = 0;
  record.bankData = 0;
  record.playState = kSequenceStopped;
  record.sequenceWork = 0;
  for (int32_t k = 0; k < kSoundParamCount; ++k) {
    auto& param = record.soundParams[k];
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
  driver.reserved = 0;
  driver.initialised = 0;
  driver.loadingSlot = -1;
  for (auto& record : driver.slots) {
    SequenceRecordInit(rex::GuestAddressOf(&record));
    record.driver = address;
  }
  driver.frameCounter = 0;
}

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
    ReleaseBank(record);
    ReleaseSequence(record);
  }
  SoundLibShutdown();
}

void SoundLoadSequence(uint32_t address, uint32_t request_address) {
  SoundDriver& driver = DriverAt(address);
  const auto& request = *rex::GuestPtr<SoundLoadRequest>(request_address);
  SequenceRecord* record = SoundDriverSlot(driver, request.slot, "SoundLoadSequence");
  if (record == nullptr) return;
  record->slotIndex = request.slot;
  if (request.bankData != 0) LoadBank(driver, *record, request);
  if (request.midiData != 0) LoadMidi(*record, request);
}

void SoundDriverUpdate(uint32_t address, uint32_t loadStateWord) {
  SoundDriver& driver = DriverAt(address);
  if (driver.loadingSlot >= 0) {
    SequenceRecord& loading = driver.slots[driver.loadingSlot];
    SoundLibSlotStatus(loading.libSlot, rex::GuestAddressOf(&loading.libStatus));
    if (loading.libStatus == kSlotReady) {
      driver.loadingSlot = -1;
      rex::Store<uint32_t>(loadStateWord, 0);
    }
  }
  const int32_t elapsed = *gSoundTickCount % 3 == 0 ? 16 : 17;
  driver.frameCounter = driver.frameCounter + 1;
  *gSoundTickCount = *gSoundTickCount + 1;
  SoundLibUpdate(elapsed);
  for (auto& record : driver.slots) AdvanceSequence(record);
}

SequenceRecord* SoundDriverSlot(SoundDriver& driver, int32_t slot, const char* operation) {
  if (slot < 0 || slot >= kDriverSlotCount) {
    rex::log::Get("sound").error("{} refuses slot {}: slots are 0..{}", operation, slot, kDriverSlotCount - 1);
    return nullptr;
  }
  return &driver.slots[slot];
}

void SoundSequenceForEach(SoundDriver& driver, int32_t slot, int32_t arg, SoundSlotHandler handler, float value) {
  if (slot == -1) {
    for (int32_t s = 0; s < kDriverSlotCount; ++s) handler(driver, driver.slots[s], s, arg, value);
    return;
  }
  if (SequenceRecord* record = SoundDriverSlot(driver, slot, "a slot operation")) {
    handler(driver, *record, slot, arg, value);
  }
}

REX_FUNC(SoundDriverReset);
REX_FUNC(SequenceRecordInit);
REX_FUNC(SoundDriverInit);
REX_FUNC(SoundDriverShutdown);
REX_FUNC(SoundLoadSequence);
REX_FUNC(SoundDriverUpdate);
