/*
 * Turns player 0's pad record into dialog input; up and down together (0x50) match neither test,
 * so the cursor stays.
 */
#include "game/ui/dialog/dialog_input.h"

#include "game/services/input/pads.h"

namespace {

constexpr uint16_t kUp = 0x10;
constexpr uint16_t kDown = 0x40;

}  // namespace

uint16_t DialogPressed() { return PadRecordOfPlayer(0).pressed; }

bool DialogCursorMoved() {
  const PadRecord& pad = PadRecordOfPlayer(0);
  const uint16_t d = static_cast<uint16_t>((pad.repeat | pad.stick_repeat) & (kUp | kDown));
  return d == kUp || d == kDown;
}
