#include "game/frontend/tournament/bracket_sides.h"

#include "game/battle/state/battle_work.h"
#include "game/battle/state/character_table.h"
#include "game/frontend/tournament/bracket_work.h"
#include "game/frontend/tournament/constants.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow/records/game_state.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

void BracketMatchSideSet(int32_t side, int32_t from_player, int32_t character) {
  if (side < 0 || side > 1) {
    rex::log::Get("frontend").error("tournament: battle side {} is no side; no list is set", side);
    return;
  }
  SkillSelection& list = gSkillSelection->player[side];
  if (from_player != 0) {
    list = gBracketWork->player_set;
    gGameState->side_set_source[side] = gBracketWork->player_option_b;
    return;
  }
  gGameState->side_set_source[side] = 0;
  const CharacterRow* row = CharacterRowOf(character);
  if (row == nullptr) {
    list = SkillSelection{};
    return;
  }
  list.skill_count = row->skill_count;
  for (int32_t i = 0; i < kSkillSlots; ++i) list.skill_ids[i] = row->skill_ids[i];
}

void BracketMarkerRowCreate(int32_t size) {
  namespace tn = tournament;
  constexpr int32_t kHead = 34, kEnd = 39, kFirstMarker = 35;
  constexpr int32_t kMarkerImage = 31, kHeadImage = 32, kEndImage = 42;
  const float x0 = size == 0 ? tn::kMarkerStart8 : tn::kMarkerStart;
  rex::GuestLocal<Vec4> rect;
  SpriteCreate(kHead, kHeadImage, 0, 0);
  SpriteGetFramePos(rect.address(), kHead, -1);
  SpriteCreate(kHead, kMarkerImage, 3, 0);
  SpriteSetFrame(kHead, kHeadImage);
  SpriteSetValueB(kHead, x0, 0.0f);
  SpriteCreate(kEnd, kEndImage, 0, 0);
  SpriteSetDepth(kEnd, tn::kMarkerStart);
  SpriteSetValueB(kEnd, x0 + rect->x, rect->y);
  const int32_t last_image = size == 1 ? 33 : 34;
  const int32_t part_images[4] = {32, 32, 37, last_image};
  const int32_t markers = size == 0 ? 3 : 4;
  const uint32_t sheet = gBracketWork->screen_sheet;
  for (int32_t k = 0; k < markers; ++k) {
    const int32_t n = kFirstMarker + k;
    SpriteCreate(n, kMarkerImage, 0, 0);
    SpriteSetValueB(n, x0 - static_cast<float>(k + 1) * tn::kMarkerStep, 0.0f);
    SpriteSetDepth(n, tn::kMarkerDepths[k]);
    BracketWearPart(gBracketWork->screen_group, sheet, n, part_images[k], "marker row");
  }
}

void BracketWearPart(uint32_t group, uint32_t sheet, int32_t element, int32_t image, const char* what) {
  // The part is read only from an image the sheet holds.
  if (sheet == 0 || SpriteImageEntryOf(group, image, what) == 0) return;
  const uint32_t key = SpriteSheetGetPart(sheet, image, 0);
  if (key == 0) return;
  const ShapePartKey& part = *rex::GuestPtr<ShapePartKey>(key);
  SpriteSetTexture(element, static_cast<int32_t>(part.texture_index.Get()));
  SpriteSetVec3B(element, part.tex_rect[0], part.tex_rect[1], part.tex_rect[2], part.tex_rect[3]);
}

REX_FUNC(BracketMatchSideSet);
REX_FUNC(BracketMarkerRowCreate);
