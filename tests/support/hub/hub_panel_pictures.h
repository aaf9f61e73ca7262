// The panel widget as the test game data shows it over the hub's set 0 (file
// 910, its data file 911), on the 960 x 448 layout: on the left the page's
// plate between its two arrows and the column of the page's lines under their
// heading, one bar a line with the chosen one lit; on the right the plate
// over the grid of skill icons naming the chosen line, with the cursor and
// the skill card's hint; on the cell page, seven cells in the grid's place, a
// skill's cell lit and an empty one dark, under a gold cursor of their size.
// Both sides' sprites stand alike. The captions of the pages and lines are
// textures of set 0's data (a page's caption names the page on its plate and
// heads and names its lines, or on the pages without lines, the cells and the
// row page, draws the plate over the grid with the grid's name; a line's
// caption is that plate with the line's name), the grid's place words of the
// game image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/art/screen_art.h"
#include "tests/support/files/stored_sheet_file.h"
#include "tests/support/files/texture_package_file.h"
#include "tests/support/image_tables/script_image_tables.h"

namespace qvr1::testing {

// The captions' textures of set 0's data: the six pages' from 33, the
// unknown line's at 62 and the categories' lines' from 96 (the fighters'
// pictures stand between, from 39, and the stock badges, from 63).
inline constexpr int32_t kHubPanelFirstCaption = 33;
inline constexpr int32_t kHubPanelCaptionEnd = 119;  // after page 3's last line

// Puts the captions and the stock badges ("x 0" to "x 32") into the package's textures (which hold at least
// kHubPanelCaptionEnd).
void PutHubPanelCaptions(std::vector<PackageTexture>& textures);
// The panel's own pictures.
std::vector<PackageTexture> HubPanelPictures();
// Places the panel's sprites of the sheet; its pictures are the package's textures from `first_texture`.
void PlaceHubPanelSprites(std::vector<SheetImagePlan>& images, int32_t first_texture);
// A line of the skill card's hint as the test game data draws it, white on a clear ground 360 by 20; the hint stands
// under the grid, centred at (680, 372), while the grid has the cursor.
Canvas HubPanelHintLine(const std::string& text);
// The grid's place words: column 0's x, the rows' y and the columns' step.
std::vector<ImageWord> HubPanelImageWords();

}  // namespace qvr1::testing
