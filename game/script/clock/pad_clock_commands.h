// Script commands that read the controller pads, read the context's event
// clock, restart the thread's time cursor, and two that do nothing.
//
// Pad input words: word k of a pad record is the 16-bit word at record
// +12 + 2k (0 held, 1 pressed, 2 released, 3 repeat, and so on through the
// record). The player selector: 0 or 1 reads the pad of that player, 256 the
// pad of the player the scene flow keeps in its screen parameter, any other
// value ORs the word of the pads of players 0 to 3.
#pragma once

#include <cstdint>

// Word 1 player selector, word 0 input word k: v0 = the word (zero-extended).
// Result 1. A k whose word lies outside the pad record reads 0 (logged).
uint32_t EventCmdPadRead(uint32_t work, uint32_t thread);
// Words as EventCmdPadRead: holds the thread until the word is non-zero; the
// hook's first answer, asked at once.
uint32_t EventCmdPadWait(uint32_t work, uint32_t thread);
// 3 while the context is paused (v0 untouched) or the word is 0; else the
// hook removes itself and answers 1 with the word in v0.
uint32_t EventHookPadWait(uint32_t work, uint32_t thread);
// v0 = the context's event clock plus the image's clock bias, cut toward zero. Result 1.
uint32_t EventCmdClockGet(uint32_t work, uint32_t thread);
// Clears the time cursor and its set flag: the next timed command starts the
// cursor again from the event clock. Result 1.
uint32_t EventCmdTimeCursorReset(uint32_t work, uint32_t thread);
uint32_t EventCmdNop(uint32_t work, uint32_t thread);
uint32_t EventCmdNopB(uint32_t work, uint32_t thread);
