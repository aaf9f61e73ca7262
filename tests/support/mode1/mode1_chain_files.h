// What the test game data holds for game mode 1's chain. The top menu's first
// item starts the mode's opening event scene, whose follow-up event scene
// gives the player points and unlocks a fighter, as a story chapter does, and
// queues the chain's next scenes: the flow's own screen (which makes the mode
// word 7), screen P with a skill and a preset battle; the battle won, the
// flow's screen saves again and asks, the mode's event queued next, whether to
// play on into the next chapter (the opening again, then the second follow-up
// below) or to go back to the top menu; the battle lost and given up, screen G shows and returns
// to the top menu. With mode word 7 the top
// menu's first item opens the mode again, now followed by screen A's show,
// which turns the fighter variants on: from then on the first item leads to
// screen H. The data: the event scenes' banks, the image words that lead the
// top menu to them, and the files of the screens: stored sprite sheets, texture
// sets (screen P's own sheet and screen H's, with pictures drawn by code,
// screen_p_pictures.h and screen_h_pictures.h) and the screens' music. Screen
// A's show and screen G's pictures have writers of their own (screen_a_show.h,
// screen_g_pictures.h). Screen P's skill
// card, model and skill picture, the save dialog's texture sets and screen A's
// closing files are files other screens read too (shared_screen_files.h).
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/image_tables/script_image_tables.h"

namespace qvr1::testing {

// The opening event scene of the mode (the bank the top menu's first item loads).
inline constexpr int32_t kMode1OpeningBankFile = 521;
// The event scene that follows it: the scene argument of mode word 0, and of mode word 7. The second is also the
// event of story entry 7, the mode word the first chapter leaves (bank 100 + the entry, as screen H numbers its
// events): the flow's screen plays on into it straight, where its language flag is not 1 and the mode's event
// queued after it becomes this event.
inline constexpr int32_t kMode1FollowBankFile = 523;
inline constexpr int32_t kMode1SecondFollowBankFile = 107;
// The scenes the follow-up event queues, in order, and their arguments.
inline constexpr int16_t kMode1FlowScreenArgument = 7;  // the mode word it leaves
inline constexpr int16_t kMode1Skill = 0;               // the skill screen P presents
// The battle: the first row of the mode's second preset table (arguments -3
// and below), a battle of the mode's own kind, whose loss given up in the
// after-battle menu leads to screen G.
inline constexpr int16_t kMode1Battle = -3;
// What the follow-up gives: the flow's screen keeps it (it commits the progress data).
inline constexpr int16_t kMode1AwardPoints = 5000;
inline constexpr int16_t kMode1AwardFighter = 21;  // the unlock the shop's flagged prize asks for

// Screen P's music: the stream the screen plays.
inline constexpr int32_t kScreenPMusic = 1186;

std::vector<ImageWord> Mode1ChainImageWords();

// Puts the chain's files at their entries (the vector grows as needed).
void PutMode1ChainFiles(std::vector<std::vector<uint8_t>>& entries);
// Puts the chain's streams at their entries of the stream archive (the vector grows as needed).
void PutMode1ChainStreams(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
