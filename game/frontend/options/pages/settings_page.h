// The skeleton the rules and sound pages share: their element looks (title,
// row plates, value displays, arrows, the slide of a stepped value), the
// stepped-value row, and the fade in and out of the page panel around the
// page's own update state.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "game/services/input/pads.h"

// The looks of a row and of its value display.
enum class SettingsLook { kNormal, kHighlight, kLeave, kChosen, kDim };
// The looks of an arrow.
enum class SettingsArrow { kShown, kStepped, kOnBound, kHidden };

inline constexpr int32_t kSettingsPageRowsMax = 5;
inline constexpr int32_t kSettingsFadeFrames = 20;

// What differs between the two pages.
struct SettingsPage {
  int32_t item;  // the page's top-menu item
  int32_t rows;  // the last is the exit row
  int32_t title_box;
  int32_t title_text;
  int32_t panel_image;
  int32_t plate_normal_mode;  // the plate's normal look: mode 3 (rules) or 2 (sound)
  int32_t value_normal_mode;  // the value display's normal look: mode 3, frame 128 (rules) or mode 0 (sound)
  std::array<int32_t, kSettingsPageRowsMax> plate_box;
  std::array<int32_t, kSettingsPageRowsMax> plate_label;
  std::array<int32_t, kSettingsPageRowsMax> row_animation;  // animated sprite 0's picture per cursor row
};

// A row with a discrete value: its stored value, the values in step order,
// where its elements go and the text of each value.
struct SettingsStepRow {
  int32_t row;
  int32_t value_box;
  int32_t left_anchor;
  int32_t right_anchor;
  int32_t (*index)();              // the stored value's position among the values
  void (*store)(int32_t index);    // stores the value at a position
  int32_t (*text)(int32_t index);  // the value's text
  int32_t count;
};

// Element indices of row r.
inline constexpr int32_t SettingsPlate(int32_t row) { return 2 * row + 5; }
inline constexpr int32_t SettingsValue(int32_t row) { return 2 * row + 27; }

void SettingsTitle(const SettingsPage& page, bool leaving);
void SettingsPlateLook(const SettingsPage& page, int32_t row, SettingsLook look);
// Places the value display of row `row` with `text`, removing the outgoing one.
void SettingsValueLook(const SettingsPage& page, int32_t row, int32_t box, int32_t text, SettingsLook look);
void SettingsArrowLook(bool right, int32_t row, int32_t anchor, SettingsArrow look);
// Shows (or hides) the arrows of a row whose value is not at the bound on that side.
void SettingsArrowsShow(const SettingsStepRow& row, bool shown);
// The slide of a stepped value: the outgoing (`incoming` false) or current
// display of `row` with `text`, for an increase (`up`) or a decrease.
void SettingsSlide(int32_t row, int32_t box, int32_t text, bool incoming, bool up);
// The stepped-value row's handler: nothing unless selected; Right and Left
// step inside the values, with the slide, arrows, sound 2 and the unsaved flag.
void SettingsStepRowRun(const SettingsStepRow& row, int32_t selected);

// Player 0's navigation word and pressed buttons.
uint16_t SettingsNavigation();
uint16_t SettingsPressed();

// The skeleton's states, for the page's own registered states to run: the
// panel's set-up at the page start, the fade-in (then `update`), the leaving
// (title, plates, sound 5, animated sprite 0 ended, then `fade_out`) and the
// fade-out (then back to the top menu on the page's item).
void SettingsPageStart(uint32_t task, const SettingsPage& page, uint32_t fade_in);
void SettingsPageFadeIn(uint32_t task, uint32_t update);
void SettingsPageLeave(uint32_t task, const SettingsPage& page, uint32_t fade_out);
void SettingsPageFadeOut(uint32_t task, const SettingsPage& page);
// Moves the cursor for Down (after the last row comes the first) or Up; false
// when the navigation word has neither.
bool SettingsCursorMove(const SettingsPage& page, uint16_t navigation);
