/*
 * Drives a message window record through its states: MessageRecordSet starts it opening, and a
 * call of ScreenMessageDraw moves state and openness one step on and draws the result, until
 * closing ends in idle. The record has to go through ScreenMessageInit first, because idle is -1
 * and a zeroed record would count as opening. The prompt is set up separately by MessageRecordInit
 * and appears only if the window's flags ask for it.
 */
#include "game/model/message/message_window.h"

#include <algorithm>

#include "game/model/constants.h"
#include "game/model/draw/screen_scope.h"
#include "game/model/message/message_drawing.h"
#include "game/model/model_log.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/render_settings.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/sys/system_info.h"

namespace {

using namespace qvr1::model;

constexpr int32_t kMessageImageWidth = 424;
constexpr int32_t kMessageImageHeight = 70;
constexpr uint32_t kPlainDrawFlags = 0x900;
constexpr uint64_t kPlainStateB = 0x44;
constexpr uint32_t kDimModeWord = 0x30000;

MessageRecord& RecordAt(uint32_t record) { return *rex::GuestPtr<MessageRecord>(record); }

// The choice-label width for a console language code.
int32_t ChoiceWidthFor(uint32_t language) {
  switch (language) {
    case 3:  // German
      return 48;
    case 5:  // Spanish
      return 36;
    case 6:  // Italian
      return 32;
    default:
      return kMessageChoiceWidth;
  }
}

// Clears the fields that ScreenMessageInit and MessageRecordReset share.
void ClearWindow(MessageRecord& m) {
  m.image = 0;
  m.choice_image = 0;
  m.image_index = 0;
  m.choice_index = 0;
  m.style = 0;
  m.flags = 0;
  m.player_mask = 0;
  m.state = kMessageIdle;
  m.openness = 0.0f;
}

// Moves the state on; false when the window has just closed (nothing is drawn).
bool Advance(MessageRecord& m) {
  switch (static_cast<int32_t>(m.state)) {
    case kMessageOpening:
      // The clamp makes openness land on exactly 1.0, which the image and the prompt wait for.
      m.openness = std::min(m.openness + kMessageFadeStep, 1.0f);
      // The state changes in the same call, so the image already shows in this frame, while the
      // confirm button is first read in the next.
      if (m.openness >= 1.0f) m.state = kMessageOpen;
      return true;
    case kMessageOpen:
      // The prompt bit 0x4 is part of kMessageCloses (0x6), so a window with a prompt also closes
      // on confirm. With neither bit set, the window stays open until its record is reset or set
      // again.
      if ((m.flags & kMessageCloses) != 0 &&
          (MessagePadInput(m.player_mask, PadWords::kNewlyPressed) & kMessageConfirmButton) != 0) {
        // Openness is still 1.0 in this call, so the window is drawn in full once more, and its
        // prompt still takes input, before the fade starts.
        m.state = kMessageClosing;
      }
      return true;
    case kMessageClosing:
      m.openness = std::max(m.openness - kMessageFadeStep, 0.0f);
      if (m.openness > 0.0f) return true;
      // The choice is not cleared with the images, so the screen that opened the window can still
      // read the answer once it is idle.
      m.image = 0;
      m.choice_image = 0;
      m.image_index = 0;
      m.choice_index = 0;
      m.state = kMessageIdle;
      return false;
    default:
      return true;
  }
}

// The dimming, the box and its frame at the current openness.
void DrawBox(uint32_t record, float centre_y) {
  const MessageRecord& m = RecordAt(record);
  const float a = m.openness;
  const float width = *gFrameWidth;
  const float height = *gFrameHeight;
  const PlainScreen plain;
  // Without the dim flag the rectangle is still drawn, but with alpha 0.
  const Vec4 dim{0.0f, 0.0f, 0.0f, (m.flags & kMessageDim) != 0 ? kMessageDimAlpha * a : 0.0f};
  const uint32_t mode = DrawSwapModeWord(0, kDimModeWord);
  MessageRectangle(0.0f, 0.0f, width, height, kMessageDimDepth, dim, kPlainDrawFlags, kPlainStateB);
  // Puts back the word that the first swap returned, so the special mode covers the dimming
  // rectangle alone.
  DrawSwapModeWord(0, mode);

  rex::GuestLocal<Vec4> style;
  MessageWindowColour(style.address(), record);
  Vec4 colour = *style;
  colour.w = colour.w * a;
  const float centre_x = width * 0.5f;
  // Both half extents scale with openness, so the box grows out of its centre: at 0.5 it has half
  // its width and height.
  const float left = centre_x - a * kMessageHalfWidth;
  const float top = centre_y - a * kMessageHalfHeight;
  MessageRectangle(left, top, centre_x + a * kMessageHalfWidth, centre_y + a * kMessageHalfHeight, kMessageBodyDepth,
                   colour, kPlainDrawFlags, kPlainStateB);
  // The frame is the box colour at double brightness, capped at 1.0: 0.25 becomes 0.5, and 0.6
  // becomes 1.0. Its alpha already includes the openness.
  const Vec4 frame{std::min(colour.x * 2.0f, 1.0f), std::min(colour.y * 2.0f, 1.0f), std::min(colour.z * 2.0f, 1.0f),
                   colour.w};
  MessageFrame(left, top, a * kMessageFrameWidth, a * kMessageFrameHeight, frame);
}

}  // namespace

