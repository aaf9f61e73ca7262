/*
 * Turns one open request into a running menu: the request's words select an item list, the list's
 * label images set the window size, and both land in the shared menu block that the created tasks
 * work from. BattleMenuOpen drives the two helpers in a fixed order. The block is cleared first,
 * then owner and items are filled in, because the layout step measures the labels of those items
 * and picks the cursor bar's row from the owner. Tasks are created last, once the block and the
 * HUD slots are filled.
 */
#include "game/battle/menu/battle_menu_open.h"

#include <algorithm>
#include <cstring>

#include "game/battle/battle_tasks.h"
#include "game/battle/hud/hud_resources.h"
#include "game/battle/menu/battle_menu_backdrop.h"
#include "game/battle/menu/battle_menu_draw.h"
#include "game/battle/menu/battle_menu_state.h"
#include "game/battle/menu/constants.h"
#include "game/battle/state/battle_events.h"
#include "game/battle/state/battle_interface.h"
#include "game/battle/state/battle_work.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

namespace mc = battle_menu;

// Any other kind takes the decision menu's list.
constexpr int16_t kMenuKindPause = 0;
constexpr int32_t kMenuOpenCursorBar = 84;
constexpr int32_t kMenuOpenFrameFirst = 75;
constexpr int32_t kMenuOpenFrameSlices = 9;
constexpr int32_t kMenuOpenRows = 4;

// Evaluated at compile time over both lists of each mode, so a list edited out of range stops the
// build.
static_assert(
    [] {
      for (const auto& mode : mc::kItemLists) {
        for (const mc::ItemList& list : mode) {
          if (list.count < 1 || list.count > mc::kItemListLongest) return false;
        }
      }
      return true;
    }(),
    "every item list holds one to seven items: slots 84 to 84 + count of side 0's HUD object");

// The cursor bar's texture row of the menu: the owner's colour in a pause menu with a subject.
int32_t MenuCursorRow(int16_t kind, int16_t owner, bool has_subject) {
  if (kind == kMenuKindPause) return has_subject ? owner : mc::kCursorRowPause;
  switch (BattleIf().mode) {
    case 0:
    case 2:
    case 6:
      return 3;
    case 1:
    case 4:
    case 5:
      return 2;
    // Mode 3 lands here, as does any value outside 0 to 6.
    default:
      return 0;
  }
}

void MenuOpenItems(BattleMenuState& m, int16_t kind, int16_t subject) {
  // An out-of-range mode falls back to the nearest list, so mode 9 reads the lists of mode 6.
  const int32_t mode = std::clamp<int32_t>(BattleIf().mode, 0, mc::kBattleModes - 1);
  const mc::ItemList& list = mc::kItemLists[mode][kind == kMenuKindPause ? 0 : 1];
  m.item_count = list.count;
  m.cursor = 0;
  m.special_index = -1;
  for (int32_t i = 0; i < list.count; ++i) {
    if (list.ids[i] == mc::kItemCommands || list.ids[i] == mc::kItemCommandsAlt) {
      m.special_index = static_cast<int16_t>(i);
      break;
    }
  }
  // Without a subject there is no one whose commands could be listed, so that item is left out and
  // the later ones close up. In mode 0's pause menu, items 0, 1, 4, 3 become 0, 4, 3 and the count
  // drops to 3.
  const bool drop_special = subject == -1 && m.special_index != -1;
  int32_t n = 0;
  for (int32_t i = 0; i < list.count; ++i) {
    if (drop_special && i == m.special_index) continue;
    m.items[n++] = list.ids[i];
  }
  m.item_count = static_cast<int16_t>(n);
}

void MenuOpenLayout(BattleMenuState& m, int16_t kind, bool has_subject) {
  const uint32_t sheet = gHudResources->sprite_data;
  // Starting from the bar's own image keeps the window from being narrower than the bar; a label
  // missing from the sheet measures 0 and changes nothing.
  float label_width = MenuImageSizeOf(sheet, mc::kCursorImage).w;
  for (int32_t i = 0; i < m.item_count; ++i)
    label_width = std::max(label_width, MenuImageSizeOf(sheet, mc::kLabelSprites[m.items[i]]).w);
  m.label_width = label_width;
  const bool options = BattleIf().mode == kBattleModeOptions;
  // w and h are half extents. Labels 200 wide give w = 132, or 232 in battle mode 4, where the
  // values need room beside the labels; four items give h = (4.5 x 0.5 + 1) x 32 = 104.
  const float w = options ? label_width + mc::kUnit : label_width * mc::kHalf + mc::kUnit;
  const float h = ((static_cast<float>(int32_t{m.item_count}) + mc::kHalf) * mc::kHalf + 1.0f) * mc::kUnit;
  m.window_bottom_right = Vec4{w, h, 0.0f, 1.0f};
  m.window_top_left = Vec4{-w, -h, 0.0f, 1.0f};
  // The window corners are offsets from the menu centre, but the list origin is an absolute
  // position. With w = 132 and h = 104 it is (380, 208), so four rows of 32 span 208 to 336 around
  // 272.
  m.list_origin = Vec4{mc::kCentreX - w + mc::kListInsetX, mc::kCentreY - h + mc::kListInsetY, 0.0f, 1.0f};
  // The bar is centred on the label column: the window's middle where the labels are centred, the
  // labels' own middle where battle mode 4 sets them left of their values.
  const Vec4 bar_rest{m.list_origin.x + label_width * mc::kHalf, mc::kCentreY - h + mc::kCursorInsetY, 0.0f, 1.0f};
  gHudObjects->blocks_a[0][kMenuOpenCursorBar] = bar_rest;
  HudElement& bar = HudSlot(0, kMenuOpenCursorBar);
  bar.position = bar_rest;
  const HudRect& strip = gHudObjects->blocks_c[0][kMenuOpenCursorBar];
  const float row_height = std::abs(strip.y1 - strip.y0);
  const float row = static_cast<float>(MenuCursorRow(kind, m.owner, has_subject));
  // Rows count from the stored strip, not from the bar's current coordinates, so repeated openings
  // do not add up. A strip from 0 to 0.125 with row 2 gives 0.25 to 0.375.
  bar.tex_coord0.y = strip.y0 + row * row_height;
  bar.tex_coord1.y = bar.tex_coord0.y + row_height;
  float widest = 0.0f;
  for (const int32_t image : {mc::kCursorImage, int32_t{mc::kConfirmLabels[0]}, int32_t{mc::kConfirmLabels[1]}})
    widest = std::max(widest, MenuImageSizeOf(sheet, image).w);
  // Halving as an integer keeps the edges on whole units: a widest image of 129 gives 64 + 32 =
  // 96.
  const float half = static_cast<float>(static_cast<int32_t>(widest) / 2) + mc::kUnit;
  m.confirm_rest_bottom_right = Vec4{half, mc::kConfirmRestY[1], 0.0f, 1.0f};
  m.confirm_rest_top_left = Vec4{-half, mc::kConfirmRestY[0], 0.0f, 1.0f};
  BattleMenuLayoutFrame(rex::GuestAddressOf(&m.window_top_left), rex::GuestAddressOf(&m.window_bottom_right));
}

}  // namespace

