// The display page's layout view: while one face button is held, the
// directions move its position pair (the screen offset, applied at once, or
// one of the three layout positions) inside its bounds; a preview of the
// layout is drawn every frame. Back asks whether to zero all four pairs.
#pragma once

#include <cstdint>

void BigMenuLayoutStart(uint32_t task);
void BigMenuLayoutFadeIn(uint32_t task);
void BigMenuLayoutUpdate(uint32_t task);
void BigMenuLayoutPressA(uint32_t task);
void BigMenuLayoutPressB(uint32_t task);
void BigMenuLayoutPressC(uint32_t task);
void BigMenuLayoutPressD(uint32_t task);
void BigMenuLayoutMoveA(uint32_t task);
void BigMenuLayoutMoveB(uint32_t task);
void BigMenuLayoutMoveC(uint32_t task);
void BigMenuLayoutMoveD(uint32_t task);
void BigMenuLayoutReleaseA(uint32_t task);
void BigMenuLayoutReleaseB(uint32_t task);
void BigMenuLayoutReleaseC(uint32_t task);
void BigMenuLayoutReleaseD(uint32_t task);
void BigMenuLayoutFadeOut(uint32_t task);
// The reset question's answer: 1 zeroes the four pairs.
void BigMenuLayoutReset(uint32_t answer);
// Keeps the preview drawn while the question window is open.
void BigMenuLayoutQuestionHook(uint32_t task);
