// The on-screen message window record kept in the system work block: its
// start state and its per-frame step. An idle window (state -1) draws nothing;
// the opening, open and closing states are drawn by the message window's
// drawing code.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/core/tasks/texture_set.h"
#include "game/render/work/system_work.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"

inline constexpr int32_t kMessageIdle = -1;
inline constexpr int32_t kMessageChoiceWidth = 40;

struct MessageRecord {
  rex::gptr<TextureSetHeader> image;         // texture set of the message image, 0 = none
  rex::gptr<TextureSetHeader> choice_image;  // texture set of the choice labels, 0 = none
  rex::be<int32_t> image_index;
  rex::be<int32_t> choice_index;
  rex::be<int32_t> style;
  rex::be<uint32_t> flags;
  rex::be<uint32_t> player_mask;
  rex::be<int32_t> state;  // -1 idle, 0 opening, 1 open, 2 closing
  rex::be<float> openness;
  rex::be<int32_t> choice;
  rex::be<uint32_t> choice_notify;  // guest routine, 0 = none
  rex::be<int32_t> choice_width;
};
REX_CHECK_SIZE(MessageRecord, 48);
REX_CHECK_OFFSET(MessageRecord, state, 28);
REX_CHECK_OFFSET(MessageRecord, choice, 36);
static_assert(sizeof(MessageRecord) == sizeof(SystemWork::message_window), "the window fills its storage exactly");

// The message window of the system work block at `work`.
inline MessageRecord& SystemWorkMessageWindow(uint32_t work) {
  return *rex::GuestPtr<MessageRecord>(rex::GuestAddressOf(SystemWorkAt(work).message_window));
}

// Start state: idle, closed, no images, choice labels 40 pixels wide; `choice` is not written.
void ScreenMessageInit(uint32_t record);
// Makes the window idle (state -1) and closed (openness 0).
void MessageWindowReset(uint32_t record);
// The per-frame step of the window.
void ScreenMessageDraw(uint32_t record);
