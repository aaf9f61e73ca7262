// The yes-or-no boxes a player meets on the test game data, each answered
// with A on the answer its picture shows as chosen, and what follows checked:
// the pause menu's confirmation (its heading asks the question; the chosen
// answer is gold) and the message window that asks once more in game mode 1
// (the chosen answer bright, the other shaded; its one picture asks after
// RESTART as after QUIT, in words that fit both), as does the large menu's
// question whether to reset a page's settings; the loadout editor's question
// whether to leave it and the save dialog's question whether to overwrite the
// saved data (the chosen row bright under the dialog's cursor bar, which
// shades the other, and the lower side of the window's gold frame showing
// under the answers); and the shop's question whether to buy, whose answers
// stand one above the other as up and down move between them (the chosen one
// gold). Each box is read from the window's picture: which of its two rows is
// chosen, and which answer that row holds, told apart by the width of its
// text (YES is wider than NO). Where a box stands over the one before it, no
// text of the one before shows past it: the pause menu's rows past the
// confirmation's edges, the confirmation's answers under the message window,
// around which the fight stays in view, and the rules page's rows behind the
// message window's question; and the pause menu's rows stand
// centred in its box. And the character grid's choice of the picked
// fighter's set in game mode 3: the plate of the set that A takes (DEFAULT SET
// above SAVED SET) is the brighter one as up and down move between them. And
// the catalogue's draw prompt on its draw entry, the first of its cells, which
// asks once it and the parts a draw needs are in stock: bought on the shop's
// special row, which offers skills drawn at random, the cells far more often
// than any other, once the flagged prize is bought.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "game/frontend/hub/catalogue/constants.h"
#include "game/scene/flow/records/game_state_defaults.h"
#include "rex/ui/frame_image.h"
#include "tests/app/key_walk.h"
#include "tests/app/line_reading.h"
#include "tests/app/walk_routes.h"
#include "tests/app/window_layout.h"
#include "tests/support/battle/battle_menu_pictures.h"
#include "tests/support/hub/hub_files.h"
#include "tests/support/mode1/mode1_chain_files.h"

namespace {

using namespace std::chrono_literals;
using qvr1::testing::Luminance;
using qvr1::testing::PictureWatch;
using qvr1::testing::WalkStep;

enum class Answer { kYes, kNo };
const char* Named(Answer answer) { return answer == Answer::kYes ? "YES" : "NO"; }

// How a box shows its chosen row: brighter than the other, which it shades, or in gold.
enum class Chosen { kBrighter, kGold };

// A box's two rows on the 2D screen's 448-unit height, centred on the screen's middle: the upper row from `top`,
// the lower one under it, each `row` high, read `half_width` to either side of the middle and kRowInset inside
// the row's top and bottom (so that a plate's edge stays out).
struct AnswerRows {
  const char* what;
  float top, row, half_width;
  Chosen chosen;
  bool heading;  // a heading above the rows asks the question in gold
};
// The pause menu's confirmation (its answers' labels, 256 to 320), the message window's choice box (257 to
// 303), the dialog's one-image choice (324 to 384) and the shop's question (its answers, 220 to 284).
constexpr AnswerRows kConfirmation{"the confirmation", 256.0f, 32.0f, 90.0f, Chosen::kGold, true};
constexpr AnswerRows kMessageWindow{"the message window", 257.0f, 23.0f, 17.0f, Chosen::kBrighter, false};
constexpr AnswerRows kDialog{"the dialog", 324.0f, 30.0f, 96.0f, Chosen::kBrighter, false};
constexpr AnswerRows kShop{"the shop's question", 220.0f, 32.0f, 40.0f, Chosen::kGold, false};
// The catalogue's draw prompt shows the shop's answers, without the mark.
constexpr AnswerRows kDrawPrompt{"the catalogue's draw prompt", 220.0f, 32.0f, 40.0f, Chosen::kGold, false};
constexpr float kRowInset = 2.5f;
// The confirmation's heading (228 to 252).
constexpr float kHeadingTop = 228.0f, kHeadingBottom = 252.0f, kHeadingHalfWidth = 94.0f;
constexpr int kHeadingGold = 60;

constexpr float kLayoutHeight = 448.0f;

// A rectangle of the window's pixels, its right and bottom edges past it.
struct WindowRect {
  int left, top, right, bottom;
};
// The rectangle `half_width` to either side of `centre` (from the screen's middle), from `top` to `bottom`.
WindowRect InWindow(const rex::ui::FrameImage& picture, float half_width, float top, float bottom,
                    float centre = 0.0f) {
  const float scale = static_cast<float>(picture.height) / kLayoutHeight;
  const float middle = static_cast<float>(picture.width) / 2.0f;
  const auto x = [&](float at) { return std::clamp(static_cast<int>(middle + at * scale), 0, picture.width); };
  const auto y = [&](float at) { return std::clamp(static_cast<int>(at * scale), 0, picture.height); };
  return {x(centre - half_width), y(top), x(centre + half_width), y(bottom)};
}

struct RowReading {
  double brightness = 0.0;  // the mean luminance
  int gold = 0;             // the gold pixels
  int text_width = 0;       // from the first to the last column whose brightest pixel stands out; 0: no text
};

// Text stands out of a row when its brightest pixels lie this far over the row's ground.
constexpr int kTextContrast = 24;

RowReading ReadRow(const rex::ui::FrameImage& picture, const WindowRect& rect) {
  RowReading reading;
  std::vector<int> column_peaks;
  int64_t sum = 0;
  for (int x = rect.left; x < rect.right; ++x) {
    int peak = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
      const uint8_t* p = picture.Pixel(x, y);
      const int luminance = Luminance(p);
      sum += luminance;
      peak = std::max(peak, luminance);
      reading.gold += qvr1::testing::Gold(p) ? 1 : 0;
    }
    column_peaks.push_back(peak);
  }
  const int pixels = (rect.right - rect.left) * (rect.bottom - rect.top);
  if (pixels <= 0) return reading;
  reading.brightness = static_cast<double>(sum) / pixels;
  // The ground is the median column (the text takes less than half of them); the text's columns reach halfway
  // from it to the brightest one.
  std::vector<int> sorted = column_peaks;
  std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
  const int ground = sorted[sorted.size() / 2];
  const int brightest = *std::max_element(column_peaks.begin(), column_peaks.end());
  if (brightest - ground < kTextContrast) return reading;
  const int threshold = ground + (brightest - ground) / 2;
  const auto first = std::find_if(column_peaks.begin(), column_peaks.end(), [&](int p) { return p >= threshold; });
  const auto last = std::find_if(column_peaks.rbegin(), column_peaks.rend(), [&](int p) { return p >= threshold; });
  reading.text_width = static_cast<int>(column_peaks.rend() - last) - static_cast<int>(first - column_peaks.begin());
  return reading;
}

