/*
 * Runs the two-way prompt of a message window. Input is taken before anything is drawn, so a move
 * of the cursor shows in the same frame. The drawing then puts down the box, the label image and a
 * half-transparent black shade over the row that the record's choice selects.
 */
#include "game/model/constants.h"
#include "game/model/draw/screen_scope.h"
#include "game/model/message/message_drawing.h"
#include "game/model/message/message_window.h"
#include "game/render/view/render_settings.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

using namespace qvr1::model;

constexpr int32_t kChoiceImageHeight = 46;
constexpr uint16_t kChoiceDirections = kMessageChoiceUp | kMessageChoiceDown;
constexpr uint32_t kChoiceBoxDrawFlags = 0x100;
constexpr uint32_t kChoiceShadeDrawFlags = 0x900;
constexpr uint64_t kChoiceShadeStateB = 0x44;

// Either direction alone moves the cursor to the other item, telling the notify routine first.
void TakeInput(uint32_t record) {
  MessageRecord& m = *rex::GuestPtr<MessageRecord>(record);
  const uint16_t directions = MessagePadInput(m.player_mask, PadWords::kRepeatPresses) & kChoiceDirections;
  // Neither direction, or both at once (0x10 | 0x40 = 0x50), fails both comparisons and leaves the
  // choice alone.
  if (directions != kMessageChoiceUp && directions != kMessageChoiceDown) return;
  const uint32_t notify = m.choice_notify;
  // Called before the flip, so the routine still finds the old choice in the record.
  if (notify != 0) rex::GuestCall(notify, record);
  m.choice = m.choice ^ 1;
}

}  // namespace

void MessageChoiceDraw(uint32_t record) {
  TakeInput(record);
  const MessageRecord& m = *rex::GuestPtr<MessageRecord>(record);
  const PlainScreen plain;
  const float centre_x = *gFrameWidth * 0.5f;
  const float by = *gFrameHeight * 0.5f + kMessageHalfHeight;
  const float bx = centre_x - kChoiceBoxLeft;
  const float top = by - kChoiceRowHeight;
  MessageRectangle(bx, top, bx + kChoiceBoxWidth, top + kChoiceBoxHeight, kChoiceBoxDepth, {0.0f, 0.0f, 1.0f, 1.0f},
                   kChoiceBoxDrawFlags, 0);
  if (m.choice_image != 0) {
    MessageImage(m.choice_image, m.choice_index, m.choice_width, kChoiceImageHeight, centre_x, by, kChoiceLabelDepth);
  }
  // Choice 0 shades the row that starts at `by`; choice 1 moves it one row height up, to the top
  // of the box.
  const float row = by - static_cast<float>(static_cast<int32_t>(m.choice)) * kChoiceRowHeight;
  MessageRectangle(bx, row, bx + kChoiceBoxWidth, row + kChoiceRowHeight, kChoiceShadeDepth, {0.0f, 0.0f, 0.0f, 0.5f},
                   kChoiceShadeDrawFlags, kChoiceShadeStateB);
}
REX_FUNC(MessageChoiceDraw);
