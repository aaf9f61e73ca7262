// The billboard box: one rectangle facing the viewer, spanned along the right
// and up axes that the kind-5 batch begin prepared, emitted as six vertices.
#pragma once

#include <cstdint>

void PrimBox(uint32_t centre, uint32_t size);
void PrimBoxEx(uint32_t centre, uint32_t size, uint32_t colour);
void PrimBatchBillboard(uint32_t work, uint32_t centre, uint32_t size, uint32_t colour, uint32_t tex_rect);