// The chosen row stands out of the other by this much: in brightness, or by many times its gold pixels.
constexpr double kBrighterBy = 12.0;
constexpr int kGoldFactor = 3, kGoldLeast = 20;
// YES's text is wider than NO's by this factor at least.
constexpr double kYesWiderBy = 1.15;

// The answer on the box's chosen row; empty while the picture does not show both answers with one of them chosen.
std::optional<Answer> ChosenAnswer(const rex::ui::FrameImage& picture, const AnswerRows& box) {
  const auto row = [&](float top) {
    return ReadRow(picture, InWindow(picture, box.half_width, top + kRowInset, top + box.row - kRowInset));
  };
  const RowReading upper = row(box.top);
  const RowReading lower = row(box.top + box.row);
  if (upper.text_width == 0 || lower.text_width == 0) return std::nullopt;
  std::optional<bool> upper_chosen;
  if (box.chosen == Chosen::kBrighter) {
    if (upper.brightness >= lower.brightness + kBrighterBy) upper_chosen = true;
    if (lower.brightness >= upper.brightness + kBrighterBy) upper_chosen = false;
  } else {
    if (upper.gold >= kGoldLeast && upper.gold >= kGoldFactor * lower.gold) upper_chosen = true;
    if (lower.gold >= kGoldLeast && lower.gold >= kGoldFactor * upper.gold) upper_chosen = false;
  }
  std::optional<bool> upper_yes;
  if (upper.text_width >= kYesWiderBy * lower.text_width) upper_yes = true;
  if (lower.text_width >= kYesWiderBy * upper.text_width) upper_yes = false;
  if (!upper_chosen || !upper_yes) return std::nullopt;
  return *upper_chosen == *upper_yes ? Answer::kYes : Answer::kNo;
}

// The box shows `answer` as the chosen one (and the confirmation its question above the answers).
PictureWatch ShowsChosen(const AnswerRows& box, Answer answer, std::string gone) {
  return {std::string(box.what) + " with " + Named(answer) + " chosen",
          [box, answer](const rex::ui::FrameImage& picture) {
            if (box.heading) {
              const RowReading heading = ReadRow(
                  picture, InWindow(picture, kHeadingHalfWidth, kHeadingTop + kRowInset, kHeadingBottom - kRowInset));
              if (heading.text_width == 0 || heading.gold < kHeadingGold) return false;
            }
            return ChosenAnswer(picture, box) == answer;
          },
          std::move(gone)};
}

// The message window's question over the large menu's rules page: its image's rows above the question's text (from
// 171 to 176), where the page's LEVEL and NORMAL rows stand behind it, each one flat colour across the image's
// inside (410 of its 424 units): the image's own opaque ground, which only runs from light to dark downwards, hides
// the page that shows through the window's half see-through box.
constexpr qvr1::testing::LayoutBox kAboveTheQuestionsText{480.0f, 173.5f, 410.0f, 5.0f};
constexpr int kFlatRowSpread = 8;

bool NoPageTextBehindTheQuestion(const rex::ui::FrameImage& picture) {
  return qvr1::testing::RowSpread(picture, kAboveTheQuestionsText) <= kFlatRowSpread;
}

// The grid's set plates under the first side's picked fighter: 140 by 26, centred 330 left of the middle, DEFAULT
// SET's from 353 and SAVED SET's from 385.
enum class FighterSet { kDefault, kSaved };
const char* Named(FighterSet set) { return set == FighterSet::kDefault ? "DEFAULT SET" : "SAVED SET"; }
constexpr float kSetPlateCentre = -330.0f, kSetPlateHalfWidth = 70.0f, kSetPlateHeight = 26.0f;
constexpr float kDefaultSetTop = 353.0f, kSavedSetTop = 385.0f;

