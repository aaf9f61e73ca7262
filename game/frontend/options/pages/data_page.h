// The data page: save (row 0), load (row 1) and exit (row 2). Saving makes a
// save record and opens the system save dialog; loading opens the load
// dialog, whose success puts the loaded settings into effect.
#pragma once

#include <cstdint>

void BigMenuDataPageStart(uint32_t task);
void BigMenuDataPageUpdate(uint32_t task);
void BigMenuDataPageSaveWait(uint32_t task);
void BigMenuDataPageLoadWait(uint32_t task);
void BigMenuDataPageLeave(uint32_t task);
