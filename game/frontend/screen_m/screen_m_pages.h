// The task states of screen file M's four pages (their starts are declared in
// game/frontend/options_module.h, where the scene flow finds them). Each
// state's argument is the page's task record.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// Page A: the title and its three-item menu.
void ScreenMPageAStateLoad(uint32_t task);
void ScreenMPageAStateFadeIn(uint32_t task);
void ScreenMPageAStateShow(uint32_t task);
void ScreenMPageAStateMusic(uint32_t task);
void ScreenMPageAStateTitle(uint32_t task);
void ScreenMPageAStateMenuOpen(uint32_t task);
void ScreenMPageAStateMenu(uint32_t task);
// The highlighted item of page A's menu, 0 to 2; it persists between visits.
REX_DECLARE_GLOBAL(rex::be<int32_t>, gScreenMPageASel);

// Page B: the points tally.
void ScreenMPageBStateLoad(uint32_t task);
void ScreenMPageBStateFadeIn(uint32_t task);
void ScreenMPageBStateEarned(uint32_t task);
void ScreenMPageBStateTotal(uint32_t task);
void ScreenMPageBStateTally(uint32_t task);
void ScreenMPageBStateFadeOut(uint32_t task);
void ScreenMPageBStateResult(uint32_t task);
void ScreenMPageBStateWait(uint32_t task);
void ScreenMPageBStateLeave(uint32_t task);

// Page C: the position's points, the progress row and the position's streams.
void ScreenMPageCStateLoad(uint32_t task);
void ScreenMPageCStateOpen(uint32_t task);
void ScreenMPageCStateEarned(uint32_t task);
void ScreenMPageCStateTotal(uint32_t task);
void ScreenMPageCStateTally(uint32_t task);
void ScreenMPageCStateRequest(uint32_t task);
void ScreenMPageCStateLeadIn(uint32_t task);
void ScreenMPageCStatePictureIn(uint32_t task);
void ScreenMPageCStateBuildRow(uint32_t task);
void ScreenMPageCStateRowIn(uint32_t task);
void ScreenMPageCStateCurrentIn(uint32_t task);
void ScreenMPageCStateCurrentGrow(uint32_t task);
void ScreenMPageCStatePulseIn(uint32_t task);
void ScreenMPageCStateWaitInput(uint32_t task);
void ScreenMPageCStateIdle(uint32_t task);

// Page D: set-up, the opening run, and its eleven timed picture steps.
void ScreenMPageDStateLoad(uint32_t task);
void ScreenMPageDStateOpen(uint32_t task);
void ScreenMPageDStateIntro(uint32_t task);
void ScreenMPageDStateIntroHold(uint32_t task);
void ScreenMPageDStateIntroEnd(uint32_t task);
void ScreenMPageDStateIntroCover(uint32_t task);
void ScreenMPageDStateUncover(uint32_t task);
void ScreenMPageDStateStepsBegin(uint32_t task);
// The cover transition's done callback: page D's task uncovers and goes on.
void ScreenMPageDCoverDone();
void ScreenMPageDWait1(uint32_t task);
void ScreenMPageDShow0(uint32_t task);
void ScreenMPageDWait2(uint32_t task);
void ScreenMPageDShow1(uint32_t task);
void ScreenMPageDWait3(uint32_t task);
void ScreenMPageDShow2(uint32_t task);
void ScreenMPageDWait4(uint32_t task);
void ScreenMPageDShow3(uint32_t task);
void ScreenMPageDWait5(uint32_t task);
void ScreenMPageDShow4(uint32_t task);
void ScreenMPageDWait6(uint32_t task);
void ScreenMPageDStateEnd(uint32_t task);
// Creates the passive task of holder `slot` (0 to 10) from its sheet image's
// first part and frame; its address goes into the slot of gEventResourcesB.
void ScreenMHolderSpawn(int32_t slot);
