/*
 * Stands in for the audio engine beneath the sound library: guest operation tables lead the
 * library's calls to plain functions, which log each call with its arguments and return results
 * the test has set. Those functions receive only guest addresses, so they find their log through
 * one global pointer, and only one double can exist at a time. The double either takes the
 * engine's place in a library that is already running or builds a small library state of its own,
 * and its destructor undoes whichever was done.
 */
#include "tests/game/sound/support/recording_engine.h"

#include <gtest/gtest.h>

#include <cstddef>

#include "game/sound/library/banks/wave_table.h"
#include "game/sound/library/voices/voices.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/audio/xa2_records.h"
#include "sdk/audio/xa2_voice_records.h"
#include "sdk/crt/allocation.h"

namespace audio = sdk::audio;
using qvr1::testing::EngineCall;
using qvr1::testing::RecordingEngine;

namespace {

RecordingEngine* g_current = nullptr;

// Turns the voice address into its creation number, so that expectations do not depend on where
// guest memory was allocated. The target stays a raw address, to be compared with mastering() or
// submix().
void Record(std::string op, uint32_t voice, uint32_t target, std::vector<double> values) {
  RecordingEngine& engine = RecordingEngine::Current();
  engine.Record({std::move(op), engine.VoiceNumber(voice), target, std::move(values)});
}

}  // namespace

uint32_t RecordingCreateSourceVoice(uint32_t /*engine*/, uint32_t out, uint32_t format, uint32_t flags, float ratio,
                                    uint32_t /*callback*/, uint32_t send_list, uint32_t /*chain*/) {
  RecordingEngine& engine = RecordingEngine::Current();
  // The values are format address, flags and ratio, then a pair of flags and output voice for each
  // send: two sends make seven values.
  std::vector<double> values = {static_cast<double>(format), static_cast<double>(flags), ratio};
  const auto& list = *rex::GuestPtr<audio::Xa2SendList>(send_list);
  for (uint32_t i = 0; i < list.count; ++i) {
    const auto& send = *rex::GuestPtr<audio::Xa2SendDescriptor>(list.sends + i * sizeof(audio::Xa2SendDescriptor));
    values.push_back(send.flags);
    values.push_back(send.output_voice);
  }
  // Logged before the result is decided, so a refused creation is seen as well. The voice number
  // is 0 because the voice does not exist yet.
  engine.Record({"create", 0, 0, values});
  // Failure codes have the top bit set and are negative as signed numbers. On failure no voice is
  // made and the out address is left unwritten.
  if (static_cast<int32_t>(engine.create_result) < 0) return engine.create_result;
  rex::Store<uint32_t>(out, engine.NewVoice());
  return audio::kXa2Ok;
}

uint32_t RecordingSubmit(uint32_t voice, uint32_t buffer, uint32_t wma) {
  const auto& b = *rex::GuestPtr<audio::Xa2Buffer>(buffer);
  std::vector<double> values = {static_cast<double>(b.flags),       static_cast<double>(b.audio_bytes),
                                static_cast<double>(b.audio_data),  static_cast<double>(b.play_begin),
                                static_cast<double>(b.play_length), static_cast<double>(b.loop_begin),
                                static_cast<double>(b.loop_length), static_cast<double>(b.loop_count)};
  // The packet table is optional: eight values mean a buffer without one, ten a buffer with one.
  if (wma != 0) {
    const auto& packets = *rex::GuestPtr<audio::Xa2BufferWma>(wma);
    values.push_back(packets.cumulative_bytes);
    values.push_back(packets.packet_count);
  }
  Record("submit", voice, 0, values);
  // The buffer is logged even when the test has set a failing result.
  return RecordingEngine::Current().submit_result;
}

uint32_t RecordingStart(uint32_t voice, uint32_t flags, uint32_t operation_set) {
  Record("start", voice, 0, {static_cast<double>(flags), static_cast<double>(operation_set)});
  return RecordingEngine::Current().start_result;
}

uint32_t RecordingStop(uint32_t voice, uint32_t flags, uint32_t operation_set) {
  Record("stop", voice, 0, {static_cast<double>(flags), static_cast<double>(operation_set)});
  return audio::kXa2Ok;
}

void RecordingDestroy(uint32_t voice) { Record("destroy", voice, 0, {}); }

