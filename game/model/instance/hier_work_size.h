// The size of a model instance's work buffer for a hierarchy.
#pragma once

#include <cstdint>

// 9392 + 64 x nodes x (1 + a + b) bytes, a = 2 with flag 0x1 else 1, b = 4
// with flag 0x2 else 2, plus 128 x nodes with flag 0x4; the node count is the
// 32-bit word at +16 of the hierarchy. A count whose size does not fit a
// 32-bit size is refused with 0 (logged).
int32_t HierWorkSize(uint32_t hierarchy, uint32_t flags);
