// The menu task's states from the loading of its files to the start of the
// selection, and the entry states through which the companion screens hand
// control back.
#pragma once

#include <cstdint>

// Waits for the menu's two files, takes them over and silences the sound.
void FrontMenuWaitFiles(uint32_t task);
// Builds the element group and the grid, then starts the companion screen.
void FrontMenuBuild(uint32_t task);
// While the companion screen runs: an item unlocked meanwhile gets its cell image at once.
void FrontMenuUnlockWatch(uint32_t task);
// Hand-back entries: the selection starts once the effect module is ready,
// after a 14-frame fade of the companion screen's element 3 for the second.
void FrontMenuResume(uint32_t task);
void FrontMenuResumeWithFade(uint32_t task);
void FrontMenuResumeFade(uint32_t task);
// The selection's set-up for each variant and arrangement, then FrontMenuRun.
void FrontMenuSelectSetup(uint32_t task);

// The selection's upkeep: unlocks, the record byte maximum and each side's status.
void FrontMenuRun(uint32_t task);

// Cell task states.
void FrontMenuCellRest(uint32_t task);
void FrontMenuCellHighlight(uint32_t task);
void FrontMenuCellRelease(uint32_t task);
void FrontMenuCellShrinkStart(uint32_t task);
void FrontMenuCellShrink(uint32_t task);
// The cursor's slide, back to returnState once over.
void FrontMenuCursorSlide(uint32_t task);

// Side task input states and the hand-over between the sides.
void FrontMenuEnterTwoPad(uint32_t task);
void FrontMenuEnterOnePad(uint32_t task);
void FrontMenuInputTwoPad(uint32_t task);
void FrontMenuInputOnePad(uint32_t task);
void FrontMenuInputOnePadSecond(uint32_t task);
void FrontMenuSideChosenTwoPad(uint32_t task);
void FrontMenuWaitOtherSide(uint32_t task);
void FrontMenuFirstSideChosen(uint32_t task);
void FrontMenuSecondSideBack(uint32_t task);
void FrontMenuSecondSideChosen(uint32_t task);

// Confirmation: the item, its form, variant and set.
void FrontMenuConfirm(uint32_t task, uint16_t pressed);
void FrontMenuConfirmItem(uint32_t task, uint16_t pressed);
void FrontMenuRandomStart(uint32_t task);
void FrontMenuRandomPick(uint32_t task);
void FrontMenuFormChoiceOpen(uint32_t task);
void FrontMenuFormChoice(uint32_t task);
void FrontMenuSetChoice(uint32_t task);

// The outro (variants 2 and 4), the variant-3 hand-over and the returns to the companion screens.
void FrontMenuReturnToScreenL();
// [FrontMenuReenterScreenI] sends screen I back to its selection (ScreenIStateReenter).
void FrontMenuReturnToScreenI();
void FrontMenuBothChosen(uint32_t task);
void FrontMenuOutroStart(uint32_t task);
void FrontMenuOutroShrink(uint32_t task);
void FrontMenuOutroEnd(uint32_t task);
void FrontMenuAwaitResourceSet(uint32_t task);
void FrontMenuFinalFade(uint32_t task);
void FrontMenuFinishSingle(uint32_t task);
void FrontMenuHandOverSceneC(uint32_t task);
