// The registry lists of the system work block: four vectors of distinct data
// block addresses (A to D), each grown on the system heap by half its capacity
// (or to the needed size when that is larger).
#pragma once

#include <cstdint>

void SystemWorkListAddA(uint32_t work, uint32_t value);
void SystemWorkListAddB(uint32_t work, uint32_t value);
void SystemWorkListAddC(uint32_t work, uint32_t value);
void SystemWorkListAddD(uint32_t work, uint32_t value);
void SystemWorkListRemoveB(uint32_t work, uint32_t value);

namespace qvr1::render {

// Appends a value to a list without looking for it first; false (with a
// logged error) when the list cannot grow, which leaves it as it was.
bool WorkListAppend(uint32_t list, uint32_t value);
// Appends a value that the list does not hold yet.
void WorkListAddUnique(uint32_t list, uint32_t value);

}  // namespace qvr1::render
