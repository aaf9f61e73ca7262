// The menu hub's sub-screens as far as the hub loads, starts and releases
// them and the scene dispatcher resets them: B (the loadout editor), C (the
// page viewer, game/frontend/hub/pages), D (the skill catalogue,
// game/frontend/hub/catalogue) and E (the shop, game/frontend/hub/shop).
// B's are in game/frontend/hub/loadout.
#pragma once

#include <cstdint>

void ScreenBLoad();
void ScreenBStart();
void ScreenBRelease();
void ScreenBReset();
// Closes and releases what an earlier visit left and requests C's first six
// files; `mode` 0: chosen from the menu; 1: the first visit.
void ScreenCLoad(int32_t mode);
// Creates C's main task in its set-up state.
void ScreenCStart();
// Ends every task of C and releases its files.
void ScreenCRelease();
// Forgets C's tasks, requests and handles without releasing them.
void ScreenCReset();
// Gives back what an earlier visit left and requests D's base files.
void ScreenDLoad();
// Creates D's screen task in its set-up state.
void ScreenDStart();
// Ends every task of D and gives back its files and pool block.
void ScreenDRelease();
// Forgets D's pool block, tasks, requests and handles without giving them back.
void ScreenDReset();
// Gives back what an earlier visit left, draws the five rows' skills and
// requests E's files (no card picture for a special row without a skill).
void ScreenELoad();
// Creates E's task in its set-up state.
void ScreenEStart();
// Ends every task of E and gives back its files, models, track states and pool block.
void ScreenERelease();
// Forgets E's tasks, requests, handles, models, track states and pool block without giving them back.
void ScreenEReset();
