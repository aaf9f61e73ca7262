/*
 * Turns guest voice addresses into locked host voices and builds what a voice needs at creation:
 * its operation table, its guest record and its host sends. The record is the link between the two
 * sides, because the engine address stored in it leads to the mixing state. The engine's lock
 * taken by LockVoice has to stay held while the voice pointer, or a send that FindSend gets from
 * it, is in use.
 */
#include "sdk/audio/xa2_voice_access.h"

#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/audio/mix/output_pump.h"
#include "sdk/audio/xa2_voice_records.h"
#include "sdk/audio/xa2_voices.h"
#include "sdk/crt/allocation.h"

REX_GLOBAL(rex::OperationTable<sdk::audio::kVoiceSlotCount>, gXa2VoiceTable);
REX_GLOBAL(rex::OperationTable<sdk::audio::kSourceVoiceSlotCount>, gXa2SourceVoiceTable);

namespace sdk::audio {
namespace {

using rex::Operation;

const rex::OperationSlots& VoiceOperations() {
  // Built on the first call and then shared: both the plain voice table and the source voice table
  // take their common operations from it.
  static const rex::OperationSlots operations = {
      Operation<&Xa2VoiceGetDetails>(kVoiceGetDetails),
      Operation<&Xa2VoiceSetEffectChain>(kVoiceSetEffectChain),
      Operation<&Xa2VoiceEnableEffect>(kVoiceEnableEffect),
      Operation<&Xa2VoiceDisableEffect>(kVoiceDisableEffect),
      Operation<&Xa2VoiceDestroy>(kVoiceDestroy),
      Operation<&Xa2VoiceSetVolume>(kVoiceSetVolume),
      Operation<&Xa2VoiceSetOutputMatrix>(kVoiceSetOutputMatrix),
      Operation<&Xa2VoiceSetOutputFilterParameters>(kVoiceSetOutputFilterParameters),
      Operation<&Xa2VoiceSetEffectParameters>(kVoiceSetEffectParameters),
  };
  return operations;
}

// Why `destination` cannot take a send of `voice`, or null.
const char* SendRefusal(const mix::Voice& voice, const mix::Voice* destination) {
  // This test comes first because the ones below read the destination.
  if (destination == nullptr) return "it is no voice of the engine";
  if (destination->kind == mix::VoiceKind::kSource) return "it is a source voice";
  // Stages must strictly rise: a submix of stage 2 may send to stage 3 but not to stage 2 or 1,
  // which rules out sends to itself and loops between submixes. A mastering destination skips this
  // test.
  if (voice.kind == mix::VoiceKind::kSubmix && destination->kind == mix::VoiceKind::kSubmix &&
      destination->stage <= voice.stage) {
    return "a submix voice sends only to later stages";
  }
  return nullptr;
}

// The voice's channel count must be set before this runs, since the default matrix is sized from
// it.
void AddSend(mix::Voice& voice, mix::Voice* destination, bool use_filter) {
  mix::Send& send = voice.sends.emplace_back();
  send.destination = destination;
  send.use_filter = use_filter;
  send.filter.Set({}, mix::kMixRate);
  // A send without a destination still takes its place in the list, so a list of one empty and one
  // real send counts as two in FindSend.
  if (destination == nullptr) return;
  const auto identity = mix::FoldMatrix(voice.channels, voice.channels);
  voice.SetMatrix(send, identity, voice.channels);
}

}  // namespace

// The engine's address is read from the guest record before any lock is held, and the voice is
// then looked up under the lock. LockedVoice declares its lock after its engine, so the mutex is
// released before the reference that keeps the engine state alive is dropped.
LockedVoice LockVoice(uint32_t voice, const char* operation) {
  LockedVoice locked;
  if (voice != 0) locked.engine = mix::PumpFind(rex::GuestPtr<Xa2VoiceRecord>(voice)->engine);
  if (locked.engine != nullptr) {
    locked.lock = locked.engine->Lock();
    locked.voice = locked.engine->Find(voice);
  }
  if (locked.voice == nullptr) rex::log::Get("audio").error("{} on 0x{:08X}, which is no voice", operation, voice);
  return locked;
}

uint32_t VoiceTable() { return rex::FillOperationTable(gXa2VoiceTable, VoiceOperations()); }

uint32_t SourceVoiceTable() {
  const uint32_t table = gXa2SourceVoiceTable.address();
  // A filled start slot marks the whole table as done. This slot belongs to the second batch
  // below, so the common operations are already in place when it is seen set.
  if (gXa2SourceVoiceTable->slots[kSourceStart] != 0) return table;
  rex::WriteOperationSlots(gXa2SourceVoiceTable->slots, VoiceOperations());
  rex::WriteOperationSlots(gXa2SourceVoiceTable->slots,
                           {
                               Operation<&Xa2SourceStart>(kSourceStart),
                               Operation<&Xa2SourceStop>(kSourceStop),
                               Operation<&Xa2SourceSubmitBuffer>(kSourceSubmitBuffer),
                               Operation<&Xa2SourceFlushBuffers>(kSourceFlushBuffers),
                               Operation<&Xa2SourceGetState>(kSourceGetState),
                               Operation<&Xa2SourceSetFrequencyRatio>(kSourceSetFrequencyRatio),
                           });
  return table;
}

uint32_t NewVoiceRecord(uint32_t engine, uint32_t table, const Xa2VoiceDetails& details) {
  const uint32_t voice = sdk::crt::calloc(1, sizeof(Xa2VoiceRecord));
  if (voice == 0) {
    rex::log::Get("audio").error("no memory for a voice of engine 0x{:08X}", engine);
    return 0;
  }
  *rex::GuestPtr<Xa2VoiceRecord>(voice) = Xa2VoiceRecord{table, engine, details};
  return voice;
}

// Clears the record before the block returns to the heap, so its table and engine addresses are
// not left behind in freed memory.
void FreeVoiceRecord(uint32_t voice) {
  *rex::GuestPtr<Xa2VoiceRecord>(voice) = Xa2VoiceRecord{};
  sdk::crt::free(voice);
}

// Appends to the voice's sends, so it expects them empty, with the voice's kind, stage and
// channels already set.
uint32_t ReadSends(mix::EngineState& engine, mix::Voice& voice, uint32_t send_list) {
  if (send_list == 0) {
    if (engine.mastering() == nullptr) {
      rex::log::Get("audio").error("a voice without a send list needs the engine's mastering voice, which it has not");
      return kXa2InvalidCall;
    }
    AddSend(voice, engine.mastering(), false);
    return kXa2Ok;
  }
  const Xa2SendList& list = *rex::GuestPtr<Xa2SendList>(send_list);
  const uint32_t count = list.count;
  // A list with count 0 is accepted and leaves the voice with no sends at all, unlike a null list,
  // which gives it the mastering voice.
  if (count != 0 && list.sends == 0) {
    rex::log::Get("audio").error("a send list of {} sends without its sends is refused", count);
    return kXa2InvalidArgument;
  }
  for (uint32_t i = 0; i < count; ++i) {
    const Xa2SendDescriptor& descriptor = rex::GuestPtr<Xa2SendDescriptor>(list.sends)[i];
    const uint32_t target = descriptor.output_voice;
    mix::Voice* destination = target != 0 ? engine.Find(target) : nullptr;
    if (target != 0) {
      if (const char* refusal = SendRefusal(voice, destination)) {
        rex::log::Get("audio").error("send {} to 0x{:08X} is refused: {}", i, target, refusal);
        // The list is taken whole or not at all: if send 2 is refused, sends 0 and 1 go too.
        voice.sends.clear();
        return kXa2InvalidArgument;
      }
    }
    AddSend(voice, destination, (descriptor.flags & kSendUseFilter) != 0);
  }
  return kXa2Ok;
}

// The result points into the voice's own send list, so it is good only while that list stays as it
// is.
mix::Send* FindSend(mix::EngineState& engine, mix::Voice& voice, uint32_t destination, const char* operation) {
  if (destination == 0) {
    if (voice.sends.size() == 1 && voice.sends.front().destination != nullptr) return &voice.sends.front();
    rex::log::Get("audio").debug("{} of voice 0x{:08X} names no destination, and the voice has not exactly one",
                                 operation, voice.address);
    return nullptr;
  }
  mix::Send* send = voice.SendTo(engine.Find(destination));
  if (send == nullptr) {
    rex::log::Get("audio").error("{} of voice 0x{:08X}: it does not send to 0x{:08X}", operation, voice.address,
                                 destination);
  }
  return send;
}

}  // namespace sdk::audio
