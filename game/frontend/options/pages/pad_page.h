// The controller settings page: two sides that run at once, side A on player
// 0's pad and side B on the pads of players 1 to 3, each with a control type
// and its button assignments, a vibration item with a 20-frame test, a
// controller picture and an instance of the controller model. Start on any
// pad leaves the page, which then applies the edited configurations.
#pragma once

#include <cstdint>

// The page's states on the module's main task.
void PadPageStart(uint32_t task);
void PadPageFadeIn(uint32_t task);
void PadPageRun(uint32_t task);
void PadPageFadeOut(uint32_t task);

// The controller model and picture of a side (0 = A, 1 = B).
void PadModelShowA();
void PadModelShowB();
void PadModelSetMotion(int32_t side, int32_t motion);
void PadModelRest(int32_t side);
void PadModelTask(uint32_t task);
void PadModelDraw(uint32_t task, uint32_t unused);

// The sides.
void PadSideStartA();
void PadSideStartB();
void PadSideIdleA(uint32_t task);
void PadSideIdleB(uint32_t task);
void PadSideFadeInA(uint32_t task);
void PadSideFadeInB(uint32_t task);
void PadSideRunA(uint32_t task);
void PadSideRunB(uint32_t task);
void PadSidePanelClearA();
void PadSidePanelClearB();

// The control type item and the assignments.
void PadTypeItemA(int32_t current);
void PadTypeItemB(int32_t current);
int32_t PadAssignEditBegin(int32_t side, uint32_t held);
void PadAssignEdit(uint32_t task);
void PadAssignNext(int32_t side, int32_t row);
void PadAssignPrev(int32_t side, int32_t row);
void PadAssignShowList(int32_t side, int32_t type);
void PadAssignResetA();
void PadAssignResetB();
void PadResetAnswerA(uint32_t answer);
void PadResetAnswerB(uint32_t answer);
// Writes the active configuration's assignment bytes of the side by its control type.
void PadAssignApply(int32_t side);
// The icon texture of an assignment value.
int32_t PadAssignIcon(int32_t value);

// The vibration item and its test.
void PadVibItemA(int32_t current);
void PadVibItemB(int32_t current);
void PadVibTestStart(int32_t player);
void PadVibTestTask(uint32_t task);
// Ends the vibration tests of players 2 and 3 (the module's release).
void BigMenuPadTestsEnd();
