/*
 * Draws the catalogue's picture, stock badge, markers and reward cursor, and decides whether a
 * record allows a draw. The picture task works from its own work area and steps down its mode when
 * an image cannot be found, so such an error is logged once and not on each frame. Marker and
 * reward places are read from layout images of set 0 through ScreenDFramePosition. The reward
 * cursor takes two steps: its task posts a draw function, which then reads that same task's work
 * area, so its cursor and count must be kept there.
 */
#include "game/frontend/hub/catalogue/catalogue_draws.h"

#include "game/core/data/run_once.h"
#include "game/frontend/hub/catalogue/catalogue_helpers.h"
#include "game/frontend/hub/catalogue/catalogue_records.h"
#include "game/frontend/hub/catalogue/constants.h"
#include "game/frontend/hub/hub_cursor_bars.h"
#include "game/frontend/hub/hub_picture.h"
#include "game/frontend/hub/hub_scene.h"
#include "game/frontend/hub/player_record.h"
#include "game/frontend/records/hub_records.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/frontend/widgets/sprite_draw_tasks.h"
#include "game/render/shapes/shape_data.h"
#include "game/render/view/screen_fade.h"
#include "game/render/view/view_params.h"
#include "game/ui/draw_list/draw_list.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

rex::log::Logger& CatalogueDrawLog() { return rex::log::Get("frontend"); }

// The stock badge of the shown skill beside the picture; a stock byte whose
// image the package does not hold leaves the picture alone from then on (logged).
void CatalogueBadge(ScreenDPictureWork& w, float half_height) {
  int32_t image = 0;
  if (HubStockBadgeAdd((*ScreenDContent)[0], HubActiveRecord(), *ScreenDSelection,
                       Vec4{w.x + catalogue::kBadgeOffset, w.y, w.z, 1.0f}, half_height, image)) {
    return;
  }
  CatalogueDrawLog().error("catalogue: stock image {} lies outside its package; no badge is drawn", image);
  // Plain mode keeps the picture and skips the badge branch of ScreenDLabelDraw, until some other
  // code sets the mode again.
  w.mode = kScreenDPicturePlain;
}

}  // namespace

// Anything added to the draw list earlier in the same frame is lost, so tasks that add to it must
// run after this one.
void ScreenDFrameSetup(uint32_t /*task*/) {
  DrawListClear();
  HubSceneHubLight();
}

void ScreenDFadeTask(uint32_t /*task*/) { ScreenFadeSet(0, 0); }

void ScreenDLabelDraw(uint32_t task) {
  ScreenDPictureWork& w = ScreenDPictureOf(task);
  if (w.mode == kScreenDPictureHidden || w.package == 0) return;
  RunOnce(w.package);
  int16_t width = 0, height = 0;
  if (!HubPictureSize(w.package, w.image, width, height)) {
    CatalogueDrawLog().error("catalogue: image {} lies outside its package; it is hidden", w.image.Get());
    w.mode = kScreenDPictureHidden;
    return;
  }
  const HubPicture picture = HubPictureWhole(
      w.package, w.package_param, w.image, w.mode == kScreenDPictureWithStock ? catalogue::kImageFlagsWithStock : 0u, 0,
      Vec4{w.x, w.y, w.z, 1.0f}, (w.flags & kScreenDPictureCentred) != 0, width, height, catalogue::kImageHalf);
  if (HubPictureAdd(picture) && w.mode == kScreenDPictureWithStock) CatalogueBadge(w, picture.y1);
}

