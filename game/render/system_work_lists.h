// The registry lists of the system work block: four vectors of distinct data
// block addresses (A to D), each grown on the system heap by half its capacity
// (or to the needed size when that is larger), and the removal of a render
// resource from a platform component's vector of shared references.
#pragma once

#include <cstdint>

void SystemWorkListAddA(uint32_t work, uint32_t value);
void SystemWorkListAddB(uint32_t work, uint32_t value);
void SystemWorkListAddC(uint32_t work, uint32_t value);
void SystemWorkListAddD(uint32_t work, uint32_t value);
void SystemWorkListRemoveB(uint32_t work, uint32_t value);

// In the owner's vector of shared references at +0, finds the first whose
// object is `object`, appends a copy of it to the owner's vector at +32 (kept
// for a later release) and erases it. Nothing happens when none matches.
void SharedListRemove(uint32_t owner, uint32_t ignored, uint32_t object);

namespace qvr1::render {

// Appends a value to a list without looking for it first; false (with a
// logged error) when the list cannot grow, which leaves it as it was.
bool WorkListAppend(uint32_t list, uint32_t value);
// Appends a value that the list does not hold yet.
void WorkListAddUnique(uint32_t list, uint32_t value);

}  // namespace qvr1::render
