// Sub-screen B's slot editing: a cursor over the shown character's seven
// slots removes a slot's skill, opens the skill chooser on the slot or the
// detail list of its skill, and goes back to browsing; the information panel
// follows the cursor. The detail list's own state waits for its closing key.
#pragma once

#include <cstdint>

// Work words of B's main task used by the editing states.
inline constexpr int32_t kScreenBAddingWord = 0;   // 1 while the chooser fills empty slots
inline constexpr int32_t kScreenBClosingWord = 2;  // the frames left of the way back to the edit

void ScreenBStateEdit(uint32_t task);
// [ScreenBStateDetail] The detail list is open.
void ScreenBStateDetail(uint32_t task);
// Character c (0 to 22) as the panel widget's (group, member): groups of 8, 4, 6 and 5.
void ScreenBCharacterGroup(int32_t character, int32_t& group, int32_t& member);