// The plate of `set` is brighter than the other one.
PictureWatch ShowsBright(FighterSet set, std::string gone) {
  return {std::string("the set choice with ") + Named(set) + " bright",
          [set](const rex::ui::FrameImage& picture) {
            const auto plate = [&](float top) {
              return ReadRow(picture, InWindow(picture, kSetPlateHalfWidth - kRowInset, top + kRowInset,
                                               top + kSetPlateHeight - kRowInset, kSetPlateCentre))
                  .brightness;
            };
            const double default_set = plate(kDefaultSetTop), saved_set = plate(kSavedSetTop);
            return set == FighterSet::kDefault ? default_set >= saved_set + kBrighterBy
                                               : saved_set >= default_set + kBrighterBy;
          },
          std::move(gone)};
}

// The picture `ready` waits for is the box's settled one: it must also hold `holds` (a test failure naming `what`
// otherwise, with the picture written beside the suite's output), and the walk goes on either way.
PictureWatch ThenExpect(PictureWatch ready, std::string what, std::function<bool(const rex::ui::FrameImage&)> holds) {
  return {ready.what,
          [ready = ready.shows, what = std::move(what), holds = std::move(holds)](const rex::ui::FrameImage& picture) {
            if (!ready(picture)) return false;
            if (holds(picture)) return true;
            ADD_FAILURE() << "the window did not show " << what << "; the picture is "
                          << qvr1::testing::WriteWalkPicture(picture, what);
            return true;
          },
          std::move(ready.gone)};
}

// The dialog's window: its picture's gold frame, 3 units wide, ends at the window's bottom at 390, where the
// window's scaling blurs it over a few lines of pixels. Under the one-image choice's panel (200 units wide round the
// middle) its lower side shows as a line of gold across the panel's width.
constexpr qvr1::testing::LayoutBox kUnderTheAnswers{480.0f, 388.0f, 200.0f, 6.0f};
constexpr double kFrameLineGold = 0.9;

bool TheFrameShowsUnderTheAnswers(const rex::ui::FrameImage& picture) {
  const qvr1::testing::WindowRect strip = qvr1::testing::InWindow(picture, kUnderTheAnswers);
  for (int y = strip.top; y < strip.bottom; ++y) {
    if (qvr1::testing::PixelShare(picture, qvr1::testing::WindowRect{strip.left, y, strip.right, y + 1},
                                  qvr1::testing::Gold) >= kFrameLineGold)
      return true;
  }
  return false;
}

// The dialog's one-image choice with `answer` chosen, the window's frame whole round it.
PictureWatch DialogShowsChosen(Answer answer, std::string gone) {
  return ThenExpect(ShowsChosen(kDialog, answer, std::move(gone)), "the dialog window's gold frame under the answers",
                    TheFrameShowsUnderTheAnswers);
}

// The pause menu of four items: its box from 168 to 376 (104 units above and below the menu's middle at 272),
// its rows' text within 90 units of the screen's middle. The confirmation over it stands from 216 to 328.
constexpr float kPauseBoxTop = 168.0f, kPauseBoxBottom = 376.0f, kPauseRowsHalfWidth = 90.0f;
constexpr float kConfirmationTop = 216.0f, kConfirmationBottom = 328.0f;
// Under the message window's choice box (to 303), where the confirmation's lower answer stands (288 to 320).
constexpr float kUnderTheChoiceTop = 306.0f, kUnderTheChoiceBottom = 318.0f;
// Above the message window's box (from 145), where the fight stands behind the menu's and the window's dimming:
// most of its pixels still show something, none of them would under a black screen.
constexpr float kAboveTheWindowTop = 16.0f, kAboveTheWindowBottom = 136.0f, kAboveTheWindowHalfWidth = 300.0f;
constexpr int kFightLit = 8;
constexpr double kFightShown = 0.5;
// A pixel of text or of the cursor bar's edge is this bright; a line of pixels holds some when this many are.
constexpr int kBrightText = 190, kBrightLeast = 3;
// The rows' first and last bright lines stand as far from the box's top and bottom, within this.
constexpr float kCentredWithin = 16.0f;

// The pause menu's rows stand centred in its box: its lower part holds its last row as its upper part its first.
bool RowsCentredInThePauseBox(const rex::ui::FrameImage& picture) {
  const WindowRect box = InWindow(picture, kPauseRowsHalfWidth, kPauseBoxTop + kRowInset, kPauseBoxBottom - kRowInset);
  std::optional<int> first, last;
  for (int y = box.top; y < box.bottom; ++y) {
    int bright = 0;
    for (int x = box.left; x < box.right; ++x) bright += Luminance(picture.Pixel(x, y)) >= kBrightText ? 1 : 0;
    if (bright < kBrightLeast) continue;
    if (!first) first = y;
    last = y;
  }
  if (!first) return false;
  const float units = kLayoutHeight / static_cast<float>(picture.height);
  const float above = static_cast<float>(*first) * units - kPauseBoxTop;
  const float below = kPauseBoxBottom - static_cast<float>(*last + 1) * units;
  return std::abs(above - below) <= kCentredWithin;
}

