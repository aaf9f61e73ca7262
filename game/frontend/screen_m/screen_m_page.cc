/*
 * Holds the steps the pages have in common, from creating a task and changing its state to drawing
 * a full-screen quad. Files follow a fixed path: ScreenMFilesOver tells when the requests are
 * finished, ScreenMTakeHead turns them into data blocks, and ScreenMGroupBuild makes the element
 * group from those. Element calls such as ScreenMFullQuad come after that, since they need a
 * current group.
 */
#include "game/frontend/screen_m/screen_m_page.h"

#include "game/core/data/prepared_blocks.h"
#include "game/core/data/run_once.h"
#include "game/core/math/math_types.h"
#include "game/core/tasks/task_create_named.h"
#include "game/frontend/options/shared/big_menu_files.h"
#include "game/frontend/screen_m/constants.h"
#include "game/render/resources/pool.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/input/pads.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "game/ui/draw_list/draw_list_task.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_group.h"
#include "rex/cpu/function_table.h"
#include "rex/cpu/guest_stack.h"
#include "rex/logging/log.h"

// Changes the update word alone. The work words, the frame counter among them, carry over into the
// new state unless a state sets them.
void ScreenMSwitch(uint32_t task, uint32_t update) {
  rex::GuestPtr<TaskRecord>(task)->update = update;
  const char* name = update == kTaskIdle ? "parked" : rex::FunctionTable::Instance().NameOf(update);
  rex::log::Get("frontend").info("screen M: {}", name != nullptr ? name : "an unnamed state");
}

uint32_t ScreenMTaskCreate(uint32_t update, uint32_t priority, const char* name) {
  return TaskCreateNamed(update, 0, priority, screen_m::kGroupBits, screen_m::kClassBits, name);
}

uint16_t ScreenMFlowPressed() {
  return PadRecordOfPlayer(static_cast<uint32_t>(gGameState->screen_param.Get())).pressed;
}

uint16_t ScreenMPlayer0Pressed() { return PadRecordOfPlayer(0).pressed; }

void ScreenMStreamStart(int32_t channel, uint32_t stream, uint32_t volume_setting) {
  // The volume is set before the stream plays, so it does not start at the level a former stream
  // left on the channel.
  SoundCalls().StreamSetVolume(channel, gGameState->settings.volumes[volume_setting].Get());
  SoundCalls().StreamPlay(channel, stream, 0);
  SoundCalls().StreamPause(channel, 0);
}

void ScreenMSilence() { SoundSilenceEverything(); }

// `count` may be 0 to 3, the length of the request array. With 2, file 669 is not waited for; with
// 0 the answer is true.
bool ScreenMFilesOver(const ScreenMResHead& head, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (!BigMenuFileOver(head.requests[i])) return false;
  return true;
}

uint32_t ScreenMTakeData(rex::be<uint32_t>& request) {
  const uint32_t data = BigMenuTakeFile(request);
  if (data != 0) RunOnce(data);
  return data;
}

uint32_t ScreenMTakeSheet(rex::be<uint32_t>& request) {
  const uint32_t sheet = BigMenuTakeFile(request);
  if (sheet == 0) return 0;
  ShapeDataRelocate(sheet);
  // Whether the relocation accepted the sheet is asked here, by looking the block up afterwards.
  // On a refusal this function still owns the block, so it frees it before returning 0.
  if (PreparedBlockKnown(sheet)) return sheet;
  rex::log::Get("frontend")
      .error("screen M: the sprite sheet at 0x{:08X} is refused; the page shows no elements", sheet);
  PoolFree(sheet);
  return 0;
}

void ScreenMTakeHead(ScreenMResHead& head, bool with_c) {
  head.data[0] = ScreenMTakeData(head.requests[0]);
  // Without C, data[2] keeps the 0 from ScreenMHeadRequest, and request 2 stays in its word until
  // the head is released.
  if (with_c) head.data[2] = ScreenMTakeData(head.requests[2]);
  head.data[1] = ScreenMTakeSheet(head.requests[1]);
}

void ScreenMGroupBuild(uint32_t data, uint32_t sheet, uint32_t param, uint32_t slots, uint32_t priority,
                       rex::be<uint32_t>& group, rex::be<uint32_t>& draw_task) {
  if (sheet == 0) {
    rex::log::Get("frontend").error("screen M: without its sprite sheet the page has no element group");
    group = 0u;
  } else {
    group = SpriteGroupCreate(data, sheet, param, slots, priority);
  }
  // Also done with a group of 0, so that the page's element calls do not land in a group that was
  // current before. The draw task is created in both cases.
  SpriteGroupSetCurrent(group);
  draw_task = SpriteDrawListTaskCreate(priority);
}

void ScreenMFullQuad(float depth, float level, float alpha) {
  rex::GuestLocal<Vec4> near_corner;
  rex::GuestLocal<Vec4> far_corner;
  rex::GuestLocal<Vec4> colour;
  *near_corner = {0.0f, 0.0f, depth, 1.0f};
  *far_corner = {screen_m::ImageFloat(screen_m::kScreenWidth), screen_m::ImageFloat(screen_m::kScreenHeight), depth,
                 1.0f};
  *colour = {level, level, level, alpha};
  SpriteCreateLine(0, near_corner.address(), far_corner.address(), colour.address(), 0);
}
