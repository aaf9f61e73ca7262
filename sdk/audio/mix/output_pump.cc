/*
 * Mixes all registered engines on one host thread and submits the sum to the audio output, a block
 * at a time. The output's queue sets the pace while there is an output, the clock otherwise. The
 * thread starts with the first engine and is stopped when the last one is removed. Engines are
 * held by shared pointers, so one removed during mixing lives until that block is done.
 */
#include "sdk/audio/mix/output_pump.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "rex/audio/audio_system.h"
#include "rex/cpu/guest_stack.h"
#include "sdk/audio/xa2_output.h"

namespace sdk::audio::mix {
namespace {

using Clock = std::chrono::steady_clock;
using rex::audio::AudioSystem;

constexpr uint32_t kPumpStackBytes = 256 * 1024;
constexpr uint32_t kOutputRate = AudioSystem::kSampleRate;
// Nothing here resamples, so the two rates must agree.
static_assert(kOutputRate == kMixRate);
constexpr uint32_t kOutputChannels = AudioSystem::kChannels;

Clock::duration BlockDuration() {
  // 480 frames at 48000 Hz are 10,000,000 ns; the product before the division needs 64 bits.
  return std::chrono::duration_cast<Clock::duration>(
      std::chrono::nanoseconds(uint64_t{kBlockFrames} * 1'000'000'000 / kOutputRate));
}

class OutputPump {
 public:
  void Add(uint32_t engine, std::shared_ptr<EngineState> state) {
    std::lock_guard lock(mutex_);
    engines_[engine] = std::move(state);
    // No thread is held before the first engine or after a stop, so a later engine starts a new
    // one. It waits for this lock before its first look at the engines.
    if (!thread_.joinable()) {
      stopping_ = false;
      thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_all();
  }

  void Remove(uint32_t engine) {
    std::unique_lock lock(mutex_);
    engines_.erase(engine);
    if (engines_.empty()) StopLocked(lock);
  }

  // Null for an unknown engine. The caller shares ownership, so the state outlives a Remove
  // meanwhile.
  std::shared_ptr<EngineState> Find(uint32_t engine) {
    std::lock_guard lock(mutex_);
    const auto found = engines_.find(engine);
    return found != engines_.end() ? found->second : nullptr;
  }

  void Stop() {
    std::unique_lock lock(mutex_);
    StopLocked(lock);
  }

 private:
  // Enters and returns with the lock held. It is given up for the join because Run needs it to see
  // `stopping_` and leave its loop.
  void StopLocked(std::unique_lock<std::mutex>& lock) {
    stopping_ = true;
    wake_.notify_all();
    std::thread thread = std::move(thread_);
    lock.unlock();
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) thread.join();
    lock.lock();
  }

  void Run() {
    // Effects are guest code called from Render, so this thread needs a guest stack of its own.
    rex::GuestThreadScope guest_thread(0, kPumpStackBytes);
    std::vector<float> block(size_t{kBlockFrames} * kOutputChannels);
    Clock::time_point next_block = Clock::now();
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      bool has_output = false;
      bool output_full = false;
      {
        // The use ends with this scope and is not held while the thread waits or mixes.
        const Xa2OutputUse use;
        has_output = use.output() != nullptr;
        output_full = has_output && use.output()->QueuedFrames() >= kQueuedFramesTarget;
      }
      const Clock::time_point now = Clock::now();
      if (output_full) {
        // Nothing signals `wake_` when the queue drains, so it is looked at again after half a
        // block, 5 ms.
        wake_.wait_for(lock, BlockDuration() / 2);
        continue;
      }
      // With no output the engines still advance in real time, one block each 10 ms.
      if (!has_output && now < next_block) {
        wake_.wait_until(lock, next_block);
        continue;
      }
      // A block missed while the host stalled is not made up in a burst.
      next_block = std::max(next_block, now - BlockDuration()) + BlockDuration();
      // Copying the pointers lets the mutex go during mixing, so Add and Find need not wait for a
      // block. It also means no engine lock is taken under it.
      std::vector<std::shared_ptr<EngineState>> engines;
      for (const auto& [address, state] : engines_) engines.push_back(state);
      lock.unlock();
      // Render adds to the block, so the last block's sound must go first.
      std::fill(block.begin(), block.end(), 0.0f);
      for (const auto& engine : engines) {
        auto engine_lock = engine->Lock();
        engine->Render(block, kOutputChannels, kOutputRate);
      }
      {
        const Xa2OutputUse use;  // the output may have changed while the block was mixed
        if (use.output() != nullptr) use.output()->SubmitFrames(block);
      }
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::map<uint32_t, std::shared_ptr<EngineState>> engines_;  // rendered in address order
  std::thread thread_;
};

OutputPump& Pump() {
  // Never destroyed: guest threads (the media servers among them) may still commit
  // to their engines while static objects are torn down at exit. Only its mixing
  // thread is stopped then.
  static OutputPump* const pump = new OutputPump;
  static const struct StopAtExit {
    ~StopAtExit() { pump->Stop(); }
  } stop_at_exit;
  return *pump;
}

}  // namespace

void PumpAdd(uint32_t engine, std::shared_ptr<EngineState> state) { Pump().Add(engine, std::move(state)); }
void PumpRemove(uint32_t engine) { Pump().Remove(engine); }
std::shared_ptr<EngineState> PumpFind(uint32_t engine) { return Pump().Find(engine); }
void PumpStop() { Pump().Stop(); }

}  // namespace sdk::audio::mix
