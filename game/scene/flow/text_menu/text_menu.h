// The text menu and the text prompt of game mode 6: two small screens drawn
// with the debug text grid only. The menu is one task whose state is its
// current page (a short list, a mode list, a fighter pick, a two-player pick,
// a stage pick), chosen by the menu kind; its pages write the players' choices
// into the game state, post the next scene and cover the screen. The prompt
// is one line that waits for A or B. The flow keeps the menu task in
// gSceneTaskA and the prompt task in gSceneTaskB and ends them.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"

// The rows of the mode page.
inline constexpr int32_t kTextMenuModeRows = 4;
// The kinds of menu TextMenuCreate builds.
inline constexpr int32_t kTextMenuKindModes = 2;
inline constexpr int32_t kTextMenuKindShortList = 3;
inline constexpr int32_t kTextMenuKindPick = 4;
inline constexpr int32_t kTextMenuKindHub = 6;

// The kind of menu to build (2, 3, 4 or 6).
REX_DECLARE_GLOBAL(rex::be<int32_t>, gTextMenuKind);
// 0: a fresh choice; otherwise the menu resumes from the game state's choices.
REX_DECLARE_GLOBAL(rex::be<int32_t>, gTextMenuArg);
// The pick counter of the two-step fighter pick: 0 before the first pick, 1 before the second.
REX_DECLARE_GLOBAL(rex::be<int32_t>, gTextMenuStep);

// A menu task: its task record, whose work area holds the page's words.
struct TextMenuTask {
  uint8_t record_head[52];         // the task record up to the second word of its work area
  rex::be<int32_t> cursor;         // +52 selected row or value
  rex::be<int32_t> count;          // +56 rows or values (at least 1)
  rex::be<int32_t> highlight;      // +60 1 once the page's choice is made
  rex::be<int32_t> pair_value[2];  // +64 values of players 0 and 1 (pair page)
  rex::be<int32_t> confirmed[2];   // +72 confirmed flags of players 0 and 1 (pair page)
};
REX_CHECK_OFFSET(TextMenuTask, cursor, 52);
REX_CHECK_OFFSET(TextMenuTask, count, 56);
REX_CHECK_OFFSET(TextMenuTask, highlight, 60);
REX_CHECK_OFFSET(TextMenuTask, pair_value, 64);
REX_CHECK_OFFSET(TextMenuTask, confirmed, 72);
REX_CHECK_SIZE(TextMenuTask, 80);

inline TextMenuTask& TextMenuAt(uint32_t task) { return *rex::GuestPtr<TextMenuTask>(task); }

// Builds the menu task of gTextMenuKind (none for another kind) into
// gSceneTaskA, then signals the flow, uncovers the screen and silences the
// sound (every bank, bank 15 at once, the streams).
void TextMenuCreate();
// Builds the prompt task into gSceneTaskB, then the same as TextMenuCreate.
void TextPromptCreate();

// The pages (task updates); each draws, then reads its player's pad.
void TextMenuListPage(uint32_t task);
void TextMenuModePage(uint32_t task);
void TextMenuFighterPage(uint32_t task);
void TextMenuPairPage(uint32_t task);
void TextMenuStagePage(uint32_t task);
void TextPromptPage(uint32_t task);

// The drawings; all but the pair page's also serve as the frozen state of a
// page that has made its final choice.
void TextMenuListDraw(uint32_t task);
void TextMenuModeDraw(uint32_t task);
void TextMenuFighterDraw(uint32_t task);
void TextMenuPairDraw(uint32_t task);
void TextMenuStageDraw(uint32_t task);