// The fight shows above the message window's box: the screen behind the window is dimmed, not blacked out.
bool TheFightShowsAboveTheWindow(const rex::ui::FrameImage& picture) {
  const WindowRect band = InWindow(picture, kAboveTheWindowHalfWidth, kAboveTheWindowTop, kAboveTheWindowBottom);
  int lit = 0;
  for (int y = band.top; y < band.bottom; ++y) {
    for (int x = band.left; x < band.right; ++x) lit += Luminance(picture.Pixel(x, y)) >= kFightLit ? 1 : 0;
  }
  const int pixels = (band.right - band.left) * (band.bottom - band.top);
  return pixels > 0 && static_cast<double>(lit) / pixels >= kFightShown;
}

// No text shows from `top` to `bottom` within the rows' width.
bool NoTextBetween(const rex::ui::FrameImage& picture, float top, float bottom) {
  return ReadRow(picture, InWindow(picture, kPauseRowsHalfWidth, top, bottom)).text_width == 0;
}

// The pause menu's box with its rows: the label under the cursor shows gold.
PictureWatch ShowsThePauseMenu(std::string gone) {
  return {"the pause menu",
          [](const rex::ui::FrameImage& picture) {
            return ReadRow(picture, InWindow(picture, kPauseRowsHalfWidth, kPauseBoxTop + kRowInset,
                                             kPauseBoxBottom - kRowInset))
                       .gold >= kGoldLeast;
          },
          std::move(gone)};
}

// A walk's steps and the pictures looked at between them, in order.
using WalkItem = std::variant<WalkStep, PictureWatch>;

bool WalkLooking(qvr1::testing::KeyWalk& walk, const std::vector<WalkItem>& items) {
  for (const WalkItem& item : items) {
    const bool went_on = std::visit(
        [&](const auto& it) {
          if constexpr (std::is_same_v<std::decay_t<decltype(it)>, WalkStep>) {
            return walk.Walk({&it, 1});
          } else {
            return walk.Watch(it);
          }
        },
        item);
    if (!went_on) return false;
  }
  return true;
}

void Append(std::vector<WalkItem>& items, const std::vector<WalkStep>& steps) {
  items.insert(items.end(), steps.begin(), steps.end());
}

constexpr const char* kBattleLeft = "battle: round phase exit";

// The message window's question, its picture 424 by 70 centred at (480, 201): its first line, from 12 units in and
// 11 down, 400 by 26, in cells of 2 units, fine enough to tell one word of a length from another.
constexpr qvr1::testing::LayoutBox kQuestionLine{480.0f, 190.0f, 400.0f, 26.0f};
constexpr float kQuestionLineLeft = 12.0f, kQuestionLineTop = 11.0f, kQuestionCell = 2.0f;

// The message window asks again in the words its one picture holds for every confirmed item, whichever it is.
bool AsksInWordsThatFitEveryItem(const rex::ui::FrameImage& picture) {
  return qvr1::testing::BrightLettersCoincidence(picture, kQuestionLine,
                                                 qvr1::testing::BattleMenuAgainQuestionLetters(), kQuestionLineLeft,
                                                 kQuestionLineTop, kQuestionCell) >= qvr1::testing::kSameText;
}

// In game mode 1's fight: the pause menu's last item asks to confirm with NO chosen, whose A goes back to the
// list. RESTART's YES asks once more in the message window, in words that fit it as they fit QUIT; NO there and on
// the confirmation go back to the list. The last item's YES asks once more in the message window, which opens on
// YES, and whose NO goes back to the confirmation, still on YES; its A asks once more, and YES there leaves the
// battle for the top menu.
std::vector<WalkItem> PauseMenuAnswers() {
  const auto no_rows_past_the_confirmation = [](const rex::ui::FrameImage& picture) {
    return NoTextBetween(picture, kPauseBoxTop + kRowInset, kConfirmationTop - kRowInset) &&
           NoTextBetween(picture, kConfirmationBottom + kRowInset, kPauseBoxBottom - kRowInset);
  };
  const auto no_answer_under_the_choice = [](const rex::ui::FrameImage& picture) {
    return NoTextBetween(picture, kUnderTheChoiceTop, kUnderTheChoiceBottom);
  };
  return {
      WalkStep{"START pauses the fight", {"start"}, "battle menu: open with 4 items", 60s},
      ThenExpect(ShowsThePauseMenu(kBattleLeft), "the pause menu's rows centred in its box", RowsCentredInThePauseBox),
      WalkStep{"the pause menu's last item asks to confirm",
               {"down", "down", "down", "a"},
               "battle menu: asking to confirm",
               60s},
      ThenExpect(ShowsChosen(kConfirmation, Answer::kNo, kBattleLeft),
                 "the pause menu's rows hidden past the confirmation's edges", no_rows_past_the_confirmation),
      WalkStep{"A on the chosen NO goes back to the list", {"a"}, "battle menu: back to the list", 60s},
      WalkStep{"up and A on RESTART ask to confirm", {"up", "a"}, "battle menu: asking to confirm", 60s},
      WalkStep{"up and A on YES ask once more", {"up", "a"}, "battle menu: the message asks again", 60s},
      ThenExpect(ShowsChosen(kMessageWindow, Answer::kYes, kBattleLeft),
                 "the question asked again after RESTART in words that fit every item", AsksInWordsThatFitEveryItem),
      WalkStep{"down and A on NO go back to the confirmation", {"down", "a"}, "battle menu: asking to confirm", 60s},
      WalkStep{"down and A on NO go back to the list", {"down", "a"}, "battle menu: back to the list", 60s},
      WalkStep{"down moves back to the last item", {"down"}, "", 60s},
      WalkStep{"A on the last item asks to confirm again", {"a"}, "battle menu: asking to confirm", 60s},
      WalkStep{"up moves to YES", {"up"}, "", 60s},
      ShowsChosen(kConfirmation, Answer::kYes, kBattleLeft),
      WalkStep{"A on the chosen YES asks once more", {"a"}, "battle menu: the message asks again", 60s},
      ThenExpect(ShowsChosen(kMessageWindow, Answer::kYes, kBattleLeft),
                 "the confirmation's answers hidden under the message window and the fight shown around it",
                 [no_answer_under_the_choice](const rex::ui::FrameImage& picture) {
                   return no_answer_under_the_choice(picture) && TheFightShowsAboveTheWindow(picture);
                 }),
      WalkStep{"down moves to NO", {"down"}, "", 60s},
      ShowsChosen(kMessageWindow, Answer::kNo, kBattleLeft),
      WalkStep{"A on the chosen NO goes back to the confirmation", {"a"}, "battle menu: asking to confirm", 60s},
      ShowsChosen(kConfirmation, Answer::kYes, kBattleLeft),
      WalkStep{"A on the chosen YES asks once more again", {"a"}, "battle menu: the message asks again", 60s},
      ShowsChosen(kMessageWindow, Answer::kYes, kBattleLeft),
      WalkStep{"A on the chosen YES leaves the battle", {"a"}, kBattleLeft, 60s},
      WalkStep{"the battle returns to the top menu", {}, "scene flow: FlowScreenKWait", 120s},
      WalkStep{"the top menu takes the keys again", {}, "screen K: ScreenKMenuState", 120s},
  };
}

