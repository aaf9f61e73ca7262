// The pages the top menu opens, by item.
#pragma once

#include <cstdint>

// The first state of the page of top-menu item `item`; 0 for the leave item.
uint32_t BigMenuPageEntry(int32_t item);
