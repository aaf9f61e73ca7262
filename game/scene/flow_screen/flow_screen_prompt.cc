/*
 * Runs the flow screen's two-choice question and draws its prompt. FlowScreenPromptDelay counts
 * down and calls ShowPrompt, which creates the prompt's own task and moves the screen task on to
 * FlowScreenPrompt. That state reads the pad and leads either to Decline, which starts the cover
 * and idles the task, or to FlowScreenLeaveDelay, which later raises a scene interrupt. The
 * countdown and the choice live in the screen task's record, while FlowScreenPromptTask works from
 * a separate one and queues the prompt for drawing on each update while it is visible.
 */
#include <cstring>

#include "game/render/shapes/shape_data.h"
#include "game/render/state/draw_state.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/scene/flow/signals/transition_state.h"
#include "game/scene/flow_screen/flow_screen.h"
#include "game/scene/flow_screen/flow_screen_parts.h"
#include "game/scene/flow_screen/positioned_draw_record.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "game/services/input/pads.h"
#include "game/sound/sound_commands.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

constexpr uint16_t kCancel = 0x1000;
constexpr uint16_t kConfirm = 0x4000;
constexpr uint16_t kUp = 0x0010;
constexpr uint16_t kDown = 0x0040;
constexpr int32_t kLeaveDelay = 100;
constexpr int32_t kLeaveScene = 5;
constexpr int32_t kSoundBack = 5;
constexpr int32_t kSoundConfirm = 3;
constexpr int32_t kSoundMove = 2;
constexpr uint32_t kPromptParameter = 0x19000;
constexpr float kCornerScale = 0.5f;  // half the texture's size each side of the position
constexpr uint32_t kPromptDrawFlags = 2;
constexpr uint32_t kPromptRenderState = 0x44;

void PlaySound(int32_t sound) {
  // The volume setting is applied before each sound, so a changed setting takes effect from the
  // next one.
  SoundCommandSetBankVolume(0, gGameState->settings.volumes[1].Get());
  SoundCommandPlay(0, 0, sound, 0);
}

// Hands control back to the flow: the second choice or cancel.
void Decline(uint32_t task) {
  PlaySound(kSoundBack);
  // Cancel can arrive while the first choice is marked, so the choice is set to match the outcome.
  FlowScreenTaskAt(task).choice = 1;
  FlowTransitionCover(kTransitionKeepType, 0u);
  FlowScreenGoIdle(task);
}

// The size of a texture of a data block laid out as a sprite sheet, whose
// image offset table lists the textures; 0 by 0 when the block holds no such texture (logged).
void TextureSize(uint32_t data, uint32_t index, float& width, float& height) {
  // Both sizes start at 0, so after a missing texture the caller works with an empty rectangle and
  // not with unset values.
  width = 0.0f;
  height = 0.0f;
  const uint32_t texture = SpriteSheetImageRecordOf(data, static_cast<int32_t>(index));
  if (texture == 0) {
    rex::log::Get("scene").error("the flow screen's prompt block holds no texture {}", index);
    return;
  }
  width = rex::GuestPtr<SpriteImageRecord>(texture)->width;
  height = rex::GuestPtr<SpriteImageRecord>(texture)->height;
}

void ShowPrompt(uint32_t task) {
  const uint32_t choice_strip = gFlowScreen->tasks[kFlowScreenChoiceSlot];
  if (choice_strip != 0) {
    const uint32_t element = FlowScreenWork<FlowScreenStrip>(choice_strip).element;
    rex::GuestPtr<TaskRecord>(element)->update = uint32_t{gSceneModules->slots[kModuleTexturedElementUpdate]};
  }
  const uint32_t prompt = FlowScreenTaskCreate(rex::GuestAddressOfFunction<&FlowScreenPromptTask>(),
                                               kFlowScreenStripPriority, kFlowScreenElementName);
  gFlowScreen->tasks[kFlowScreenTaskSlots - 1] = prompt;
  // Without a task there is no prompt picture, but the state still changes below, so the question
  // can be answered all the same.
  if (prompt != 0) {
    FlowScreenPromptWords& p = FlowScreenWork<FlowScreenPromptWords>(prompt);
    p.visible = 1;
    p.minus_one = -1;
    p.data = gFlowScreen->data[1];
    p.parameter = kPromptParameter;
    p.texture_index = 0;
    // The prompt stands where the first frame key of its image places that image. Without that key it has no
    // place (task creation leaves its placement words as the record's earlier task left them) and stays hidden.
    const uint32_t key = SpriteSheetFrameKeyOf(gFlowScreen->sheets[kFlowScreenPromptSheet], kFlowScreenPromptImage, 0);
    if (key != 0) {
      std::memcpy(&p.placement, &rex::GuestPtr<ShapeFrameKey>(key)->position, sizeof(Vec4));
    } else {
      p.visible = 0;
      rex::log::Get("scene").error(
          "the flow screen's sheet {} holds no frame key of image {} to place its prompt; the prompt is not drawn",
          kFlowScreenPromptSheet, kFlowScreenPromptImage);
    }
  }
  FlowScreenSetState(task, rex::GuestAddressOfFunction<&FlowScreenPrompt>());
  rex::log::Get("scene").info("flow screen: the prompt takes the player's keys on choice {}",
                              int32_t{FlowScreenTaskAt(task).choice});
}

}  // namespace