// In the hub: the loadout editor's question whether to leave it opens on NO, whose A stays; YES leaves. The
// shop's question whether to buy the flagged prize (game mode 1's points pay for it) opens on NO, whose A
// declines; up moves to YES, whose A buys it.
std::vector<WalkItem> HubAnswers() {
  constexpr const char* kDialogDone = "dialog: DialogFinish";
  constexpr const char* kBought = "shop: bought skill 258 for 3000 points; 2000 points left";
  return {
      WalkStep{"right moves to the loadout editor", {"right"}, "hub: takes input on loadout", 60s},
      WalkStep{"A opens the loadout editor", {"a"}, "loadout: takes input", 120s},
      WalkStep{"Y asks whether to leave it", {"y"}, "dialog: DialogStateYesNo", 60s},
      DialogShowsChosen(Answer::kNo, kDialogDone),
      WalkStep{"A on the chosen NO stays in the editor", {"a"}, "loadout: takes input", 120s},
      WalkStep{"Y asks again", {"y"}, "dialog: DialogStateYesNo", 60s},
      WalkStep{"down moves to YES", {"down"}, "", 60s},
      DialogShowsChosen(Answer::kYes, kDialogDone),
      WalkStep{"A on the chosen YES leaves the editor", {"a"}, "hub: takes input on loadout", 120s},
      WalkStep{"right moves to the shop", {"right"}, "hub: takes input on shop", 60s},
      WalkStep{"A opens the shop", {"a"}, "shop: the greeting plays", 120s},
      WalkStep{"A cuts the greeting short", {"a"}, "shop: takes input", 120s},
      WalkStep{"up moves to the last row, the flagged prize's", {"up"}, "shop: the cursor is on row 4", 60s},
      WalkStep{"A on it asks whether to buy it", {"a"}, "shop: asks whether to buy skill 258", 60s},
      ShowsChosen(kShop, Answer::kNo, kBought),
      WalkStep{"A on the chosen NO declines", {"a"}, "shop: takes input", 120s},
      WalkStep{"A asks again", {"a"}, "shop: asks whether to buy skill 258", 60s},
      WalkStep{"up moves to YES", {"up"}, "", 60s},
      ShowsChosen(kShop, Answer::kYes, kBought),
      WalkStep{"A on the chosen YES buys it", {"a"}, kBought, 120s},
  };
}

// The skill the shop's special row offers after its last restock, and its price; nothing before one.
struct SpecialOffer {
  int skill = -1, price = 0;
};
SpecialOffer LastSpecialOffer(const std::string& output) {
  constexpr std::string_view kOffers = "shop: the special row now offers skill ";
  SpecialOffer offer;
  const size_t at = output.rfind(kOffers);
  if (at == std::string::npos) return offer;
  std::istringstream line(output.substr(at + kOffers.size()));
  std::string for_word;
  line >> offer.skill >> for_word >> offer.price;
  return offer;
}

// The catalogue's cells that a new record lacks (it owns those among a reset's stock bytes): the draw entry and the
// parts a draw needs.
std::set<int> CellsANewRecordLacks() {
  std::set<int> cells;
  for (int skill = qvr1::testing::kHubDrawEntrySkill;
       skill < qvr1::testing::kHubDrawEntrySkill + qvr1::testing::kHubCells; ++skill) {
    if (std::ranges::find(kResetProgressBytes, static_cast<uint32_t>(skill)) == kResetProgressBytes.end())
      cells.insert(skill);
  }
  return cells;
}

