// The on-screen message window: one modal box in the middle of the screen
// that shows a pre-rendered message image, may dim the picture behind it and
// offer a two-way choice, and closes when a player presses the confirm button.
// Its record lives in the system work block; screens open it and poll it, and
// the frame loop advances and draws it once per frame (ScreenMessageDraw).
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/core/tasks/texture_set.h"
#include "game/render/work/system_work.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"

inline constexpr int32_t kMessageIdle = -1;
inline constexpr int32_t kMessageOpening = 0;
inline constexpr int32_t kMessageOpen = 1;
inline constexpr int32_t kMessageClosing = 2;
inline constexpr int32_t kMessageChoiceWidth = 40;

// Bits of MessageRecord::flags.
inline constexpr uint32_t kMessageDim = 0x1;
inline constexpr uint32_t kMessageCloses = 0x6;  // either bit: the confirm button closes the window
inline constexpr uint32_t kMessagePrompt = 0x4;  // the two-way choice

// The pad bits the window reacts to (the game's pad layout).
inline constexpr uint16_t kMessageConfirmButton = 0x4000;
inline constexpr uint16_t kMessageChoiceUp = 0x10;
inline constexpr uint16_t kMessageChoiceDown = 0x40;

struct MessageRecord {
  rex::gptr<TextureSetHeader> image;         // texture set of the message image, 0 = none
  rex::gptr<TextureSetHeader> choice_image;  // texture set of the choice labels, 0 = none
  rex::be<int32_t> image_index;              // entry of the image, also its texture index
  rex::be<int32_t> choice_index;
  rex::be<int32_t> style;  // box colour: 0 or 1
  rex::be<uint32_t> flags;
  rex::be<uint32_t> player_mask;    // bit i: read player i's pad; 0: every player's
  rex::be<int32_t> state;           // -1 idle, 0 opening, 1 open, 2 closing; 3 and above: kept
  rex::be<float> openness;          // 0.0 closed to 1.0 open
  rex::be<int32_t> choice;          // the prompt's item, 0 or 1
  rex::be<uint32_t> choice_notify;  // guest routine called with the record when the choice moves, 0 = none
  rex::be<int32_t> choice_width;    // width of the choice-label image
};
REX_CHECK_OFFSET(MessageRecord, image_index, 8);
REX_CHECK_OFFSET(MessageRecord, style, 16);
REX_CHECK_OFFSET(MessageRecord, player_mask, 24);
REX_CHECK_OFFSET(MessageRecord, state, 28);
REX_CHECK_OFFSET(MessageRecord, openness, 32);
REX_CHECK_OFFSET(MessageRecord, choice, 36);
REX_CHECK_OFFSET(MessageRecord, choice_notify, 40);
REX_CHECK_OFFSET(MessageRecord, choice_width, 44);
REX_CHECK_SIZE(MessageRecord, 48);
static_assert(sizeof(MessageRecord) == sizeof(SystemWork::message_window), "the window fills its storage exactly");

// The message window of the system work block at `work`.
inline MessageRecord& SystemWorkMessageWindow(uint32_t work) {
  return *rex::GuestPtr<MessageRecord>(rex::GuestAddressOf(SystemWorkAt(work).message_window));
}

// Start state: idle, closed, no images, choice labels 40 pixels wide; `choice` is not written.
void ScreenMessageInit(uint32_t record);
// Opens the window on entry `image_index` of the texture set `image`: opening
// from openness 0 with choice 0; a prompt set up before stays. A window
// without an image is refused (logged) and the record is left as it was.
void MessageRecordSet(uint32_t record, uint32_t image, int32_t image_index, int32_t style, uint32_t flags,
                      uint32_t player_mask);
// Sets up the choice prompt; its labels are as wide as the console language needs.
void MessageRecordInit(uint32_t record, uint32_t choice_image, int32_t choice_index, uint32_t choice_notify);
// Hides the window at once: the start state, keeping choice, choice_notify and choice_width.
void MessageRecordReset(uint32_t record);
// 1 while the window is not idle.
int32_t MessageRecordActive(uint32_t record);
// The per-frame step: opening, closing on the confirm button, the drawing
// and, while fully open with a prompt, the choice.
void ScreenMessageDraw(uint32_t record);
// The four floats of the box colour of the record's style (style 0's for other styles).
void MessageWindowColour(uint32_t out, uint32_t record);
// The prompt's input and drawing; reached from ScreenMessageDraw only.
void MessageChoiceDraw(uint32_t record);
