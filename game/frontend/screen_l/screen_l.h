// Screen L, the front-end menu's side-choice screen. The menu loads it in
// variant 2 (files 923 and 922: the players choose how the two sides of the
// coming match are controlled, or, with scene argument 1, the stored choice
// is shown at once) and in variant 4 (files 549 and 548: a still opening),
// starts its main task once it has built its own group, and releases it. The
// screen hands control back by idling its task and giving the menu task a
// resume state; the menu sends it back to the choice through
// ScreenLStateReenter.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

// The main task's work area from +48 on, as the counting states and the closing use it. The
// choice states read the same bytes as ScreenLChoiceWork: the counter's second byte is the
// selection and its fourth the option count, and the label flight overlaps the cursor's slide.
struct ScreenLWork {
  rex::be<int32_t> counter;      // +48 frames of the counting states
  rex::be<float> first_x[2];     // +52 the first label's start and end x
  rex::be<float> second_x[2];    // +60 the second label's start and end x
  rex::be<float> label_y;        // +68 the height both labels share during the flight
  rex::be<float> first_end_y;    // +72
  rex::be<float> fall;           // +76 subtracted from the vertical step each frame
  rex::be<float> vertical_step;  // +80 subtracted from the height each frame
};
REX_CHECK_OFFSET(ScreenLWork, first_x, 4);
REX_CHECK_OFFSET(ScreenLWork, vertical_step, 32);
REX_CHECK_SIZE(ScreenLWork, 36);

// The same work area in the choice states: the slide record lies where the menu's
// FrontMenuCursorSlide [FrontMenuSlideElement] reads it.
struct ScreenLChoiceWork {
  uint8_t counter_high;            // +48
  uint8_t selection;               // +49 0 to 3
  uint8_t counter_low;             // +50
  uint8_t option_count;            // +51 4
  uint8_t unused_4[4];             // +52
  rex::be<int32_t> slide_element;  // +56 the cursor, 12
  rex::be<uint32_t> return_state;  // +60 ScreenLStateSelect
  uint8_t unused_16[4];            // +64
  rex::be<float> slide_step;       // +68
  rex::be<float> slide_t;          // +72
  rex::be<float> slide_from[3];    // +76 the old option's place
  rex::be<float> slide_to[3];      // +88 the new option's place
};
REX_CHECK_OFFSET(ScreenLChoiceWork, selection, 1);
REX_CHECK_OFFSET(ScreenLChoiceWork, option_count, 3);
REX_CHECK_OFFSET(ScreenLChoiceWork, slide_element, 8);
REX_CHECK_OFFSET(ScreenLChoiceWork, slide_step, 20);
REX_CHECK_OFFSET(ScreenLChoiceWork, slide_from, 28);
REX_CHECK_OFFSET(ScreenLChoiceWork, slide_to, 40);
REX_CHECK_SIZE(ScreenLChoiceWork, 52);

ScreenLWork& ScreenLWorkOf(uint32_t task);
ScreenLChoiceWork& ScreenLChoiceWorkOf(uint32_t task);

// The loaders close what an earlier load left open, then ask for the variant's two files (a
// refused request stays 0, logged); variant 2's also puts the menu into its side-choice phase.
void ScreenLLoadMode2();  // [ScreenLLoadA]
void ScreenLLoadMode4();  // [ScreenLLoadB]
// Ends the group, the main task while it still runs, the data and any open request; every slot
// is cleared, so a second release finds nothing.
void ScreenLRelease();
// Create the main task in its first state.
void ScreenLStartMode2();  // [ScreenLStartA]
void ScreenLStartMode4();  // [ScreenLStartB]
// The main task's exit: its slot forgets it, however the task ends.
void ScreenLTaskExit(uint32_t task);

// The opening: the two files, the uncover with the music, the group's set-up, variant 4's wait.
void ScreenLStateWaitFilesMode2(uint32_t task);
void ScreenLStateWaitFilesMode4(uint32_t task);
void ScreenLStateUncoverMode2(uint32_t task);
void ScreenLStateUncoverMode4(uint32_t task);
void ScreenLStateSetUpMode2(uint32_t task);
void ScreenLStateSetUpMode4(uint32_t task);
void ScreenLStateHandBackMode4(uint32_t task);

// The intro and the re-entry up to the choice.
void ScreenLStateIntro(uint32_t task);
void ScreenLStateTitleDone(uint32_t task);
void ScreenLStateShowOptions(uint32_t task);
void ScreenLStateShowCursor(uint32_t task);
void ScreenLStateReenter(uint32_t task);  // [ScreenLResume]
void ScreenLStateReenterFade(uint32_t task);
// The choice's input, and the closing that hands the menu the labels of the choice.
void ScreenLStateSelect(uint32_t task);
void ScreenLStateDecided(uint32_t task);
void ScreenLStateHandBack(uint32_t task);

// The stored side choice (game state +0x18) as an option 0 to 3; a value outside them is logged
// and read as option 0.
int32_t ScreenLStoredChoice();
// Whether option `option` can be played with the connected controllers (bit p of `connected`
// for player p).
bool ScreenLOptionPossible(int32_t option, uint32_t connected);