// Floats are widened to double in the log, so 0.1f there equals 0.1f but not the double 0.1.
uint32_t RecordingSetVolume(uint32_t voice, float volume, uint32_t operation_set) {
  Record("volume", voice, 0, {volume, static_cast<double>(operation_set)});
  return audio::kXa2Ok;
}

uint32_t RecordingSetRatio(uint32_t voice, float ratio, uint32_t operation_set) {
  Record("ratio", voice, 0, {ratio, static_cast<double>(operation_set)});
  return audio::kXa2Ok;
}

uint32_t RecordingSetMatrix(uint32_t voice, uint32_t destination, uint32_t sources, uint32_t destinations,
                            uint32_t matrix, uint32_t /*operation_set*/) {
  std::vector<double> values = {static_cast<double>(sources), static_cast<double>(destinations)};
  // The levels follow the two counts, 4 bytes apart in guest memory: 2 sources and 6 destinations
  // give 14 values in all. At most 36 levels are read, whatever the counts say.
  for (uint32_t i = 0; i < sources * destinations && i < 36; ++i) values.push_back(rex::Load<float>(matrix + 4 * i));
  Record("matrix", voice, destination, values);
  return audio::kXa2Ok;
}

uint32_t RecordingSetFilter(uint32_t voice, uint32_t destination, uint32_t parameters, uint32_t /*operation_set*/) {
  const auto& filter = *rex::GuestPtr<audio::Xa2FilterParameters>(parameters);
  Record(
      "filter", voice, destination,
      {static_cast<double>(filter.type), static_cast<float>(filter.frequency), static_cast<float>(filter.one_over_q)});
  return audio::kXa2Ok;
}

// The test chooses through queued what the library reads in the middle field; the other two read
// as 0.
void RecordingGetState(uint32_t voice, uint32_t state, uint32_t /*flags*/) {
  Record("state", voice, 0, {});
  *rex::GuestPtr<audio::Xa2VoiceState>(state) = {0, RecordingEngine::Current().queued, 0};
}

REX_FUNC(RecordingCreateSourceVoice);
REX_FUNC(RecordingSubmit);
REX_FUNC(RecordingStart);
REX_FUNC(RecordingStop);
REX_FUNC(RecordingDestroy);
REX_FUNC(RecordingSetVolume);
REX_FUNC(RecordingSetRatio);
REX_FUNC(RecordingSetMatrix);
REX_FUNC(RecordingSetFilter);
REX_FUNC(RecordingGetState);

