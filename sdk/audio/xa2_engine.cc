/*
 * Pairs each guest engine record with a host EngineState that the output pump holds under the
 * record's address. The engine operations find that state first and refuse an address that has
 * none. Voice creation checks its arguments, builds a host Voice, and passes it to AddVoice, which
 * makes the guest record, attaches sends and effect chain under the state's lock and hands the
 * voice over. Releasing the last reference stops the state, removes its remaining voices and then
 * frees the engine record.
 */
#include "sdk/audio/xa2_engine.h"

#include <algorithm>
#include <memory>

#include "rex/audio/audio_system.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/audio/mix/output_pump.h"
#include "sdk/audio/xa2_output.h"
#include "sdk/audio/xa2_source_format.h"
#include "sdk/audio/xa2_voice_access.h"
#include "sdk/audio/xa2_voice_records.h"
#include "sdk/audio/xa2_voices.h"
#include "sdk/crt/allocation.h"

REX_GLOBAL(rex::OperationTable<sdk::audio::kEngineSlotCount>, gXa2EngineTable);

namespace sdk::audio {
namespace {

using rex::Operation;
using rex::audio::AudioSystem;

Xa2EngineRecord& Engine(uint32_t engine) { return *rex::GuestPtr<Xa2EngineRecord>(engine); }

uint32_t EngineTable() {
  const rex::OperationSlots operations = {
      Operation<&Xa2EngineRelease>(kEngineRelease),
      Operation<&Xa2EngineCreateMasteringVoice>(kEngineCreateMasteringVoice),
      Operation<&Xa2EngineCreateSourceVoice>(kEngineCreateSourceVoice),
      Operation<&Xa2EngineCreateSubmixVoice>(kEngineCreateSubmixVoice),
      Operation<&Xa2EngineCommitChanges>(kEngineCommitChanges),
      Operation<&Xa2EngineGetDeviceDetails>(kEngineGetDeviceDetails),
      Operation<&Xa2EngineStopEngine>(kEngineStopEngine),
  };
  return rex::FillOperationTable(gXa2EngineTable, operations);
}

// Why a mastering voice cannot be made, or null.
const char* MasteringRefusal(uint32_t engine, uint32_t channels, uint32_t rate, uint32_t device) {
  // The first failed test supplies the logged reason. A channel count of 0 is not tested because
  // the caller has already replaced it with the output's count.
  if (Engine(engine).mastering_voice != 0) return "the engine has a mastering voice already";
  if (channels > kMaxVoiceChannels) return "too many channels";
  if (rate != mix::kMixRate) return "the output plays at another rate";
  if (device != 0) return "there is one output device, number 0";
  return nullptr;
}

// The engine's state, or null (logged).
std::shared_ptr<mix::EngineState> StateOf(uint32_t engine, const char* operation) {
  // Address 0 is never looked up. The shared pointer keeps the state alive for the caller even if
  // the engine leaves the pump meanwhile.
  std::shared_ptr<mix::EngineState> state = engine != 0 ? mix::PumpFind(engine) : nullptr;
  if (state == nullptr) rex::log::Get("audio").error("{} on 0x{:08X}, which is no audio engine", operation, engine);
  return state;
}

std::unique_ptr<mix::Voice> NewVoice(mix::VoiceKind kind, uint32_t flags, uint32_t channels, uint32_t rate) {
  // Sets only what all kinds of voice share. The creator adds the source playback or the stage,
  // and AddVoice fills in the guest address, sends and chain.
  auto voice = std::make_unique<mix::Voice>();
  voice->kind = kind;
  voice->flags = flags;
  voice->channels = channels;
  voice->rate = rate;
  return voice;
}

// Clears the out word and finds the engine; null (logged, `result` set) without either.
std::shared_ptr<mix::EngineState> StartCreation(uint32_t engine, uint32_t out, const char* what, uint32_t& result) {
  if (out == 0) {
    rex::log::Get("audio").error("{} without a place for the voice", what);
    result = kXa2InvalidArgument;
    return nullptr;
  }
  // Cleared before anything else can fail, so each later refusal leaves 0 in the caller's word and
  // not a stale voice address.
  rex::Store<uint32_t>(out, 0);
  auto state = StateOf(engine, what);
  result = state != nullptr ? kXa2Ok : kXa2InvalidCall;
  return state;
}

// Makes the voice's record, gives it its sends and chain and adds it to the
// engine, writing its guest record to `address` (0 when any part is refused, logged).
uint32_t AddVoice(uint32_t engine, mix::EngineState& state, std::unique_ptr<mix::Voice> voice, uint32_t table,
                  uint32_t send_list, uint32_t chain, uint32_t& address) {
  address = 0;
  // Held until return, so no other holder of this lock can change the state between reading the
  // sends and adding the voice.
  auto lock = state.Lock();
  const uint32_t record = NewVoiceRecord(engine, table, Xa2VoiceDetails{voice->flags, voice->channels, voice->rate});
  if (record == 0) return kXa2OutOfMemory;
  voice->address = record;
  // The chain is set up for the mix rate, not the voice's own: a source voice at 22050 Hz still
  // gets a chain running at kMixRate. The format is set before the effects are put in by Set.
  uint32_t result = voice->chain.SetFormat(voice->channels, mix::kMixRate) ? kXa2Ok : kXa2OutOfMemory;
  // A mastering voice has no sends, and its creator passes 0 for the list.
  if (result == kXa2Ok && voice->kind != mix::VoiceKind::kMastering) result = ReadSends(state, *voice, send_list);
  if (result == kXa2Ok) result = voice->chain.Set(chain);
  if (result != kXa2Ok) {
    // The host voice goes with its unique_ptr, but the guest record has no such owner and must be
    // freed here.
    FreeVoiceRecord(record);
    return result;
  }
  // The state takes ownership of the voice here, and only now does the caller's address become
  // nonzero.
  address = state.Add(std::move(voice)).address;
  return kXa2Ok;
}

// AddVoice for the voices written to an out word.
uint32_t AddVoiceTo(uint32_t out, uint32_t engine, mix::EngineState& state, std::unique_ptr<mix::Voice> voice,
                    uint32_t table, uint32_t send_list, uint32_t chain) {
  uint32_t address = 0;
  const uint32_t result = AddVoice(engine, state, std::move(voice), table, send_list, chain, address);
  // Stored on failure too, where the address is still 0.
  rex::Store<uint32_t>(out, address);
  return result;
}

void PutWide(rex::be<uint16_t>* out, std::string_view text) {
  // Keeps one place for the terminator, so at most 256 wide characters are written; a text of 300
  // bytes is cut to 255. The cast through uint8_t stops sign extension, so byte 0xE9 becomes
  // 0x00E9 and not 0xFFE9.
  const size_t count = std::min<size_t>(text.size(), 255);
  for (size_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(text[i]);
  out[count] = 0;
}

}  // namespace

uint32_t Xa2Create(uint32_t /*flags*/, uint32_t /*processor_mask*/) {
  // Zeroed memory matters here: a mastering voice address of 0 is what lets the first mastering
  // voice be created.
  const uint32_t engine = sdk::crt::calloc(1, sizeof(Xa2EngineRecord));
  if (engine == 0) {
    rex::log::Get("audio").error("no memory for an audio engine");
    return 0;
  }
  Engine(engine).table = EngineTable();
  Engine(engine).references = 1;
  // Added to the pump only once the record has its table and its first reference.
  mix::PumpAdd(engine, std::make_shared<mix::EngineState>());
  return engine;
}

uint32_t Xa2EngineRelease(uint32_t engine) {
  const uint32_t count = Engine(engine).references - 1;
  Engine(engine).references = count;
  if (count != 0) return count;
  if (auto state = mix::PumpFind(engine)) {
    // The lock's scope ends with this block, so it is let go before the engine is removed from the
    // pump.
    auto lock = state->Lock();
    state->Stop();
    // A copy of the addresses, so removing voices below does not disturb the loop.
    const std::vector<uint32_t> voices = state->VoiceAddresses();
    if (!voices.empty()) {
      rex::log::Get("audio").warn("audio engine 0x{:08X} released with {} voices; they go with it", engine,
                                  voices.size());
    }
    for (uint32_t voice : voices) {
      // The voice leaves the state before its guest record is freed, so the state does not hold a
      // voice whose record is gone.
      state->Remove(voice);
      FreeVoiceRecord(voice);
    }
  }
  mix::PumpRemove(engine);
  sdk::crt::free(engine);
  return 0;
}

uint32_t Xa2EngineCreateMasteringVoice(uint32_t engine, uint32_t channels, uint32_t rate, uint32_t flags,
                                       uint32_t device, uint32_t chain) {
  // A channel count or rate of 0 asks for the output's own value. Both are replaced before the
  // refusal test, which would otherwise reject a rate of 0.
  if (channels == 0) channels = AudioSystem::kChannels;
  if (rate == 0) rate = mix::kMixRate;
  auto state = StateOf(engine, "create mastering voice");
  if (state == nullptr) return 0;
  if (const char* refusal = MasteringRefusal(engine, channels, rate, device)) {
    rex::log::Get("audio").error("no mastering voice of {} channels at {} Hz on device {}: {}", channels, rate, device,
                                 refusal);
    return 0;
  }
  uint32_t address = 0;
  // The result code is not needed: a refused voice leaves the address 0, which is returned and
  // also stored, so the engine still counts as having no mastering voice and a later attempt is
  // allowed.
  AddVoice(engine, *state, NewVoice(mix::VoiceKind::kMastering, flags, channels, rate), VoiceTable(), 0, chain,
           address);
  Engine(engine).mastering_voice = address;
  return address;
}

uint32_t Xa2EngineCreateSourceVoice(uint32_t engine, uint32_t out, uint32_t format, uint32_t flags, float max_ratio,
                                    uint32_t callback, uint32_t send_list, uint32_t chain) {
  uint32_t result = kXa2Ok;
  const auto state = StartCreation(engine, out, "create source voice", result);
  if (state == nullptr) return result;
  const std::optional<mix::SourceFormat> source = ReadSourceFormat(format);
  if (!source) return kXa2InvalidArgument;
  // Written as a negated range so that NaN is refused as well, since each comparison with NaN is
  // false. A nonzero callback is turned down and not silently ignored.
  if (!(max_ratio >= kMinFrequencyRatio && max_ratio <= kMaxFrequencyRatio) || callback != 0) {
    rex::log::Get("audio").error(
        "a source voice with the maximum frequency ratio {} and callback 0x{:08X} is refused "
        "(ratios {} to {}; the engine calls no callback)",
        max_ratio, callback, kMinFrequencyRatio, kMaxFrequencyRatio);
    return kXa2InvalidArgument;
  }
  // Channels and rate come from the parsed source format, so a source voice may run at a rate
  // other than the mix rate, unlike the mastering and submix voices.
  auto voice = NewVoice(mix::VoiceKind::kSource, flags, source->channels, source->rate);
  voice->source = std::make_unique<mix::SourcePlayback>(*source, max_ratio);
  return AddVoiceTo(out, engine, *state, std::move(voice), SourceVoiceTable(), send_list, chain);
}

uint32_t Xa2EngineCreateSubmixVoice(uint32_t engine, uint32_t out, uint32_t channels, uint32_t rate, uint32_t flags,
                                    uint32_t stage, uint32_t send_list, uint32_t chain) {
  uint32_t result = kXa2Ok;
  const auto state = StartCreation(engine, out, "create submix voice", result);
  if (state == nullptr) return result;
  // Zero channels or a zero rate is refused here; the defaults that a mastering voice gets do not
  // apply. The stage is stored as given.
  if (channels == 0 || channels > kMaxVoiceChannels || rate != mix::kMixRate) {
    rex::log::Get("audio").error("a submix voice of {} channels at {} Hz is refused (1 to {} channels at {} Hz)",
                                 channels, rate, kMaxVoiceChannels, mix::kMixRate);
    return kXa2InvalidArgument;
  }
  auto voice = NewVoice(mix::VoiceKind::kSubmix, flags, channels, rate);
  voice->stage = stage;
  return AddVoiceTo(out, engine, *state, std::move(voice), VoiceTable(), send_list, chain);
}

uint32_t Xa2EngineCommitChanges(uint32_t engine, uint32_t operation_set) {
  auto state = StateOf(engine, "commit changes");
  if (state == nullptr) return kXa2InvalidCall;
  // The whole operation set is applied under one hold of the lock, so other lock holders see
  // either none or all of it.
  auto lock = state->Lock();
  state->Commit(operation_set);
  return kXa2Ok;
}

uint32_t Xa2EngineGetDeviceDetails(uint32_t /*engine*/, uint32_t index, uint32_t details) {
  if (index != 0 || details == 0) {
    rex::log::Get("audio").error("details of output device {} are asked for; there is one, number 0", index);
    return kXa2InvalidArgument;
  }
  Xa2DeviceDetails& d = *rex::GuestPtr<Xa2DeviceDetails>(details);
  // Clears the record first, so fields not set below read as zero.
  d = Xa2DeviceDetails{};
  const Xa2OutputUse use;
  const AudioSystem* output = use.output();
  // The output may be absent or unnamed; a fixed name then stands in and the call still succeeds.
  const std::string name =
      output != nullptr && !output->device_name().empty() ? output->device_name() : "Default output";
  PutWide(d.device_id, "qvr1-output-0");
  PutWide(d.display_name, name);
  d.role = kGlobalDefaultDevice;
  Xa2WaveFormat& format = d.output_format.format;
  constexpr uint32_t kFloatBytes = 4;
  format.format_tag = kWaveFormatExtensible;
  format.channels = AudioSystem::kChannels;
  format.samples_per_second = mix::kMixRate;
  format.bits_per_sample = kFloatBytes * 8;
  // A frame holds one 4-byte float per channel. With 2 channels at 48000 Hz that would give 8
  // bytes per frame and 384000 bytes per second.
  format.block_align = AudioSystem::kChannels * kFloatBytes;
  format.bytes_per_second = mix::kMixRate * AudioSystem::kChannels * kFloatBytes;
  // Counts only the bytes that follow the plain format, as the extensible wave format requires.
  format.extra_size = sizeof(Xa2WaveFormatExtensible) - sizeof(Xa2WaveFormat);
  d.output_format.valid_bits = kFloatBytes * 8;
  d.output_format.channel_mask = 0x3;  // front left and right
  // The float sample kind: 00000003-0000-0010-8000-00AA00389B71, its first three fields big-endian.
  constexpr uint8_t kFloatKind[16] = {0, 0, 0, 3, 0, 0, 0, 0x10, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
  std::copy(std::begin(kFloatKind), std::end(kFloatKind), d.output_format.sub_format);
  return kXa2Ok;
}

void Xa2EngineStopEngine(uint32_t engine) {
  if (auto state = StateOf(engine, "stop engine")) {
    auto lock = state->Lock();
    // Stops this engine's state only; the guest record and the voices stay until the engine is
    // released.
    state->Stop();
  }
}

// Takes no engine: it stops the pump that serves all engines, unlike Xa2EngineStopEngine.
void Xa2StopProcessing() { mix::PumpStop(); }

void Xa2SetMusicVolume(float volume) { mix::SetMusicVolume(volume); }

}  // namespace sdk::audio

using namespace sdk::audio;
REX_FUNC(Xa2Create);
REX_FUNC(Xa2EngineRelease);
REX_FUNC(Xa2EngineCreateMasteringVoice);
REX_FUNC(Xa2EngineCreateSourceVoice);
REX_FUNC(Xa2EngineCreateSubmixVoice);
REX_FUNC(Xa2EngineCommitChanges);
REX_FUNC(Xa2EngineGetDeviceDetails);
REX_FUNC(Xa2EngineStopEngine);