void BattleMenuOpen(uint32_t args) {
  const uint32_t request_address = rex::GuestPtr<BattleEventArgs>(args)->word[0];
  const BattleMenuRequest request = *rex::GuestPtr<BattleMenuRequest>(request_address);
  const int16_t owner = request.who;
  const int16_t subject = request.fighter;
  const int16_t kind = request.mode;
  // A subject other than 0 or 1 leaves status null, and everything below that needs a fighter's
  // commands tests for it.
  PlayerStatus* status = subject == 0 || subject == 1 ? StatusOfPlayer(subject) : nullptr;
  BattleInterface& face = BattleIf();
  face.menu_choice = kBattleMenuOpen;
  face.menu_pause = kind == kMenuKindPause ? 1 : 0;

  BattleMenuState& m = BattleMenu();
  // Clears from list_origin to the end, then the command fields at +32 to +55. The confirmation's
  // rest corners at +0 to +31 are skipped here, as MenuOpenLayout writes them.
  std::memset(reinterpret_cast<uint8_t*>(&m) + 64, 0, sizeof(BattleMenuState) - 64);
  std::memset(reinterpret_cast<uint8_t*>(&m) + 32, 0, 24);
  m.owner = owner;
  m.subject = subject;
  m.anim_frame = 0;
  m.pause_kind = kind == kMenuKindPause ? 1 : 0;
  m.visible = 1;
  m.dim_mode = 0;
  m.idle_frames = 0;
  m.dim_level = 0.0f;
  m.dim_speed = mc::kDimFadeIn;
  MenuOpenItems(m, kind, subject);

  // Zero would be a valid command, so "none selected" has to be set after the clearing.
  m.command_select = -1;
  m.command_count = 0;
  m.command_rows = 0;
  if (kind == kMenuKindPause && status != nullptr) {
    m.command_count = status->command_count;
    // Nine commands show 4 rows, three show 3.
    m.command_rows = std::min<int32_t>(m.command_count, kMenuOpenRows);
  }
  MenuOpenLayout(m, kind, status != nullptr);
  // Collapses the slices to zero size at the centre, where the window starts to grow. This has to
  // follow MenuOpenLayout, which lays the same slices out at full size.
  for (int32_t i = 0; i < kMenuOpenFrameSlices; ++i) {
    HudElement& e = HudSlot(0, kMenuOpenFrameFirst + i);
    e.flags = e.flags | kHudVisible;
    e.position = Vec4{mc::kCentreX, mc::kCentreY, 0.0f, 1.0f};
    e.corner0 = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
    e.corner1 = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  }

  BattleTaskCreate(rex::GuestAddressOfFunction<&BattleMenuStateOpening>(), kBattleMenuControlTask, "BattleMenu");
  m.draw_task =
      BattleTaskCreate(rex::GuestAddressOfFunction<&BattleMenuDrawListTask>(), kBattleMenuDrawTask, "BattleMenuDraw");
  m.dim_task = BattleTaskCreate(rex::GuestAddressOfFunction<&BattleMenuDimTask>(), kBattleMenuDimTask, "BattleMenuDim");
  // A command already on show in battle mode 4 is selected again, and the frame is laid out at
  // full size once more because the loop above collapsed it.
  if (kind == kMenuKindPause && status != nullptr && face.mode == kBattleModeOptions && status->shown_command != -1) {
    m.command_select = status->shown_command;
    m.command_row = status->shown_command_row;
    BattleMenuLayoutFrame(rex::GuestAddressOf(&m.window_top_left), rex::GuestAddressOf(&m.window_bottom_right));
  }
  MenuPlaySound(mc::kSoundOpen);
  m.pad_notice_busy = 0;
  // With both pads driving, no watch task is made and pad_task keeps the 0 from the clearing.
  if (owner != kMenuBothPads) {
    m.pad_task =
        BattleTaskCreate(rex::GuestAddressOfFunction<&BattleMenuPadWatch>(), kBattleMenuPadTask, "BattleMenuPad");
    // A zero task has no work area, so the notice level is written only when creation succeeded.
    if (m.pad_task != 0u) *rex::GuestPtr<rex::be<float>>(m.pad_task + kMenuNoticeLevel) = 0.0f;
  }
}

REX_FUNC(BattleMenuOpen);
