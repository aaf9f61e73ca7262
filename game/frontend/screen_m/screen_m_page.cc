#include "game/frontend/screen_m/screen_m_page.h"

#include "game/core/data/run_once.h"
#include "game/core/math/math_types.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_create_named.h"
#include "game/frontend/options/big_menu_files.h"
#include "game/frontend/screen_m/constants.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/input/pads.h"
#include "game/sound/sound_commands.h"
#include "game/sound/stream_channels.h"
#include "game/ui/draw_list/draw_list_task.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_group.h"
#include "rex/cpu/guest_stack.h"

uint32_t ScreenMTaskCreate(uint32_t update, uint32_t priority, const char* name) {
  return TaskCreateNamed(update, 0, priority, screen_m::kGroupBits, screen_m::kClassBits, name);
}

uint16_t ScreenMFlowPressed() {
  return PadRecordOfPlayer(static_cast<uint32_t>(gGameState->screen_param.Get())).pressed;
}

uint16_t ScreenMPlayer0Pressed() { return PadRecordOfPlayer(0).pressed; }

void ScreenMStreamStart(int32_t channel, uint32_t stream, uint32_t volume_setting) {
  QVR1_STEP(StreamSetVolume, channel, gGameState->settings.volumes[volume_setting].Get());
  QVR1_STEP(StreamPlay, channel, stream, 0);
  QVR1_STEP(StreamPause, channel, 0);
}

void ScreenMSilence() {
  QVR1_STEP(StreamStop, -1);
  QVR1_STEP(SoundCommandKillBank, 15);
  QVR1_STEP(SoundCommandStopSound, 0, -1, 1);
  QVR1_STEP(SoundCommandStopBank, -1);
}

bool ScreenMFilesOver(const ScreenMResHead& head, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (!BigMenuFileOver(head.requests[i])) return false;
  return true;
}

void ScreenMTakeHead(ScreenMResHead& head, bool with_c) {
  head.data[0] = BigMenuTakeFile(head.requests[0]);
  if (head.data[0] != 0) RunOnce(head.data[0]);
  if (with_c) {
    head.data[2] = BigMenuTakeFile(head.requests[2]);
    if (head.data[2] != 0) RunOnce(head.data[2]);
  }
  head.data[1] = BigMenuTakeFile(head.requests[1]);
  if (head.data[1] != 0) ShapeDataRelocate(head.data[1]);
}

void ScreenMGroupBuild(ScreenMResHead& head, uint32_t param, uint32_t slots, uint32_t priority) {
  head.group = SpriteGroupCreate(head.data[0], head.data[1], param, slots, priority);
  SpriteGroupSetCurrent(head.group);
  head.draw_task = SpriteDrawListTaskCreate(priority);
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
