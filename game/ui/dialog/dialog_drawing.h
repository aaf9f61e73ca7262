// The dialog's drawings, made at once through the primitive batches: the
// window (backdrop, body, outline) at its openness, the message image, and
// the two prompt drawings with their cursor bars. Images come from the two
// sheets: ids below 100 from sheet A, ids from 100 from sheet B, whose images
// the dialog draws at 424 x 70 (the two prompt lines at 400 x 66) without
// changing the sheet.
#pragma once

#include <cstdint>

void DialogDrawWindow();
// The image of gDialog.message; nothing for an id that names no image.
void DialogDrawMessage();
// The one-image choice (image 38 of sheet A) with the bar on row `cursor`.
void DialogDrawChoice(int32_t cursor);
// The two-line choice (images 9 and 10 of sheet B) with the bar on row `cursor`.
void DialogDrawChoiceLines(int32_t cursor);
