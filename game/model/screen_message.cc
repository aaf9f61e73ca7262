#include "game/model/screen_message.h"

#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

void ScreenMessageInit(uint32_t record) {
  MessageRecord& m = *rex::GuestPtr<MessageRecord>(record);
  m.image = 0;
  m.choice_image = 0;
  m.image_index = 0;
  m.choice_index = 0;
  m.style = 0;
  m.flags = 0;
  m.player_mask = 0;
  m.state = kMessageIdle;
  m.openness = 0.0f;
  m.choice_notify = 0;
  m.choice_width = kMessageChoiceWidth;
}

void MessageWindowReset(uint32_t record) {
  MessageRecord& m = *rex::GuestPtr<MessageRecord>(record);
  m.state = kMessageIdle;
  m.openness = 0.0f;
}

// Nothing happens while the window is idle, the only state that the game
// reaches until the screens that open the window and its drawing exist.
void ScreenMessageDraw(uint32_t) {}

REX_FUNC(ScreenMessageInit);
REX_FUNC(ScreenMessageDraw);
REX_FUNC(MessageWindowReset);
