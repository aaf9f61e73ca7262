// An audio engine double for the sound library's voice tests: an engine
// object whose source-voice creation makes recording source voices, each of
// whose operations is written down in order; the results of creation,
// submission and start and the buffers a voice reports queued can be chosen.
// The library's state is set up around it: a SoundLibState with the engine,
// a mastering voice and four bus submix voices, and its wave and voice tables
// attached; or a started library's state takes it as its engine while it
// lives, so that the voices the library makes are recording ones.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/sound/library/core/sound_lib_state.h"
#include "tests/sdk/guest_text.h"

namespace qvr1::testing {

struct EngineCall {
  std::string op;       // create, submit, start, stop, destroy, volume, ratio, matrix, filter, state
  uint32_t voice = 0;   // the source voice's number (from 1, in creation order)
  uint32_t target = 0;  // matrix and filter: the destination voice (its guest address)
  std::vector<double> values;
};

class RecordingEngine {
 public:
  RecordingEngine();
  // The library's voices are stopped when the double goes.
  explicit RecordingEngine(SoundLibState& library);
  ~RecordingEngine();
  RecordingEngine(const RecordingEngine&) = delete;
  RecordingEngine& operator=(const RecordingEngine&) = delete;

  // The library state around the engine (the engine block word points at it while the double lives).
  SoundLibState& state() const;
  uint32_t state_address() const { return state_; }
  uint32_t mastering() const;
  uint32_t submix(uint32_t bus) const;
  // Voice record `index` of the state's voice table.
  uint32_t voice(uint32_t index) const;
  // Registers a wave of the state's wave table; its index.
  int32_t AddWave(uint32_t data, uint32_t length, uint32_t format);

  // The calls of one operation, or all of them, in order.
  std::vector<EngineCall> Calls(const std::string& op = "") const;
  void ClearCalls();

  uint32_t create_result = 0;
  uint32_t submit_result = 0;
  uint32_t start_result = 0;
  uint32_t queued = 1;  // what GetState reports

  // Internal to the double's guest functions.
  static RecordingEngine& Current();
  void Record(EngineCall call) { calls_.push_back(std::move(call)); }
  uint32_t NewVoice();
  uint32_t VoiceNumber(uint32_t voice) const;

 private:
  GuestBuffer engine_record_{8};
  GuestBuffer engine_table_{4 * 16};
  GuestBuffer voice_table_{4 * 16};
  GuestBuffer others_{4 * 8};  // the mastering and submix voices' records, which are only named
  std::vector<std::unique_ptr<GuestBuffer>> voices_;
  uint32_t state_ = 0;
  uint32_t library_engine_ = 0;  // the started library's own engine, given back at the end
  std::vector<EngineCall> calls_;
};

}  // namespace qvr1::testing
