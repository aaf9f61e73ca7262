// libFuzzer target for the MIDI file reader and the sequencer (MIDI files
// come from archives that mods can replace): the input is a file, placed so
// that it ends at an uncommitted page. A file the reader takes must play to
// its end, or for a bounded number of frames, reading nothing past it; a
// refused file must leave its record untagged.
#include <cstdint>

#include "bench/guest_fence.h"
#include "bench/guest_fuzz.h"
#include "game/sound/midi/sequence_work.h"
#include "game/sound/midi/sequencer.h"
#include "game/sound/midi/smf_reader.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"

// The event handler: reads the event record.
void MidiFuzzHear(uint32_t /*user*/, uint32_t /*elapsed*/, uint32_t /*track*/, uint32_t event) {
  volatile uint32_t type = rex::Load<uint32_t>(event);
  (void)type;
}
REX_FUNC(MidiFuzzHear);

namespace {

constexpr uint32_t kMaxFile = 1 << 16;
constexpr uint32_t kFrameMicros = 16667;
constexpr int kFrames = 600;

struct Harness {
  rex::GuestThreadScope thread;
  GuestFence fence{kMaxFile};
  uint32_t work = sdk::crt::calloc(1, SequenceWorkSize(0xFFFF));
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<Harness>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxFile) return 0;
  Harness& h = *GuestFuzzHarness<Harness>();
  const uint32_t file = h.fence.Place(data, static_cast<uint32_t>(size));
  rex::GuestLocal<rex::be<uint32_t>> work_size;
  const uint32_t checked = SmfValidate(file, static_cast<uint32_t>(size), work_size.address());
  const uint32_t parsed =
      SmfParse(h.work, file, static_cast<uint32_t>(size), rex::GuestAddressOfFunction<MidiFuzzHear>(), 0);
  const auto& work = *rex::GuestPtr<SequenceWork>(h.work);
  if (parsed != kSmfOk) {
    if (work.tag != 0) __builtin_trap();
    return 0;
  }
  if (checked != kSmfOk || *work_size != SequenceWorkSize(work.track_count)) __builtin_trap();
  for (int frame = 0; frame < kFrames && SequencerRun(h.work, kFrameMicros) == kSmfOk; ++frame) {
  }
  SequencerRun(h.work, 0x7FFFFFFF);
  SmfClose(h.work);
  return 0;
}