void FlowScreenPromptDelay(uint32_t task) {
  FlowScreenTask& screen = FlowScreenTaskAt(task);
  // The test uses the value before the decrement, so a countdown of N lasts N + 1 updates: from 2
  // the calls see 2, 1 and 0, and the third shows the prompt.
  const int32_t before = screen.countdown;
  screen.countdown = before - 1;
  if (before == 0) ShowPrompt(task);
}

void FlowScreenPrompt(uint32_t task) {
  FlowScreenTask& screen = FlowScreenTaskAt(task);
  const PadRecord& pad = PadRecordOfPlayer(static_cast<uint32_t>(gGameState->screen_param.Get()));
  // Buttons and stick are merged, so either can answer.
  const uint16_t newly = pad.pressed | pad.stick_pressed;
  // Cancel is tested first and wins over a confirm pressed in the same frame.
  if ((newly & kCancel) != 0) return Decline(task);
  if ((newly & kConfirm) != 0) {
    if (screen.choice == 1) return Decline(task);
    PlaySound(kSoundConfirm);
    CallSceneModule<kModuleTransitionStartCover>(kTransitionKeepType, 0u, 0u);
    screen.countdown = kLeaveDelay;
    FlowScreenSetState(task, rex::GuestAddressOfFunction<&FlowScreenLeaveDelay>());
  }
  const uint16_t repeat = (pad.repeat | pad.stick_repeat) & (kUp | kDown);
  // Up and down together give 0x0050, which equals neither mask, so opposing directions leave the
  // choice alone, as does no direction.
  if (repeat != kUp && repeat != kDown) return;
  PlaySound(kSoundMove);
  // Both directions do the same: 1 becomes 0 and 0 becomes 1.
  screen.choice = screen.choice ^ 1;
  rex::log::Get("scene").info("flow screen: the prompt's choice is {}", int32_t{screen.choice});
  const uint32_t choice_strip = gFlowScreen->tasks[kFlowScreenChoiceSlot];
  if (choice_strip == 0) return;
  // The strip has one image for each choice: choice 0 shows image 2 and choice 1 image 3.
  const int32_t image = kFlowScreenChoiceFirstImage + screen.choice;
  // The element gets the new image and the scroller restarts with the same one, so the two stay
  // matched; mode 1 then scrolls it endlessly.
  FlowScreenFillImage(FlowScreenWork<FlowScreenStrip>(choice_strip).element + 48, kFlowScreenChoiceSheet, image);
  FlowScreenStripRestart(choice_strip, FlowScreenImageOf(kFlowScreenChoiceSheet, image));
  FlowScreenWork<FlowScreenStrip>(choice_strip).mode = 1;
}

void FlowScreenLeaveDelay(uint32_t task) {
  FlowScreenTask& screen = FlowScreenTaskAt(task);
  // Counts as in FlowScreenPromptDelay: set to 100, it acts on the 101st update.
  const int32_t before = screen.countdown;
  screen.countdown = before - 1;
  if (before != 0) return;
  GameState& state = *gGameState;
  // Reads the saved parameters, not the current ones. Indexes up to 6 give 0, 7 to 16 give 1, and
  // 17 or more give 2.
  const int32_t saved = state.params_saved.save_index;
  state.start_choice = saved <= 6 ? 0 : saved <= 16 ? 1 : 2;
  state.interrupt = 1;
  state.interrupt_scene = kLeaveScene;
  FlowScreenGoIdle(task);
}

void FlowScreenPromptTask(uint32_t task) {
  const FlowScreenPromptWords& p = FlowScreenWork<FlowScreenPromptWords>(task);
  if (p.visible == 0) return;
  const uint32_t address = DrawScratchAlloc(static_cast<int32_t>(sizeof(PositionedDrawRecord)));
  if (address == 0) return;  // the scratch area is full; DrawScratchAlloc logged it
  float w = 0.0f;
  float h = 0.0f;
  TextureSize(p.data, p.texture_index, w, h);
  // One less than the placement's z; the same value goes into the record's position and to the
  // draw list.
  const float depth = p.placement.z - 1.0f;
  PositionedDrawRecord& r = *rex::GuestPtr<PositionedDrawRecord>(address);
  r.data = p.data;
  r.parameter = p.parameter;
  r.texture_index = p.texture_index;
  r.flags = kPromptDrawFlags;
  r.angle = 0.0f;
  r.render_state = kPromptRenderState;
  r.colour = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  r.position = Vec4{p.placement.x, p.placement.y, depth, 1.0f};
  // The corners are offsets around the position: a 64 by 32 texture spans -32 to 32 in x and -16
  // to 16 in y, while its texture coordinates run from 0 to 64 and 0 to 32, in texels and not as
  // fractions.
  r.x0 = -kCornerScale * w;
  r.x1 = kCornerScale * w;
  r.y0 = -kCornerScale * h;
  r.y1 = kCornerScale * h;
  r.u_a = 0.0f;
  r.u_b = w;
  r.v_a = 0.0f;
  r.v_b = h;
  CallSceneModule<kModuleDrawListAdd>(uint32_t{gSceneModules->slots[kModuleDrawListPositionedDraw]}, address, 0u,
                                      depth);
}

REX_FUNC(FlowScreenPromptDelay);
REX_FUNC(FlowScreenPrompt);
REX_FUNC(FlowScreenLeaveDelay);
REX_FUNC(FlowScreenPromptTask);