int32_t ScreenDMarkersCreate() {
  const uint32_t entry = ScreenDSpriteEntry(0, catalogue::kMarkerImage);
  if (entry == 0) return 0;
  // The marker image has a position of its own in its first frame. Subtracting it below makes the
  // marker land on the layout place: with own x 100 and place x 340 the element gets 240.
  const Vec4 own = ScreenDFramePosition(0, catalogue::kMarkerImage, 0);
  for (int32_t i = 0; i < catalogue::kMarkers; ++i) {
    const auto at = static_cast<uint32_t>(i);
    const uint32_t anim = ScreenDSpritePair(0, catalogue::kMarkerImage, catalogue::kSpritePriority + at,
                                            catalogue::kAnimPriority + at, 0, 0);
    // A marker that could not be built is skipped; the others keep their own places and
    // priorities, as both depend on i alone.
    if (anim == 0) continue;
    const uint32_t element = rex::GuestPtr<SpriteAnimWork>(anim + kSpriteTaskWorkOffset)->target;
    const Vec4 place = ScreenDFramePosition(0, catalogue::kMarkerPlaceImage, i);
    rex::GuestPtr<SpriteElementWork>(element + kSpriteTaskWorkOffset)->position =
        Vec4{place.x - own.x, place.y - own.y, catalogue::kMarkerDepth, 1.0f};
  }
  return rex::GuestPtr<ShapeEntry>(entry)->part_period;
}

bool ScreenDCandidateOpen(uint32_t record, int32_t j) {
  // Candidate j is normally unlocked by bit j of the fighter mask; the last one has a bit of its
  // own. Candidate 3, for example, needs bit 3 set and a stock of 0 for skill kFirstCandidate + 3.
  const int32_t bit = j == catalogue::kCandidates - 1 ? catalogue::kLastCandidateBit : j;
  const uint32_t mask = rex::GuestPtr<SaveRecord>(record)->fighter_mask;
  return (mask & (1u << bit)) != 0 && ScreenDStock(record, catalogue::kFirstCandidate + j) == 0;
}

int32_t ScreenDItemPending(uint32_t record) {
  if (record == 0) return 0;
  for (int32_t id = catalogue::kFirstRequiredSkill; id <= catalogue::kLastRequiredSkill; ++id) {
    if (ScreenDStock(record, id) == 0) return 0;
  }
  for (int32_t j = 0; j < catalogue::kCandidates; ++j) {
    if (ScreenDCandidateOpen(record, j)) return 1;
  }
  return 0;
}

Vec4 ScreenDRewardOrigin() { return ScreenDFramePosition(0, catalogue::kRewardOriginImage, 0); }

Vec4 ScreenDRewardRow(int32_t row, int32_t count) {
  Vec4 at = ScreenDRewardOrigin();
  // Working in half rows centres the list for odd counts too, without fractions: with 3 rows the
  // offsets are -3, -1 and +1 half rows, with 2 rows -2 and 0.
  at.y = at.y + static_cast<float>((2 * row - count) * catalogue::kRewardRowHalf);
  return at;
}

void ScreenDRewardCursorTask(uint32_t task) {
  DrawListAdd(rex::GuestAddressOfFunction<&ScreenDRewardCursorDraw>(), task, 0, catalogue::kCursorListDepth);
}

void ScreenDRewardCursorDraw(uint32_t task, uint32_t /*unused*/) {
  const ScreenDWork& w = ScreenDWorkOf(task);
  const Vec4 origin = ScreenDRewardOrigin();
  // This repeats the row formula of ScreenDRewardRow with a fixed offset added; change both
  // together or the bars leave their row.
  const float y =
      origin.y + static_cast<float>((2 * w.cursor - w.count) * catalogue::kRewardRowHalf + catalogue::kCursorRowOffset);
  HubCursorBarsDraw(Vec4{1.0f, 1.0f, 1.0f, 1.0f}, origin.x - catalogue::kCursorLeft, y,
                    origin.z - catalogue::kCursorDepth, catalogue::kCursorHeight, catalogue::kCursorWidth);
}

REX_FUNC(ScreenDFrameSetup);
REX_FUNC(ScreenDFadeTask);
REX_FUNC(ScreenDLabelDraw);
REX_FUNC(ScreenDRewardCursorTask);
REX_FUNC(ScreenDRewardCursorDraw);
