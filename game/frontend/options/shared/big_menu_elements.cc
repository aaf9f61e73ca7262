/*
 * Places sprite elements at positions read from layout images and runs the yes/no question as a
 * chain of task states. To find a position, an element is briefly created with the anchor image
 * and its frame position is read, after which it is recreated with the image to show.
 * BigMenuAskQuestion stores the callbacks in gBigMenuWork, fills the message record and switches
 * the task to the open state, from which the answer and close states follow. There is one set of
 * question fields, so they must stay unchanged until the close state has read the last of them.
 */
#include "game/frontend/options/shared/big_menu_elements.h"

#include <optional>

#include "game/core/tasks/task_manager.h"
#include "game/frontend/options/shared/big_menu_work.h"
#include "game/frontend/options/shared/constants.h"
#include "game/frontend/widgets/anim_sprite.h"
#include "game/frontend/widgets/menu_sound.h"
#include "game/model/message/message_window.h"
#include "game/render/shapes/shape_data.h"
#include "game/render/work/system_work_address.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/sprite/sprite_setters.h"
#include "rex/cpu/function_table.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

MessageRecord& BigMenuMessage() { return SystemWorkMessageWindow(SystemWorkBlock()); }
uint32_t BigMenuMessageAddress() { return rex::GuestAddressOf(&BigMenuMessage()); }

// Every question state first runs the page's hook.
void BigMenuQuestionHook(uint32_t task) {
  const uint32_t hook = gBigMenuWork->question_hook;
  if (hook != 0) rex::GuestCall(hook, task);
}

}  // namespace

// Whatever the element showed before is lost, so callers measure first and create the final image
// afterwards. The position is written through a guest address, hence the GuestLocal.
Vec4 BigMenuImagePosition(int32_t index, int32_t image) {
  SpriteCreate(index, image, 0, 0);
  rex::GuestLocal<Vec4> position;
  SpriteGetFramePos(position.address(), index, -1);
  return *position;
}

void BigMenuCreateImage(int32_t index, int32_t image, int32_t mode, int32_t frame) {
  SpriteCreate(index, image, mode, 0);
  if (mode >= 2 && mode <= 4) SpriteSetFrame(index, frame);
}

Vec4 BigMenuTextureSize(int32_t texture) {
  const std::optional<SpriteImageSize> size = SpriteSheetImageSizeOf(gBigMenuWork->texture_package, texture);
  if (!size) {
    rex::log::Get("frontend").error("large menu: the texture package has no texture {}", texture);
    // The placer goes on with this zero size, so a missing texture gives an element of size 0
    // instead of stopping the page.
    return Vec4{};
  }
  return Vec4{size->width, size->height, 0.0f, 0.0f};
}

// On failure texture and rect keep the caller's values, so the result has to be checked before
// they are used.
bool BigMenuLayoutPart(int32_t image, int32_t& texture, Vec4& rect, const char* operation) {
  if (SpriteImageEntryOf(gBigMenuWork->group, image, operation) == 0) return false;
  const uint32_t key = SpriteSheetGetPart(gBigMenuWork->layout_sheet, image, 0);
  if (key == 0) {
    rex::log::Get("frontend").error("{}: the layout sheet holds no part key of image {}", operation, image);
    return false;
  }
  const ShapePartKey& part = *rex::GuestPtr<ShapePartKey>(key);
  texture = static_cast<int32_t>(part.texture_index.Get());
  rect = Vec4{part.tex_rect[0], part.tex_rect[1], part.tex_rect[2], part.tex_rect[3]};
  return true;
}

// Returns a reference into the task record, so assignments change the task itself. A state that
// counts must set the word first, since it keeps what the last state left.
rex::be<int32_t>& BigMenuCounter(uint32_t task) {
  return *reinterpret_cast<rex::be<int32_t>*>(&rex::GuestPtr<TaskRecord>(task)->work[0]);
}

void BigMenuSound(int32_t sound) { MenuSoundPlay(sound); }

// Only stores the new state and does not call it, so the rest of the calling function still runs.
// Switching to the current state does nothing and logs nothing.
void BigMenuSwitch(uint32_t task, uint32_t state) {
  rex::be<uint32_t>& update = rex::GuestPtr<TaskRecord>(task)->update;
  if (update == state) return;
  update = state;
  const char* name = state == kTaskIdle ? "parked" : rex::FunctionTable::Instance().NameOf(state);
  rex::log::Get("frontend").info("large menu: {}", name != nullptr ? name : "an unnamed state");
}

void BigMenuPlaceElement(int32_t align, int32_t index, int32_t anchor_a, int32_t anchor_b, int32_t image,
                         int32_t texture, int32_t mode, int32_t frame) {
  const Vec4 a = BigMenuImagePosition(index, anchor_a);
  const Vec4 b = BigMenuImagePosition(index, anchor_b);
  const Vec4 size = BigMenuTextureSize(texture);
  const float width = size.x;
  const float height = size.y;
  // Both measurements and this creation use the same element, so the final image must come last.
  BigMenuCreateImage(index, image, mode, frame);
  float x = b.x - a.x;
  const float y = b.y - a.y;
  // With anchors at x 100 and 340 the offset is 240; align 0 then moves it left by kCentreFactor
  // times the texture width, while other values keep 240.
  if (align == 0) x = x - width * options::kCentreFactor;
  SpriteSetValueB(index, x, y);
  SpriteSetTexture(index, texture);
  SpriteSetSizeB(index, width, height);
}

