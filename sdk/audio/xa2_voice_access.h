// What the engine's and the voices' operations share: finding a voice's
// engine and taking its lock, making a voice's record and reading a send list.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "rex/base/byte_order.h"
#include "sdk/audio/mix/engine_state.h"
#include "sdk/audio/xa2_engine.h"

namespace sdk::audio {

// A voice of a live engine with the engine's lock held; empty (logged) when
// the address is no voice of a live engine.
struct LockedVoice {
  std::shared_ptr<mix::EngineState> engine;
  std::unique_lock<std::mutex> lock;
  mix::Voice* voice = nullptr;
  explicit operator bool() const { return voice != nullptr; }
};
LockedVoice LockVoice(uint32_t voice, const char* operation);

// The operation tables of the voices.
uint32_t VoiceTable();
uint32_t SourceVoiceTable();

// A guest voice record for a new voice of `engine` with its table and
// details; 0 (logged) without memory.
uint32_t NewVoiceRecord(uint32_t engine, uint32_t table, const Xa2VoiceDetails& details);
void FreeVoiceRecord(uint32_t voice);

// Fills the voice's sends from a send list (0: one send to the mastering
// voice) with the default matrices and open filters. A send to a voice that
// is no submix or mastering voice of the engine, to a submix of a stage not
// above the voice's own, or a missing default destination refuses the list
// (logged); a send that names no voice carries nothing.
uint32_t ReadSends(mix::EngineState& engine, mix::Voice& voice, uint32_t send_list);

// Resolves the destination of a send operation: the named voice's send, or
// with 0 the voice's one send when its list has exactly one; null (logged) otherwise.
mix::Send* FindSend(mix::EngineState& engine, mix::Voice& voice, uint32_t destination, const char* operation);

}  // namespace sdk::audio
