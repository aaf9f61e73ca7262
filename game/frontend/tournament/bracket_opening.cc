#include <algorithm>

#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/tournament/bracket_build.h"
#include "game/frontend/tournament/bracket_layout.h"
#include "game/frontend/tournament/bracket_lines.h"
#include "game/frontend/tournament/bracket_states.h"
#include "game/frontend/tournament/bracket_view.h"
#include "game/frontend/tournament/bracket_work.h"
#include "game/frontend/tournament/constants.h"
#include "game/frontend/widgets/stream_queue.h"
#include "game/scene/flow/records/game_state.h"
#include "game/sound/sound_commands.h"
#include "game/ui/draw_list/draw_list.h"
#include "game/ui/draw_list/draw_list_task.h"
#include "game/ui/sprite/sprite_draw.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_records.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

namespace tn = tournament;

constexpr int32_t kFirstDropHeader = 3;  // elements 3 to 5 fall, at pairs 2 to 4 of the layout
constexpr int32_t kDropHeaders = 3;
constexpr int32_t kSizedHeader = 4;
constexpr int32_t kDropHeaderImages[kDropHeaders] = {1, 3, 2};
constexpr int32_t kTitleElement = 9;
constexpr int32_t kTitleMode = 3;
constexpr uint32_t kTitleFlags = 0x10000;
constexpr int32_t kRoundBannerElement = 30;
constexpr int32_t kRoundBannerImage = 47;

// The falling header's work words (task +48).
struct BracketDropWork {
  rex::be<float> height;       // +48 how far the header is above its resting line
  rex::be<float> speed;        // +52
  rex::be<float> gravity;      // +56
  rex::be<int32_t> countdown;  // +60
};

BracketDropWork& BracketDrop(uint32_t task) { return *rex::GuestPtr<BracketDropWork>(task + 48); }

int32_t BracketSize() { return gBracketWork->size_index <= 2 ? gBracketWork->size_index : 2; }
const tn::LayoutPoint* BracketFrameRow() { return tn::kBracketFrameLayout[BracketSize()]; }

void BracketViewport(float height) {
  rex::GuestLocal<SpriteViewRect> rect;
  rect->values[0] = 0.0f;
  rect->values[1] = 0.0f;
  rect->values[2] = tn::kViewportWidth;
  rect->values[3] = height;
  SpriteSetViewRect(rect.address());
}

void BracketSizeHeader() {
  const tn::LayoutPoint* row = BracketFrameRow();
  SpriteSetSizeB(kSizedHeader, (row[1].x - row[0].x) - tn::kHeaderSizeMargin, tn::kHeaderHeight);
}

void BracketPark(uint32_t task) {
  rex::GuestPtr<TaskRecord>(task)->update = kTaskIdle;
  rex::log::Get("frontend").warn("bracket screen: the later-round opening is not there yet; the screen waits");
}

}  // namespace

void BracketFirstRoundOpenState(uint32_t task) {
  BracketWork& w = *gBracketWork;
  BracketViewport(tn::kViewportStart);
  BracketBuild(w.size_index);
  DrawListClear();
  w.draw_list_task = SpriteDrawListTaskCreate(tn::kDrawListPriority);
  BracketCreateFrameSprites();
  const tn::LayoutPoint* row = BracketFrameRow();
  const float y = w.view_y - tn::kViewportStart;
  for (int32_t i = 0; i < kDropHeaders; ++i) {
    const int32_t element = kFirstDropHeader + i;
    SpriteCreate(element, kDropHeaderImages[i], 0, 0);
    SpriteSetValueB(element, row[2 + i].x + w.view_x, y);
    SpriteSetDepth(element, element == kSizedHeader ? tn::kBannerHeaderDepth : tn::kHeaderDepth);
  }
  BracketSizeHeader();
  w.bracket_draw_task = TaskCreateNamed(rex::GuestAddressOfFunction<&BracketDrawState>(), 0, tn::kBracketDrawPriority,
                                        tn::kGroupBits, tn::kStateClass, "bracket draw");
  QVR1_STEP(SoundCommandSetBankVolume, 0, gGameState->settings.volumes[1].Get());
  QVR1_STEP(SoundCommandPlay, 0, 0, tn::kSoundDrop, 0);
  BracketDropWork& drop = BracketDrop(task);
  drop.height = row[2].y + tn::kViewportStart;
  drop.speed = 0.0f;
  drop.gravity = tn::kGravity;
  drop.countdown = tn::kDropFrames;
  rex::GuestPtr<TaskRecord>(task)->update = rex::GuestAddressOfFunction<&BracketDropInState>();
}

void BracketDropInState(uint32_t task) {
  BracketWork& w = *gBracketWork;
  BracketDropWork& drop = BracketDrop(task);
  const tn::LayoutPoint* row = BracketFrameRow();
  const float d = row[2].y - drop.height;
  const float viewport = std::min(w.view_y + d, tn::kViewportFull);
  BracketViewport(viewport);
  const float stretch = drop.height / (row[2].y * tn::kStretchDivisor) + tn::kHeaderRestScale;
  for (int32_t i = 0; i < kDropHeaders; ++i) {
    SpriteSetValueB(kFirstDropHeader + i, row[2 + i].x + w.view_x, w.view_y + d);
    SpriteSetScale(kFirstDropHeader + i, 1.0f, stretch);
  }
  float height = drop.height - drop.speed;
  float speed = drop.speed + drop.gravity;
  if (height < 0.0f) {
    height = 0.0f;
    speed = -(speed * tn::kBounce);
  }
  drop.height = height;
  drop.speed = speed;
  const int32_t left = drop.countdown;
  drop.countdown = left - 1;
  if (left != 0) return;
  w.player_slot = 0;
  BracketViewport(viewport);
  for (int32_t i = 0; i < kDropHeaders; ++i) {
    SpriteSetValueB(kFirstDropHeader + i, row[2 + i].x + w.view_x, row[2 + i].y + w.view_y);
    SpriteSetScale(kFirstDropHeader + i, 1.0f, tn::kHeaderRestScale);
  }
  BracketSizeHeader();
  const int32_t size = BracketSize();
  SpriteCreate(kTitleElement, 3 * size + 7, kTitleMode, kTitleFlags);
  SpriteSetFrame(kTitleElement, 3 * size + 8);
  SpriteSetValueB(kTitleElement, tn::kTitleX, tn::kTitleY);
  SpriteCreate(kRoundBannerElement, kRoundBannerImage, kTitleMode, 0);
  SpriteSetFrame(kRoundBannerElement, kRoundBannerImage + 1);
  SpriteSetValueB(kRoundBannerElement, tn::kTitleX, tn::kTitleY);
  SpriteSetDepth(kRoundBannerElement, tn::kRoundBannerDepth);
  const tn::NodeView& target = tn::kSizeViews[size];
  BracketViewMoveStart(task, BracketView{tn::kHomeViewX, tn::kHomeViewY, 1.0f},
                       BracketView{target.x, target.y, target.scale},
                       rex::GuestAddressOfFunction<&BracketStateDrawOrder>());
  if (w.voice_queue == 0) return;
  for (const uint32_t line : tn::kOpeningLines) StreamQueuePush(w.voice_queue, line);
}

void BracketRoundOpenState(uint32_t task) { BracketPark(task); }

REX_FUNC(BracketFirstRoundOpenState);
REX_FUNC(BracketDropInState);
REX_FUNC(BracketRoundOpenState);