namespace qvr1::testing {

namespace {

// Only the operations listed here have a recording function behind them. Once the library uses
// another one, it needs a function, its registration and a slot.
void FillTables(uint32_t engine_table, uint32_t voice_table) {
  rex::WriteOperationSlots(rex::GuestPtr<rex::OperationTable<16>>(engine_table)->slots,
                           {rex::Operation<&RecordingCreateSourceVoice>(audio::kEngineCreateSourceVoice)});
  rex::WriteOperationSlots(
      rex::GuestPtr<rex::OperationTable<16>>(voice_table)->slots,
      {rex::Operation<&RecordingSubmit>(audio::kSourceSubmitBuffer),
       rex::Operation<&RecordingStart>(audio::kSourceStart), rex::Operation<&RecordingStop>(audio::kSourceStop),
       rex::Operation<&RecordingDestroy>(audio::kVoiceDestroy),
       rex::Operation<&RecordingSetVolume>(audio::kVoiceSetVolume),
       rex::Operation<&RecordingSetRatio>(audio::kSourceSetFrequencyRatio),
       rex::Operation<&RecordingSetMatrix>(audio::kVoiceSetOutputMatrix),
       rex::Operation<&RecordingSetFilter>(audio::kVoiceSetOutputFilterParameters),
       rex::Operation<&RecordingGetState>(audio::kSourceGetState)});
}

}  // namespace

// Takes over a running library by exchanging only its engine pointer; its mastering and submix
// voices stay. The saved pointer also tells the destructor which constructor ran.
RecordingEngine::RecordingEngine(SoundLibState& library) {
  EXPECT_EQ(g_current, nullptr) << "one recording engine at a time";
  g_current = this;
  FillTables(engine_table_, voice_table_);
  // The first word of an engine object is the address of its operation table, which is all the
  // library needs to make its calls.
  rex::Store<uint32_t>(engine_record_, engine_table_);
  state_ = rex::GuestAddressOf(&library);
  library_engine_ = library.engine;
  library.engine = engine_record_.address();
}

RecordingEngine::RecordingEngine() {
  EXPECT_EQ(g_current, nullptr) << "one recording engine at a time";
  g_current = this;
  FillTables(engine_table_, voice_table_);
  rex::Store<uint32_t>(engine_record_, engine_table_);

  // Zeroed memory, so whatever is not set below starts as 0.
  state_ = sdk::crt::calloc(1, sizeof(SoundLibState));
  SoundLibState& s = state();
  s.engine = engine_record_.address();
  s.mastering_voice = others_.address();
  // These voices are mere addresses, 4 bytes apart, so that a logged target tells them apart: the
  // mastering voice is at offset 0 and bus 2 at offset 12.
  for (uint32_t bus = 0; bus < kSoundEffectBusLimit; ++bus) s.submix_voices[bus] = others_.address() + 4 + 4 * bus;
  const uint32_t resources = state_ + offsetof(SoundLibState, resources);
  SoundLibResourcesInit(resources);
  // The attach call takes the address of a cell that holds the state's address, not the state's
  // address itself.
  rex::GuestLocal<rex::be<uint32_t>> owner;
  *owner = state_;
  SoundLibResourcesAttach(resources, owner.address());
  gSoundLibBlocks->state = state_;
}

RecordingEngine::~RecordingEngine() {
  // The voices are stopped first, while the engine pointer and g_current still lead here: stopping
  // them can call the recording functions, and the voice objects belong to this double.
  if (library_engine_ != 0) {
    // The library's voices are recording ones: they go with the double.
    for (uint32_t index = 0; index < kSoundVoiceCount; ++index) SoundLibVoiceStop(voice(index));
    state().engine = library_engine_;
  } else {
    // The global pointer is cleared before the state it points to is freed.
    gSoundLibBlocks->state = 0;
    sdk::crt::free(state_);
  }
  g_current = nullptr;
}

SoundLibState& RecordingEngine::state() const { return *rex::GuestPtr<SoundLibState>(state_); }

uint32_t RecordingEngine::mastering() const { return state().mastering_voice; }

uint32_t RecordingEngine::submix(uint32_t bus) const { return state().submix_voices[bus]; }

uint32_t RecordingEngine::voice(uint32_t index) const {
  return rex::GuestAddressOf(&state().resources.voices.voices[index]);
}

int32_t RecordingEngine::AddWave(uint32_t data, uint32_t length, uint32_t format) {
  rex::GuestLocal<SoundWaveDescriptor> descriptor;
  *descriptor = {length, 0, 0, length, data, format, 0, 0};
  return SoundLibWaveAlloc(rex::GuestAddressOf(&state().resources.waves), descriptor.address());
}

// An empty name selects every call. The result is a copy in call order, so it stays valid after
// ClearCalls.
std::vector<EngineCall> RecordingEngine::Calls(const std::string& op) const {
  std::vector<EngineCall> calls;
  for (const EngineCall& call : calls_) {
    if (op.empty() || call.op == op) calls.push_back(call);
  }
  return calls;
}

void RecordingEngine::ClearCalls() { calls_.clear(); }

// Valid only while a double exists; the recording functions rely on that without a check.
RecordingEngine& RecordingEngine::Current() { return *g_current; }

// A voice is a small guest object whose first word leads to the shared voice table. It is kept
// until the double goes, even after a destroy call, so later voices do not change the numbers of
// earlier ones.
uint32_t RecordingEngine::NewVoice() {
  voices_.push_back(std::make_unique<GuestBuffer>(8));
  rex::Store<uint32_t>(voices_.back()->address(), voice_table_);
  return voices_.back()->address();
}

// Numbers count from 1 in order of creation; 0 means an address this double did not hand out, such
// as a submix voice.
uint32_t RecordingEngine::VoiceNumber(uint32_t voice) const {
  for (size_t i = 0; i < voices_.size(); ++i) {
    if (voices_[i]->address() == voice) return static_cast<uint32_t>(i + 1);
  }
  return 0;
}

}  // namespace qvr1::testing