// The points left once the flagged prize is bought, and the most special offers a walk buys for the cells (as many
// as the points buy): the draws take another skill now and then, 8 times in 263 at most.
constexpr int kPointsAfterThePrize = 2000;
constexpr int kMostSpecialOffers = 10;

// In the shop, the flagged prize bought and the cursor on the special row: A buys its offer again and again, each
// one drawn at random after the purchase before, until the cells a new record lacks are owned.
bool BuyTheSpecialOffersUntilTheCellsAreOwned(qvr1::testing::KeyWalk& walk) {
  std::set<int> lacking = CellsANewRecordLacks();
  int points = kPointsAfterThePrize;
  for (int bought = 0; bought < kMostSpecialOffers && !lacking.empty(); ++bought) {
    const SpecialOffer offer = LastSpecialOffer(walk.output());
    if (offer.skill < 0 || offer.price > points) {
      ADD_FAILURE() << "the special row offers no skill that " << points << " points buy (skill " << offer.skill
                    << " for " << offer.price << " points)";
      return false;
    }
    const std::string skill = std::to_string(offer.skill);
    points -= offer.price;
    const std::vector<WalkStep> purchase = {
        {"A asks whether to buy the special offer, skill " + skill,
         {"a"},
         "shop: asks whether to buy skill " + skill,
         60s},
        {"up and A answer yes",
         {"up", "a"},
         "shop: bought skill " + skill + " for " + std::to_string(offer.price) + " points; " + std::to_string(points) +
             " points left",
         120s},
        {"the bought card is shown", {}, "shop: shows the bought card; A or Y closes it", 120s},
        {"A closes the card", {"a"}, "shop: takes input", 120s},
    };
    if (!walk.Walk(purchase)) return false;
    lacking.erase(offer.skill);
  }
  EXPECT_TRUE(lacking.empty()) << "the special row did not offer every cell in " << kMostSpecialOffers << " offers";
  return lacking.empty();
}

TEST(WalkAnswersTest, ThePauseMenusAndTheHubsBoxesTakeTheAnswerTheyShowChosen) {
  std::vector<WalkItem> items;
  Append(items, qvr1::testing::WalkToTheTopMenu());
  Append(items, qvr1::testing::WalkMode1IntoTheFight());
  const std::vector<WalkItem> pause = PauseMenuAnswers();
  items.insert(items.end(), pause.begin(), pause.end());
  Append(items, qvr1::testing::WalkIntoTheHub());
  const std::vector<WalkItem> hub = HubAnswers();
  items.insert(items.end(), hub.begin(), hub.end());
  qvr1::testing::KeyWalk walk;
  WalkLooking(walk, items);
}

// The large menu's rules page: BACK asks in the message window whether to reset its rules, which opens on YES with
// nothing of the page showing behind the question; down moves to NO, whose A keeps the rules, so that leaving the
// large menu offers no save.
TEST(WalkAnswersTest, TheRulesPagesResetQuestionHidesThePageBehindItAndTakesTheAnswerItShowsChosen) {
  constexpr const char* kAnswered = "large menu: BigMenuStateQuestionClose";
  std::vector<WalkItem> items;
  Append(items, qvr1::testing::WalkToTheLargeMenu());
  Append(items, {
                    {"A opens the rules page, the first item", {"a"}, "large menu: BigMenuRulesPageUpdate", 120s},
                    {"BACK asks whether to reset the rules", {"back"}, "large menu: BigMenuStateQuestionAnswer", 60s},
                });
  items.push_back(ThenExpect(ShowsChosen(kMessageWindow, Answer::kYes, kAnswered),
                             "the question's image hiding the page's rows behind it", NoPageTextBehindTheQuestion));
  items.push_back(WalkStep{"down moves to NO", {"down"}, "", 60s});
  items.push_back(ShowsChosen(kMessageWindow, Answer::kNo, kAnswered));
  Append(items, {
                    {"A on the chosen NO goes back to the page", {"a"}, "large menu: BigMenuRulesPageUpdate", 60s},
                    {"Y leaves the page for the top menu", {"y"}, "large menu: BigMenuTopMenu", 120s},
                    {"Y leaves the large menu", {"y"}, "large menu: BigMenuStateExit", 120s},
                });
  qvr1::testing::KeyWalk walk;
  if (!WalkLooking(walk, items)) return;
  EXPECT_EQ(qvr1::testing::ReadTextFile(walk.log_file()).find("large menu: BigMenuStateSaveDialog"), std::string::npos)
      << "the rules were reset: leaving the large menu offered to save them";
}

