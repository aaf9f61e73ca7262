// The two tasks beside every battle menu: the backdrop that darkens the
// screen behind the window (fading in, out, and deeper after 9,000 idle
// frames), and the watch on the owner's controller that freezes the menu
// under a notice while it is missing.
#pragma once

#include <cstdint>

// The pad-watch task's work words: the player whose controller is missing and the notice's fade level.
inline constexpr uint32_t kMenuNoticePlayer = 48;
inline constexpr uint32_t kMenuNoticeLevel = 52;

void BattleMenuDimTask(uint32_t task);
void BattleMenuPadWatch(uint32_t task);
void BattleMenuPadNoticeShow(uint32_t task);
void BattleMenuPadNoticeHide(uint32_t task);
