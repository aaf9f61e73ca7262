/*
 * Draws the images of screen J's pages on canvases and stores them as two image data blocks. Each
 * canvas takes its size from the tables in screen_j_files.h, becomes a DDS file paired with that
 * size, and goes into a block through ScreenJImageBlock. An image's place in the returned vector
 * is its index in the block.
 */
#include "tests/support/screens/screen_j_pictures.h"

#include "tests/support/art/screen_art.h"
#include "tests/support/files/archive_entry.h"
#include "tests/support/screens/screen_j_files.h"

namespace qvr1::testing {
namespace {

constexpr Rgba kStartPale{200, 200, 230, 255};
constexpr Rgba kStartVioletTop{70, 50, 150, 255}, kStartVioletBottom{20, 14, 60, 255};

Canvas StartCard(ScreenJImageSize size) {
  Canvas card(size.width, size.height);
  // The gradient covers the whole card, so the frame has to be drawn after it to stay visible.
  card.Gradient(0, 0, size.width, size.height, kStartVioletTop, kStartVioletBottom)
      .Frame(0, 0, size.width, size.height, 3, kArtGold);
  return card;
}

// Reading the size back from the canvas keeps the block's 16-bit width and height in step with the
// DDS data.
ScreenJImage StartImage(const Canvas& canvas) {
  return {{static_cast<int16_t>(canvas.width()), static_cast<int16_t>(canvas.height())}, canvas.DdsFile()};
}

// File 942's images 0 to 2: page B's welcome, page C's notice, page A's card.
std::vector<ScreenJImage> StartPageImages() {
  const ScreenJImageSize welcome_size = kScreenJPageImages[0], notice_size = kScreenJPageImages[1];
  const ScreenJImageSize card_size = kScreenJPageImages[2];
  Canvas welcome = StartCard(welcome_size);
  const float welcome_x = welcome_size.width / 2.0f;
  welcome.Text("WELCOME BACK", welcome_x, 80.0f, 30, kArtGold)
      .Text("your record is in use", welcome_x, 130.0f, 18, kArtWhite);
  // Page C stretches its image into a rectangle twice as wide and three times as tall: the letters are drawn flat.
  Canvas notice = StartCard(notice_size);
  const float notice_x = notice_size.width / 2.0f;
  notice.Text("NOTICE", notice_x, 40.0f, 20, kArtGold).Text("pictures drawn by code", notice_x, 80.0f, 12, kArtWhite);
  Canvas card = StartCard(card_size);
  const float card_x = card_size.width / 2.0f;
  card.Text("QVR1", card_x, 100.0f, 80, kArtGold).Text("test game data", card_x, 175.0f, 24, kStartPale);
  // The order must follow kScreenJPageImages: the card is image 2, although page A shows it.
  return {StartImage(welcome), StartImage(notice), StartImage(card)};
}

// File 54's image 0, page D's whole screen.
std::vector<ScreenJImage> StartLastPageImage() {
  const ScreenJImageSize size = kScreenJLastPageImage[0];
  Canvas screen(size.width, size.height);
  const float x = size.width / 2.0f;
  // At a height of 480 the title stands at y = 220, the gold rule starts at 300 and the prompt
  // stands at 350.
  screen.Gradient(0, 0, size.width, size.height, kStartVioletTop, kStartVioletBottom)
      .Gradient(0, size.height / 2 + 60, size.width, 3, kArtGold, kArtGold)
      .Text("QVR1", x, size.height / 2.0f - 20.0f, 96, kArtGold)
      .Text("PRESS START", x, size.height / 2.0f + 110.0f, 32, kArtWhite);
  return {StartImage(screen)};
}

}  // namespace

// PlaceScreenJFiles leaves out both files when its `shared` is false, so their entries are filled
// here.
void PutScreenJPagePictures(std::vector<std::vector<uint8_t>>& entries) {
  PutArchiveEntry(entries, kScreenJPageFiles[0], ScreenJImageBlock(StartPageImages()));
  PutArchiveEntry(entries, kScreenJPageFiles[1], ScreenJImageBlock(StartLastPageImage()));
}

}  // namespace qvr1::testing
