// MIDI files for the sequencer's tests: bytes laid into guest memory, and
// files that Python's mido library writes (an independent writer, which uses
// running status), with the note-on times mido computes from the tempo map.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qvr1::testing {

// A copy of bytes in guest memory, freed with the object.
class GuestBytes {
 public:
  explicit GuestBytes(const std::vector<uint8_t>& bytes);
  ~GuestBytes();
  GuestBytes(const GuestBytes&) = delete;
  GuestBytes& operator=(const GuestBytes&) = delete;

  uint32_t address() const { return address_; }
  uint32_t size() const { return size_; }

 private:
  uint32_t address_;
  uint32_t size_;
};

struct MidoNoteOn {
  uint32_t micros;  // absolute time mido gives the message, in whole microseconds (rounded down)
  int channel;
  int note;
  int velocity;
};

struct MidoFile {
  std::vector<uint8_t> bytes;
  std::vector<MidoNoteOn> notes;  // in the order mido plays them
};

// Runs a mido program that builds `mid` (a MidiFile) from the Python text
// `build`, saves it and reports its note-ons with their times.
MidoFile WriteWithMido(const std::string& build);

}  // namespace qvr1::testing