void ScreenMessageInit(uint32_t record) {
  MessageRecord& m = RecordAt(record);
  ClearWindow(m);
  m.choice_notify = 0;
  m.choice_width = kMessageChoiceWidth;
}
REX_FUNC(ScreenMessageInit);

void MessageRecordSet(uint32_t record, uint32_t image, int32_t image_index, int32_t style, uint32_t flags,
                      uint32_t player_mask) {
  if (image == 0) {
    Log().error("MessageRecordSet: a message window without an image (entry {}) is refused", image_index);
    return;
  }
  MessageRecord& m = RecordAt(record);
  m.image = image;
  m.image_index = image_index;
  m.style = style;
  m.flags = flags;
  m.player_mask = player_mask;
  m.state = kMessageOpening;
  m.openness = 0.0f;
  m.choice = 0;
}
REX_FUNC(MessageRecordSet);

// Must come after any ScreenMessageInit or MessageRecordReset, which clear the choice image, but
// may come before or after MessageRecordSet.
void MessageRecordInit(uint32_t record, uint32_t choice_image, int32_t choice_index, uint32_t choice_notify) {
  MessageRecord& m = RecordAt(record);
  m.choice_image = choice_image;
  m.choice_index = choice_index;
  m.choice_notify = choice_notify;
  // The language is read here and not while drawing, so a later change of language takes effect at
  // the next set-up.
  m.choice_width = ChoiceWidthFor(sdk::sys::SysGetLanguage());
}
REX_FUNC(MessageRecordInit);

void MessageRecordReset(uint32_t record) { ClearWindow(RecordAt(record)); }
REX_FUNC(MessageRecordReset);

// Opening and closing count as active too, so a poller sees 0 only once the closing fade has run
// out.
int32_t MessageRecordActive(uint32_t record) { return RecordAt(record).state != kMessageIdle ? 1 : 0; }
REX_FUNC(MessageRecordActive);

void MessageWindowColour(uint32_t out, uint32_t record) {
  const Vec4 style0{kMessageDimAlpha, kMessageTint, kMessageTint, 0.5f};
  const Vec4 style1{0.0f, kMessageDimAlpha, kMessageTint, 0.5f};
  *rex::GuestPtr<Vec4>(out) = RecordAt(record).style == 1 ? style1 : style0;
}
REX_FUNC(MessageWindowColour);

void ScreenMessageDraw(uint32_t record) {
  MessageRecord& m = RecordAt(record);
  if (m.state == kMessageIdle) return;
  if (!Advance(m)) return;
  const float centre_y = *gFrameHeight * 0.5f - kMessageRaise;
  DrawBox(record, centre_y);
  // While the window grows or shrinks only the box is drawn; the image and the prompt wait for
  // full size.
  if (m.openness < 1.0f) return;
  {
    // The inner scope ends this plain screen before MessageChoiceDraw sets up its own.
    const PlainScreen plain;
    MessageImage(m.image, m.image_index, kMessageImageWidth, kMessageImageHeight, *gFrameWidth * 0.5f, centre_y,
                 kMessageTextDepth);
  }
  if ((m.flags & kMessagePrompt) != 0) MessageChoiceDraw(record);
}
REX_FUNC(ScreenMessageDraw);
