// A started sound driver for the tests of the areas that play sounds: the
// sound library started from default settings, the driver of the system work
// block initialised as at start-up (a block of the rig's own while no fixture
// has set one), and a bank of short sounds ready in each slot asked for. A
// test reads what a sound command did from the driver: the sounds the slot's
// voices play, the slot's volume, the library's master volume. A test's step
// watcher does not hear the rig's own start-up and shutdown.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "game/sound/sound_driver.h"
#include "tests/game/sound/support/guest_blob.h"

namespace qvr1::testing {

// A sound a driver voice plays, with its slot.
struct SlotSound {
  int32_t slot;
  int32_t sound;
  bool operator==(const SlotSound&) const = default;
};

class SoundDriverRig {
 public:
  // Starts the driver with a bank of `sounds` sounds ready in each of `slots`.
  explicit SoundDriverRig(std::initializer_list<int32_t> slots, int sounds = 64);
  ~SoundDriverRig();
  SoundDriverRig(const SoundDriverRig&) = delete;
  SoundDriverRig& operator=(const SoundDriverRig&) = delete;

  SoundDriver& driver() const;
  // The sounds the slot's voices in use play, in voice order (released voices stay until they are gone).
  std::vector<int32_t> Sounds(int32_t slot) const;
  // The sounds still sounding in the slot: in use, not released and not gone.
  std::vector<int32_t> Sounding(int32_t slot) const;
  // The sounds of every voice in use, with their slots, in voice order: after a Clear, the order they started in
  // until a voice is freed.
  std::vector<SlotSound> Voices() const;
  // The sounds started since the driver's last tick, with their slots, in voice order.
  std::vector<SlotSound> StartedSinceTick() const;
  float Volume(int32_t slot) const { return driver().slots[slot].volume; }
  // The library's master volume level (category 0).
  float MasterLevel() const;
  // Cuts every voice and runs past the repeat filter: what a test reads afterwards is what it started.
  void Clear() const;
  // The sounds the slot started since the last Clear, in order (while no voice is freed), then Clear.
  std::vector<int32_t> TakeSounds(int32_t slot) const;
  // Runs `frames` driver ticks, as the main loop does once a frame (a sound starts at most once in four).
  void Tick(int frames = 4) const;

 private:
  uint32_t own_work_ = 0;  // the rig's system work block, or 0 when a fixture's was in place
  std::unique_ptr<GuestBlob> settings_;
  std::vector<std::unique_ptr<GuestBlob>> banks_;
};

}  // namespace qvr1::testing
