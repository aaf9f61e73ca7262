// The menu hub's sub-screens as far as the hub loads, starts and releases
// them and the scene dispatcher resets them: B (the loadout editor), C (the
// page viewer), D (the skill catalogue) and E (the shop). B's are in
// game/frontend/hub/loadout; the others find nothing to load, start, release
// or reset yet, except that C's first-visit start marks the first visit done and hands the screen
// back to the hub on entry 0, as the page viewer does when it is left.
#pragma once

#include <cstdint>

void ScreenBLoad();
void ScreenBStart();
void ScreenBRelease();
void ScreenBReset();
// `mode` 0: chosen from the menu; 1: the first visit.
void ScreenCLoad(int32_t mode);
void ScreenCStart();
void ScreenCRelease();
void ScreenCReset();
void ScreenDLoad();
void ScreenDStart();
void ScreenDRelease();
void ScreenDReset();
void ScreenELoad();
void ScreenEStart();
void ScreenERelease();
void ScreenEReset();
