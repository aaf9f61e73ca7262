/*
 * Supplies the sequencer's tests with MIDI input, either as a guest copy of given bytes or as a
 * song that a Python script writes and then plays back for its note times.
 */
#include "tests/game/sound/midi/midi_file.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/support/host/python_script.h"
#include "tests/support/host/scoped_temp_dir.h"

namespace qvr1::testing {

// The spare byte keeps the allocation above zero size when the vector is empty.
GuestBytes::GuestBytes(const std::vector<uint8_t>& bytes)
    : address_(sdk::crt::calloc(1, static_cast<uint32_t>(bytes.size()) + 1)),
      size_(static_cast<uint32_t>(bytes.size())) {
  for (uint32_t i = 0; i < size_; ++i) rex::Store<uint8_t>(address_ + i, bytes[i]);
}

GuestBytes::~GuestBytes() { sdk::crt::free(address_); }

MidoFile WriteWithMido(const std::string& build) {
  ScopedTempDir folder;
  const auto path = folder.path() / "song.mid";
  // The small addition before the cut keeps a sum such as 499999.9999999 from losing a whole
  // microsecond.
  const std::string program =
      "import sys, mido\n"
      "from mido import MidiFile, MidiTrack, Message, MetaMessage\n" +
      build +
      "\nmid.save(sys.argv[1])\n"
      "t = 0.0\n"
      "for msg in MidiFile(sys.argv[1]):\n"
      "    t += msg.time\n"
      "    if msg.type == 'note_on':\n"
      "        print('note', int(t * 1000000 + 1e-6), msg.channel, msg.note, msg.velocity)\n";
  std::istringstream lines(RunPythonScriptWith(QVR1_MIDO_PYTHON, program, {path.string()}));
  MidoFile file;
  std::string word;
  while (lines >> word) {
    if (word != "note") continue;
    MidoNoteOn note{};
    lines >> note.micros >> note.channel >> note.note >> note.velocity;
    file.notes.push_back(note);
  }
  // Must be read here, while the temporary folder still exists.
  std::ifstream in(path, std::ios::binary);
  file.bytes.assign(std::istreambuf_iterator<char>(in), {});
  return file;
}

}  // namespace qvr1::testing