// Game mode 3's grid, its fighter picked: the set choice opens on the default set; down moves to the saved set and
// up back, and A takes the default set, which the bracket follows. (Which set each pair of the plates' images takes
// is the front menu's own test.)
TEST(WalkAnswersTest, TheGridsSetChoiceShowsBrightTheSetThatATakes) {
  std::vector<WalkItem> items;
  Append(items, qvr1::testing::WalkToTheTopMenu());
  std::vector<WalkStep> to_bracket = qvr1::testing::WalkIntoTheBracket();
  const WalkStep takes_the_set = to_bracket.back();
  to_bracket.pop_back();
  Append(items, to_bracket);
  constexpr const char* kTaken = "front side: FrontMenuFinishSingle";
  items.push_back(ShowsBright(FighterSet::kDefault, kTaken));
  for (const auto& [button, set] : {std::pair{"down", FighterSet::kSaved}, std::pair{"up", FighterSet::kDefault}}) {
    items.push_back(WalkStep{std::string(button) + " moves to the other set", {button}, "", 60s});
    items.push_back(ShowsBright(set, kTaken));
  }
  items.push_back(takes_the_set);
  qvr1::testing::KeyWalk walk;
  WalkLooking(walk, items);
}

// At the next start, a new record over the saved data: the dialog asks whether to overwrite it on NO; down moves
// to YES, whose A writes the new record.
TEST(WalkAnswersTest, TheQuestionWhetherToOverwriteTheSavedDataShowsItsCursorsAnswer) {
  qvr1::testing::KeyWalk walk;
  if (!walk.Walk(qvr1::testing::WalkToTheTopMenu())) return;
  walk.Restart();
  constexpr const char* kWrites = "dialog: DialogStateWriteNew";
  WalkLooking(walk,
              {
                  WalkStep{"the start screen waits for START again", {}, "start screen: SceneAPressStartState", 300s},
                  WalkStep{"START opens the title menu again", {"start"}, "start screen: SceneAMenuState", 120s},
                  WalkStep{"up moves the cursor to the first item", {"up"}, "start screen: SceneAMenuState", 60s},
                  WalkStep{"A on it finds the saved data and asks whether to overwrite it",
                           {"a"},
                           "dialog: DialogStateAskOverwriteNew",
                           180s},
                  DialogShowsChosen(Answer::kNo, kWrites),
                  WalkStep{"down moves to YES", {"down"}, "", 60s},
                  DialogShowsChosen(Answer::kYes, kWrites),
                  WalkStep{"A on the chosen YES writes the new record", {"a"}, kWrites, 120s},
              });
}

// The draw prompt's question plate (360 by 150 round the screen's middle) over the cell page: right of its question,
// where the first cells' frames and the cursor's stand behind it, each line of it one flat colour, as the plate's
// ground runs from light to dark downwards: the plate hides the cells.
constexpr qvr1::testing::LayoutBox kPlateOverTheCells{622.0f, 175.0f, 64.0f, 30.0f};

bool ThePlateHidesTheCells(const rex::ui::FrameImage& picture) {
  return qvr1::testing::RowSpread(picture, kPlateOverTheCells) <= kFlatRowSpread;
}

// The skills the catalogue's draw offers, in the order of the log's lines.
std::vector<int> OfferedSkills(const std::string& output) {
  constexpr std::string_view kOffer = "] catalogue: offers skill ";
  std::vector<int> skills;
  for (size_t at = output.find(kOffer); at != std::string::npos; at = output.find(kOffer, at + 1)) {
    skills.push_back(std::stoi(output.substr(at + kOffer.size())));
  }
  return skills;
}

// The skills a draw may offer the walk's record: the reward skill 205 + j of each fighter j it has unlocked (a new
// record's, and the one game mode 1 gives) and does not own.
std::set<int> SkillsADrawMayOffer() {
  std::set<int> skills;
  for (const uint32_t fighter : kDefaultFighters) skills.insert(catalogue::kFirstCandidate + static_cast<int>(fighter));
  skills.insert(catalogue::kFirstCandidate + qvr1::testing::kMode1AwardFighter);
  return skills;
}

// The parchment panel of the skills a draw offers, its heading dark above them, and the skills' pictures, three of
// them (as many as the draw offers of more than three it may offer), their names dark on the panel, 40 units apart
// round the list's middle at 224, with the cursor's white bar under the first.
constexpr qvr1::testing::LayoutBox kOfferHeading{480.0f, 115.0f, 240.0f, 24.0f};
constexpr qvr1::testing::LayoutBox kOfferRows[] = {
    {490.0f, 184.0f, 70.0f, 12.0f}, {490.0f, 224.0f, 70.0f, 12.0f}, {490.0f, 264.0f, 70.0f, 12.0f}};
constexpr qvr1::testing::LayoutBox kOfferCursor{480.0f, 192.0f, 110.0f, 6.0f};
constexpr int kOfferInk = 96, kOfferBar = 240;
constexpr double kOfferInkShown = 0.05, kOfferBarShown = 0.6;

bool OfferInk(const uint8_t* p) { return std::max({p[0], p[1], p[2]}) < kOfferInk; }

PictureWatch TheOfferedSkillsShow() {
  return {"the panel of the skills offered with their names and the cursor on the first",
          [](const rex::ui::FrameImage& picture) {
            if (qvr1::testing::PixelShare(picture, kOfferHeading, OfferInk) < kOfferInkShown) return false;
            if (!std::ranges::all_of(kOfferRows, [&](const qvr1::testing::LayoutBox& row) {
                  return qvr1::testing::PixelShare(picture, row, OfferInk) >= kOfferInkShown;
                }))
              return false;
            return qvr1::testing::PixelShare(picture, kOfferCursor, [](const uint8_t* p) {
                     return std::min({p[0], p[1], p[2]}) >= kOfferBar;
                   }) >= kOfferBarShown;
          },
          "catalogue: takes input"};
}

