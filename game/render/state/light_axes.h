// Axis normalisation of a matrix, used by the battle's attached parts.
#pragma once

#include <cstdint>

// Normalises the x, y, z of rows 0 to 2 of m in place (null: the current
// matrix of the matrix stack). The w elements and row 3 are kept, a zero row
// stays zero, and the rows are not made orthogonal.
void MatrixNormalizeAxes(uint32_t m);
