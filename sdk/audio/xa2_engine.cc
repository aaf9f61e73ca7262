#include "sdk/audio/xa2_engine.h"

#include <memory>
#include <mutex>
#include <unordered_map>

#include "rex/audio/audio_system.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/audio/xa2_processor.h"
#include "sdk/crt/allocation.h"

REX_GLOBAL(rex::OperationTable<sdk::audio::kEngineSlotCount>, gXa2EngineTable);
REX_GLOBAL(rex::OperationTable<sdk::audio::kVoiceSlotCount>, gXa2VoiceTable);

namespace sdk::audio {
namespace {

using rex::Operation;

// The host side of every engine alive, by engine address.
class EngineRegistry {
 public:
  ~EngineRegistry() { StopAll(); }

  void Add(uint32_t engine) {
    std::lock_guard lock(mutex_);
    processors_[engine] = std::make_unique<Xa2Processor>();
  }
  std::unique_ptr<Xa2Processor> Remove(uint32_t engine) {
    std::lock_guard lock(mutex_);
    std::unique_ptr<Xa2Processor> processor = std::move(processors_.at(engine));
    processors_.erase(engine);
    return processor;
  }
  Xa2Processor& Of(uint32_t engine) {
    std::lock_guard lock(mutex_);
    return *processors_.at(engine);
  }
  void StopAll() {
    std::lock_guard lock(mutex_);
    for (auto& [engine, processor] : processors_) processor->Stop();
  }

 private:
  std::mutex mutex_;
  std::unordered_map<uint32_t, std::unique_ptr<Xa2Processor>> processors_;
};

EngineRegistry& Registry() {
  static EngineRegistry registry;
  return registry;
}

Xa2EngineRecord& Engine(uint32_t engine) { return *rex::GuestPtr<Xa2EngineRecord>(engine); }
Xa2VoiceRecord& Voice(uint32_t voice) { return *rex::GuestPtr<Xa2VoiceRecord>(voice); }
Xa2Processor& ProcessorOfVoice(uint32_t voice) { return Registry().Of(Voice(voice).engine); }

uint32_t EngineTable() {
  const rex::OperationSlots operations = {
      Operation<&Xa2EngineRelease>(kEngineRelease),
      Operation<&Xa2EngineCreateMasteringVoice>(kEngineCreateMasteringVoice),
  };
  return rex::FillOperationTable(gXa2EngineTable, operations);
}

uint32_t VoiceTable() {
  const rex::OperationSlots operations = {
      Operation<&Xa2VoiceGetDetails>(kVoiceGetDetails),     Operation<&Xa2VoiceSetEffectChain>(kVoiceSetEffectChain),
      Operation<&Xa2VoiceEnableEffect>(kVoiceEnableEffect), Operation<&Xa2VoiceDisableEffect>(kVoiceDisableEffect),
      Operation<&Xa2VoiceDestroy>(kVoiceDestroy),
  };
  return rex::FillOperationTable(gXa2VoiceTable, operations);
}

// Why a mastering voice cannot be made, or null.
const char* VoiceRefusal(uint32_t engine, uint32_t channels, uint32_t rate, uint32_t device) {
  if (Engine(engine).masteringVoice != 0) return "the engine has a mastering voice already";
  if (channels > kMaxVoiceChannels) return "too many channels";
  if (rate != rex::audio::AudioSystem::kSampleRate) return "the output plays at another rate";
  if (device != 0) return "there is one output device, number 0";
  return nullptr;
}

}  // namespace

uint32_t Xa2Create(uint32_t /*flags*/, uint32_t /*processor_mask*/) {
  const uint32_t engine = sdk::crt::calloc(1, sizeof(Xa2EngineRecord));
  if (engine == 0) {
    rex::log::Get("audio").error("no memory for an audio engine");
    return 0;
  }
  Engine(engine).table = EngineTable();
  Engine(engine).references = 1;
  Registry().Add(engine);
  return engine;
}

uint32_t Xa2EngineRelease(uint32_t engine) {
  const uint32_t count = Engine(engine).references - 1;
  Engine(engine).references = count;
  if (count != 0) return count;
  Registry().Of(engine).Stop();
  if (const uint32_t voice = Engine(engine).masteringVoice; voice != 0) {
    rex::log::Get("audio").warn("audio engine 0x{:08X} released with its mastering voice; the voice goes with it", engine);
    Xa2VoiceDestroy(voice);
  }
  Registry().Remove(engine);
  sdk::crt::free(engine);
  return 0;
}

uint32_t Xa2EngineCreateMasteringVoice(uint32_t engine, uint32_t channels, uint32_t rate, uint32_t flags,
                                       uint32_t device, uint32_t chain) {
  if (channels == 0) channels = rex::audio::AudioSystem::kChannels;
  if (rate == 0) rate = rex::audio::AudioSystem::kSampleRate;
  if (const char* refusal = VoiceRefusal(engine, channels, rate, device)) {
    rex::log::Get("audio").error("no mastering voice of {} channels at {} Hz on device {}: {}", channels, rate, device,
                                 refusal);
    return 0;
  }
  const uint32_t voice = sdk::crt::calloc(1, sizeof(Xa2VoiceRecord));
  Xa2Processor& processor = Registry().Of(engine);
  if (voice == 0 || !processor.AttachVoice(voice, channels, rate)) {
    rex::log::Get("audio").error("no memory for a mastering voice");
    sdk::crt::free(voice);
    return 0;
  }
  Voice(voice) = Xa2VoiceRecord{VoiceTable(), engine, {flags, channels, rate}};
  Engine(engine).masteringVoice = voice;
  if (chain != 0 && processor.SetChain(chain) != kXa2Ok) {
    Xa2VoiceDestroy(voice);
    return 0;
  }
  return voice;
}

void Xa2VoiceGetDetails(uint32_t voice, uint32_t details) {
  *rex::GuestPtr<Xa2VoiceDetails>(details) = Voice(voice).details;
}

uint32_t Xa2VoiceSetEffectChain(uint32_t voice, uint32_t chain) { return ProcessorOfVoice(voice).SetChain(chain); }

uint32_t Xa2VoiceEnableEffect(uint32_t voice, uint32_t index, uint32_t /*operation_set*/) {
  return ProcessorOfVoice(voice).SetEnabled(index, true);
}

uint32_t Xa2VoiceDisableEffect(uint32_t voice, uint32_t index, uint32_t /*operation_set*/) {
  return ProcessorOfVoice(voice).SetEnabled(index, false);
}

void Xa2VoiceDestroy(uint32_t voice) {
  const uint32_t engine = Voice(voice).engine;
  Registry().Of(engine).DetachVoice();
  Engine(engine).masteringVoice = 0;
  Voice(voice) = Xa2VoiceRecord{};
  sdk::crt::free(voice);
}

void Xa2StopProcessing() { Registry().StopAll(); }

}  // namespace sdk::audio

using namespace sdk::audio;
REX_FUNC(Xa2Create);
REX_FUNC(Xa2EngineRelease);
REX_FUNC(Xa2EngineCreateMasteringVoice);
REX_FUNC(Xa2VoiceGetDetails);
REX_FUNC(Xa2VoiceSetEffectChain);
REX_FUNC(Xa2VoiceEnableEffect);
REX_FUNC(Xa2VoiceDisableEffect);
REX_FUNC(Xa2VoiceDestroy);
