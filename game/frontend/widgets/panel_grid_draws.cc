// The panel's two entry draws: the grid of up to five rows of nine icons, and
// the seven cells of the cell page, each frame of the cell sprites carrying
// its own cell's placement. Icons are drawn in colour A, dimmed where the
// panel's kind tests its entries.
#include "game/core/math/guest_float.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/records/hub_records.h"
#include "game/frontend/widgets/constants.h"
#include "game/frontend/widgets/panel_parts.h"
#include "game/frontend/widgets/panel_widget.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// The kinds that test their entries: the grid draw tests in both, the cell draw in the first only.
constexpr int32_t kPanelKindMarked = 2;
constexpr int32_t kPanelKindChooser = 3;
constexpr int32_t kPanelFirstGroupTwoPage = 4;
// The first owned-skill byte the cells read: cell k reads the byte of skill 228 + k.
constexpr int32_t kPanelCellFirstSkill = 228;

// The sprites of an ordinary entry and of the entry -2, by page group and row.
struct PanelGridSprites {
  int32_t entry, not_owned;
};
constexpr PanelGridSprites kPanelGridSprites[2][kPanelGridRows] = {
    {{21, 25}, {22, 25}, {23, 26}, {23, 26}, {23, 26}},
    {{24, 25}, {24, 25}, {24, 25}, {24, 25}, {24, 25}},
};

void PanelDim(Vec4& colour) {
  colour.x = colour.x * widgets::kPanelDim;
  colour.y = colour.y * widgets::kPanelDim;
  colour.z = colour.z * widgets::kPanelDim;
}

// Whether the skill is one of the four the side lists.
bool PanelSideListed(int32_t side, int32_t skill) {
  if (side < 0 || side >= kHubSides) return false;
  for (int32_t i = 0; i < kHubSideListEntries; ++i) {
    if ((*gHubSideList)[side][i] == skill) return true;
  }
  return false;
}

// Kind 2 leaves an entry bright only when the other side does not own it, it
// carries the grid mark and the side has not listed it.
bool PanelMarkedDims(int32_t entry) {
  const int32_t side = *gPanelSide;
  const SkillRecord* skill = PanelSkill(entry);
  const bool bright = !PanelOwns(PanelSideRecord(side ^ 1), entry) && skill != nullptr && (skill->card_bits & 1) != 0 &&
                      !PanelSideListed(side, entry);
  return !bright;
}

// The skill chooser dims what the placement check refuses for sub-screen B's slot.
bool PanelChooserDims(int32_t entry) {
  *HubPlayerIndex = *gPanelSide;
  const uint32_t check = *gPanelPlacementCheck;
  if (check == 0) return false;
  return rex::GuestCall<int32_t>(check, static_cast<int32_t>(*ScreenBSlotCursor), entry) != 0;
}

// Makes the slot's data current and rebuilds its descriptor on the sprite.
void PanelIconSelect(uint32_t task, int32_t sprite) {
  const SpriteDesc& d = *rex::GuestPtr<SpriteDesc>(task + kSpriteTaskWorkOffset);
  TaskSetCurrentData(d.package, d.package_param);
  PanelSpriteDescInit(task + kSpriteTaskWorkOffset, 0, sprite);
}

}  // namespace

void PanelItemStateDrawGrid(uint32_t task) {
  const int32_t group = *gPanelPage >= kPanelFirstGroupTwoPage ? 1 : 0;
  const int32_t kind = *gPanelKind;
  rex::GuestLocal<Vec4> colour;
  *colour = *gPanelColourA;
  SpriteElementWork& work = *rex::GuestPtr<SpriteElementWork>(task + kSpriteTaskWorkOffset);
  for (int32_t r = 0; r < kPanelGridRows; ++r) {
    for (int32_t c = 0; c < kPanelGridColumns; ++c) {
      const int32_t e = (*gPanelGrid)[r][c];
      if (e == kPanelEntryEnd) break;
      if (kind == kPanelKindMarked || kind == kPanelKindChooser) {
        *colour = *gPanelColourA;
        if (e != kPanelEntryNotOwned && (kind == kPanelKindMarked ? PanelMarkedDims(e) : PanelChooserDims(e))) {
          PanelDim(*colour);
        }
      }
      const PanelGridSprites& sprites = kPanelGridSprites[group][r];
      PanelIconSelect(task, e == kPanelEntryNotOwned ? sprites.not_owned : sprites.entry);
      work.position = Vec4{qvr1::gf::Fma(static_cast<float>(c), *gPanelGridStep, (*gPanelGridX)[group]),
                           (*gPanelGridRowY)[group * kPanelGridRows + r], 0.0f, 1.0f};
      PanelSpriteDraw(task, colour.address());
    }
  }
}

void PanelItemStateDrawCells(uint32_t task) {
  const bool marked = *gPanelKind == kPanelKindMarked;
  rex::GuestLocal<Vec4> colour;
  *colour = *gPanelColourA;
  SpriteElementWork& work = *rex::GuestPtr<SpriteElementWork>(task + kSpriteTaskWorkOffset);
  for (int32_t cell = 0; cell < kPanelCellCount; ++cell) {
    const int32_t v = (*gPanelGrid)[kPanelCells[cell].row][kPanelCells[cell].column];
    PanelIconSelect(task, v < 0 ? kPanelCellEmptySprite : kPanelCellSprite);
    work.desc.clock_a = static_cast<float>(cell);
    work.desc.clock_b = static_cast<float>(cell);
    work.position.x = 0.0f;
    work.position.y = 0.0f;
    work.position.z = 0.0f;
    if (marked) {
      *colour = *gPanelColourA;
      const int32_t side = *gPanelSide;
      if (PanelOwns(PanelSideRecord(side ^ 1), kPanelCellFirstSkill + cell) || (v >= 0 && PanelSideListed(side, v))) {
        PanelDim(*colour);
      }
    }
    PanelSpriteDraw(task, colour.address());
  }
}

REX_FUNC(PanelItemStateDrawGrid);
REX_FUNC(PanelItemStateDrawCells);