// The skills offered are three of those the record may get, in ascending order; A takes the first, which the record
// keeps: the choice is saved, the draw's closing scene plays and the catalogue takes the keys again.
bool TakeTheFirstSkillOffered(qvr1::testing::KeyWalk& walk) {
  const std::vector<int> offered = OfferedSkills(walk.output());
  const std::set<int> may = SkillsADrawMayOffer();
  EXPECT_EQ(offered.size(), 3u) << "the draw does not offer three skills";
  EXPECT_TRUE(std::ranges::is_sorted(offered) && std::ranges::adjacent_find(offered) == offered.end())
      << "the skills offered are not distinct and ascending";
  EXPECT_TRUE(std::ranges::all_of(offered, [&](int skill) { return may.contains(skill); }))
      << "the draw offers a skill the record may not get";
  if (offered.empty() || ::testing::Test::HasFailure()) return false;
  const std::string skill = std::to_string(offered.front());
  const std::vector<WalkStep> take = {
      {"A takes the first skill offered", {"a"}, "catalogue: takes skill " + skill, 60s},
      {"the record keeps it and is saved", {}, "catalogue: skill " + skill + " is drawn and saved", 300s},
      {"the closing scene plays, and the catalogue takes the keys again", {}, "catalogue: takes input", 300s},
  };
  return walk.Walk(take);
}

// Game mode 1's points buy the flagged prize and then the catalogue's cells on the shop's special row; in the
// catalogue, right turns past the specials' page to the cell page, whose grid A opens on the draw entry: the prompt
// asks whether to draw a new skill, on NO; up moves to YES and down back, and A on the chosen NO closes the prompt
// without a draw; the question's plate hides the cells behind it. Back on the pages and again on the draw entry, A on
// the chosen YES draws: the draw's scene plays, the catalogue offers three skills and A takes one, which the record
// keeps and saves.
TEST(WalkAnswersTest, TheCataloguesDrawPromptShowsChosenTheAnswerThatATakes) {
  constexpr const char* kClosed = "catalogue: the draw prompt closes; the list takes input again";
  qvr1::testing::KeyWalk walk;
  const std::vector<WalkStep> to_the_shop =
      qvr1::testing::Concatenated({qvr1::testing::WalkToTheTopMenu(), qvr1::testing::WalkMode1FirstChapter(),
                                   qvr1::testing::WalkToTheShopsPrize()});
  if (!walk.Walk(to_the_shop) || !BuyTheSpecialOffersUntilTheCellsAreOwned(walk)) return;
  WalkLooking(
      walk,
      {
          WalkStep{"Y leaves the shop", {"y"}, "hub: takes input on shop", 120s},
          WalkStep{"left moves to the loadout editor", {"left"}, "hub: takes input on loadout", 60s},
          WalkStep{"left moves to the catalogue", {"left"}, "hub: takes input on catalogue", 60s},
          WalkStep{"A opens the catalogue", {"a"}, "catalogue: takes input", 120s},
          WalkStep{"right turns to the page of the specials, whose fighter game mode 1 unlocked", {"right"}, "", 60s},
          WalkStep{"right turns to the cell page", {"right"}, "", 60s},
          WalkStep{"A takes the cursor onto the first cell, the draw entry, which asks",
                   {"a"},
                   "catalogue: asks whether to draw a new skill, on no",
                   120s},
          ThenExpect(ShowsChosen(kDrawPrompt, Answer::kNo, kClosed), "the question's plate hiding the cells behind it",
                     ThePlateHidesTheCells),
          WalkStep{"up moves to YES", {"up"}, "catalogue: the draw prompt's cursor is on yes", 60s},
          ShowsChosen(kDrawPrompt, Answer::kYes, kClosed),
          WalkStep{"down moves back to NO", {"down"}, "catalogue: the draw prompt's cursor is on no", 60s},
          ShowsChosen(kDrawPrompt, Answer::kNo, kClosed),
          WalkStep{"A on the chosen NO answers no", {"a"}, "catalogue: the draw is answered no", 60s},
          WalkStep{"the prompt closes without a draw", {}, kClosed, 120s},
          WalkStep{"Y takes the cursor back to the pages", {"y"}, "", 60s},
          WalkStep{"A takes it onto the draw entry again, which asks again",
                   {"a"},
                   "catalogue: asks whether to draw a new skill, on no",
                   120s},
          WalkStep{"up moves to YES", {"up"}, "catalogue: the draw prompt's cursor is on yes", 60s},
          ShowsChosen(kDrawPrompt, Answer::kYes, kClosed),
          WalkStep{"A on the chosen YES answers yes", {"a"}, "catalogue: the draw is answered yes", 60s},
          WalkStep{"the draw's scene plays, and the catalogue offers the skills drawn",
                   {},
                   "catalogue: up and down choose among the skills offered; A takes one",
                   300s},
          TheOfferedSkillsShow(),
      }) &&
      TakeTheFirstSkillOffered(walk);
}

}  // namespace