// Uses the anchor's own position, not a difference between two anchors, and sets no texture or
// size.
void BigMenuPlaceElementScaled(int32_t index, int32_t anchor, int32_t image, int32_t mode, int32_t frame, float level) {
  const Vec4 position = BigMenuImagePosition(index, anchor);
  BigMenuCreateImage(index, image, mode, frame);
  SpriteSetValueA(index, position.x, position.y);
  SpriteSetVec3A(index, level, level, level, 1.0f);
}

void BigMenuAnimSpriteSpawn(int32_t which) {
  if (which < 0 || which > 2) return;
  rex::GuestLocal<Vec4> placement;
  // Reads element which + 1 as it stands, without recreating it, so that element has to be in
  // place before the spawn.
  SpriteGetFramePos(placement.address(), which + 1, -1);
  placement->z = placement->z - options::kSmallStep;
  BigMenuWork& work = *gBigMenuWork;
  work.anim_sprites[which] = AnimSpriteCreate(options::kAnimSpritePriority + static_cast<uint32_t>(which),
                                              work.anim_data, options::kAnimSpriteParam, placement.address(), 0.0f);
}

void BigMenuAnimSpritePlay(int32_t which, int32_t image) {
  // There is no range test here as there is in the spawn, so which must be 0, 1 or 2.
  const uint32_t sprite = gBigMenuWork->anim_sprites[static_cast<size_t>(which)];
  if (sprite != 0) AnimSpritePlay(sprite, image);
}

void BigMenuAnimSpritePlayCursor() { BigMenuAnimSpritePlay(0, gBigMenuWork->cursor); }

// Takes no arguments so that its guest address can serve as the callback given to
// MessageRecordInit.
void BigMenuPlayCursorSound() { BigMenuSound(options::kSoundMove); }

void BigMenuAskQuestion(uint32_t task, uint32_t answer, uint32_t hook, uint32_t next, int32_t player) {
  BigMenuWork& work = *gBigMenuWork;
  work.question_answer = answer;
  work.question_hook = hook;
  work.question_next = next;
  work.question_player = player;
  // One bit per pad: player 0 gives 1 and player 2 gives 4. Only the low two bits of the number
  // count, so the shift stays within 0 to 3.
  const uint32_t mask = 1u << (static_cast<uint32_t>(player) & 3u);
  const uint32_t message = BigMenuMessageAddress();
  MessageRecordSet(message, work.message_data, options::kQuestionImageIndex, options::kQuestionStyle,
                   options::kQuestionFlags, mask);
  MessageRecordInit(message, work.message_data, options::kQuestionChoiceIndex,
                    rex::GuestAddressOfFunction<&BigMenuPlayCursorSound>());
  BigMenuSwitch(task, rex::GuestAddressOfFunction<&BigMenuStateQuestionOpen>());
}

void BigMenuStateQuestionOpen(uint32_t task) {
  BigMenuQuestionHook(task);
  // Waits until the window is open; the answer state takes any other state as an answer and would
  // read the choice too early.
  if (BigMenuMessage().state == kMessageOpen)
    BigMenuSwitch(task, rex::GuestAddressOfFunction<&BigMenuStateQuestionAnswer>());
}

void BigMenuStateQuestionAnswer(uint32_t task) {
  BigMenuQuestionHook(task);
  if (BigMenuMessage().state == kMessageOpen) return;
  // Choice 0 is yes, while the callback receives 1 for yes, so the value is turned round here.
  const bool yes = BigMenuMessage().choice == 0;
  BigMenuSound(yes ? options::kSoundConfirm : options::kSoundBack);
  // The switch directly below leaves this state, so the callback runs once per question. It gets
  // only the answer, not the task.
  rex::GuestCall(gBigMenuWork->question_answer, yes ? 1u : 0u);
  BigMenuSwitch(task, rex::GuestAddressOfFunction<&BigMenuStateQuestionClose>());
}

void BigMenuStateQuestionClose(uint32_t task) {
  BigMenuQuestionHook(task);
  // The answer is known before the window has gone, so the next state waits for the idle window.
  if (BigMenuMessage().state == kMessageIdle) BigMenuSwitch(task, gBigMenuWork->question_next);
}

REX_FUNC(BigMenuPlaceElement);
REX_FUNC(BigMenuPlaceElementScaled);
REX_FUNC(BigMenuAnimSpriteSpawn);
REX_FUNC(BigMenuPlayCursorSound);
REX_FUNC(BigMenuAskQuestion);
REX_FUNC(BigMenuStateQuestionOpen);
REX_FUNC(BigMenuStateQuestionAnswer);
REX_FUNC(BigMenuStateQuestionClose);
