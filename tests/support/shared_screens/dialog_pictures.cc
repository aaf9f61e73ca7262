#include "tests/support/shared_screens/dialog_pictures.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/ui/dialog/constants.h"
#include "tests/support/art/screen_art.h"
#include "tests/support/art/sheet_pictures.h"
#include "tests/support/files/texture_package_file.h"

namespace qvr1::testing {
namespace {

// Set A: a message the dialog shows is the window's picture, drawn centred on the window over its flat ground: the
// window's plate (480 x 180, opaque, which packs in half the bytes, in a gold frame 3 units wide) with the message in
// its middle, above the answers' panel, which stands in front of it, 60 units high, with the plate and the frame's
// lower side showing under it; the answers fill the 200 x 60 panel, a row of 30 each. A message it never shows is
// its number alone, 440 x 60, so that the package stays within the three frames of reads it took before the plates.
// Image 38 is the answers, the images after it messages again: the yes-or-no question (kind 11) asks message 41.
constexpr int32_t kSetAImages = 42;
constexpr int kWindowWidth = static_cast<int>(2.0f * dialog::kHalfX);
constexpr int kWindowHeight = static_cast<int>(2.0f * dialog::kHalfY);
constexpr uint8_t kOpaque = 255;
constexpr int kMessageWidth = 440;  // the room of a line inside the plate's frame
constexpr int kUnshownHeight = 60;
constexpr int kMessageTextHeight = 20;
constexpr float kMessageLinePitch = 24.0f;  // two lines fill the 60 rows above the answers' panel
constexpr int32_t kChoiceImage = 38;
constexpr int kAnswersWidth = 200;
constexpr int kAnswersRow = 30;
constexpr int kAnswerTextHeight = 16;

// Set B: messages 100 to 118. The dialog draws sheet B's images at 424 x 70 about the window's middle, which cannot
// cover the window: a message it shows stands on a plate of its own in the window's gold frame, as tall as leaves a
// unit of the body between the plate and the one-image choice's panel (the window's bottom 60 units but 6), its lines
// in the plate's middle. Image 7 is the start screen's notice, which the message window draws in its own box:
// its text alone. Images 9 and 10 are the two lines.
constexpr int32_t kSetBFirstMessage = 100;
constexpr int32_t kSetBImages = 19;
constexpr int32_t kRuleLine = 9;
constexpr int32_t kAnswersLine = 10;
constexpr int32_t kMessageWindowNotice = 7;
constexpr int kSetBPlateHeight =
    static_cast<int>(dialog::kPanelAy - (dialog::kCentreY - dialog::kSheetBHeight * dialog::kCentring)) - 1;
constexpr int kSetBMessageWidth = 400;  // the room of a line inside the plate's frame
constexpr int kLineAnswersTop = 3;      // the line's rows stand 3 texels down: the line is 66 high, the rows 30 each

constexpr Rgba kShadow{0, 0, 0, 200};
constexpr Rgba kSecondAnswer{200, 210, 230, 255};

struct Message {
  int32_t id;
  std::string_view text;
};

// The text of each message the dialog's states show (in the window, or as a
// prompt's question above its two answers), and of message 107, which the
// start screen shows in the message window after a sign-in change reset the
// game. Ids the dialog never shows are written as their number.
constexpr Message kMessages[] = {
    {0, "Start a new record over the old one?"},
    {1, "Load the saved data?"},
    {2, "Play on without saving?"},
    {3, "Playing on without saving."},
    {4, "The storage device cannot be used."},
    {6, "No saved data could be loaded."},
    {7, "Loading..."},
    {8, "The saved data is damaged."},
    {9, "The saved data is loaded."},
    {17, "The new record is saved."},
    {18, "The new record could not be saved."},
    {19, "Overwrite the saved data?"},
    {20, "Save over the saved data?"},
    {21, "The saved data is damaged.\nOverwrite it?"},
    {27, "Saved."},
    {28, "The game could not be saved."},
    {30, "Save your progress?"},
    {31, "Save your progress?"},
    {32, "Save your progress?"},
    {34, "Save the game?"},
    {41, "Leave this screen?"},
    {102, "Give up saving?"},
    {104, "Choose the storage device again."},
    {106, "Checking the storage device..."},
    {107, "The sign-in changed.\nBack to the start screen."},
    {108, "Sign in to save your progress?"},
    {111, "Saving. Do not turn off the power."},
    {112, "The saved data is damaged\nand cannot be loaded."},
    {113, "No storage device is chosen.\nChoose one?"},
    {114, "No storage device is chosen.\nChoose one?"},
    {115, "There is not enough free space to save."},
    {117, "Choose another storage device?"},
    {118, "The storage device was removed.\nNothing was saved."},
};

const Message* Shown(int32_t id) {
  for (const Message& m : kMessages) {
    if (m.id == id) return &m;
  }
  return nullptr;
}

std::string MessageText(int32_t id) {
  const Message* shown = Shown(id);
  return shown != nullptr ? std::string(shown->text) : "Message " + std::to_string(id);
}

// White text with a dark shadow, centred on (x, y) of the canvas.
void ShadowedText(Canvas& canvas, std::string_view text, float x, float y, int height, Rgba colour) {
  canvas.Text(text, x + 1.5f, y + 1.5f, height, kShadow).Text(text, x, y, height, colour);
}

// The message's lines (its text split at each '\n'), one under the other around the canvas's middle. A line wider
// than `room` fails the build of the data, naming the message.
Canvas MessageOn(int32_t id, Canvas canvas, int room) {
  const std::string text = MessageText(id);
  std::vector<std::string_view> lines;
  for (std::string_view rest = text;;) {
    const size_t end = rest.find('\n');
    lines.push_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  const float first_y = canvas.height() / 2.0f - (static_cast<float>(lines.size()) - 1.0f) * kMessageLinePitch / 2.0f;
  for (size_t i = 0; i < lines.size(); ++i) {
    const int line_width = TextWidth(lines[i], kMessageTextHeight);
    if (line_width > room) {
      throw std::runtime_error("dialog message " + std::to_string(id) + ": the line \"" + std::string(lines[i]) +
                               "\" is " + std::to_string(line_width) + " pixels wide, its room " +
                               std::to_string(room));
    }
    ShadowedText(canvas, lines[i], canvas.width() / 2.0f, first_y + static_cast<float>(i) * kMessageLinePitch,
                 kMessageTextHeight, kArtWhite);
  }
  return canvas;
}

PackageTexture MessagePicture(int32_t id, Canvas canvas, int room) {
  return PictureTexture(MessageOn(id, std::move(canvas), room));
}

// A message of set B that the dialog shows: its plate at the picture's top, the rows under it clear.
PackageTexture SetBMessagePicture(int32_t id) {
  Canvas picture(dialog::kSheetBWidth, dialog::kSheetBHeight);
  picture.Put(MessageOn(id, WindowPlate(dialog::kSheetBWidth, kSetBPlateHeight, kOpaque), kSetBMessageWidth), 0, 0);
  return PictureTexture(picture);
}

// The two answers in rows of 30 from `top`: the first (cursor 0) above, the second below. The prompt's
// cursor bar shades the row of the answer not chosen.
void Answers(Canvas& canvas, int top, std::string_view first, std::string_view second) {
  const float x = canvas.width() / 2.0f;
  ShadowedText(canvas, first, x, top + kAnswersRow / 2.0f, kAnswerTextHeight, kArtWhite);
  ShadowedText(canvas, second, x, top + 1.5f * kAnswersRow, kAnswerTextHeight, kSecondAnswer);
}

// The one-image choice fills the prompt's panel, its plates covering the panel's flat blue.
PackageTexture ChoicePicture() {
  return PictureTexture(AnswerRows(kAnswersWidth, kAnswersRow, "YES", "NO", kAnswerTextHeight));
}

PackageTexture RuleLine() {
  Canvas canvas(dialog::kLineWidth, dialog::kLineHeight);
  canvas.Gradient(0, dialog::kLineHeight - 2, dialog::kLineWidth, 2, kArtGold, kArtGold);
  return PictureTexture(canvas);
}

PackageTexture AnswersLine() {
  Canvas canvas(dialog::kLineWidth, dialog::kLineHeight);
  Answers(canvas, kLineAnswersTop, "SIGN IN", "PLAY WITHOUT SAVING");
  return PictureTexture(canvas);
}

}  // namespace

std::vector<uint8_t> DialogSetAPackage() {
  std::vector<PackageTexture> pictures;
  for (int32_t id = 0; id < kSetAImages; ++id) {
    if (id == kChoiceImage) {
      pictures.push_back(ChoicePicture());
    } else if (Shown(id) != nullptr) {
      pictures.push_back(MessagePicture(id, WindowPlate(kWindowWidth, kWindowHeight, kOpaque), kMessageWidth));
    } else {
      pictures.push_back(MessagePicture(id, Canvas(kMessageWidth, kUnshownHeight), kMessageWidth));
    }
  }
  return TexturePackageFile(pictures);
}

std::vector<uint8_t> DialogSetBPackage() {
  std::vector<PackageTexture> pictures;
  for (int32_t image = 0; image < kSetBImages; ++image) {
    if (image == kRuleLine) {
      pictures.push_back(RuleLine());
    } else if (image == kAnswersLine) {
      pictures.push_back(AnswersLine());
    } else if (image == kMessageWindowNotice || Shown(kSetBFirstMessage + image) == nullptr) {
      pictures.push_back(MessagePicture(kSetBFirstMessage + image, Canvas(dialog::kSheetBWidth, dialog::kSheetBHeight),
                                        dialog::kSheetBWidth));
    } else {
      pictures.push_back(SetBMessagePicture(kSetBFirstMessage + image));
    }
  }
  return TexturePackageFile(pictures);
}

}  // namespace qvr1::testing
