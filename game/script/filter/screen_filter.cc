/*
 * Lays a two-pass colour filter over the frame. The script command only installs a hook; the hook
 * queues an event object, and EventObjScreenFilterDraw does the drawing. The first pass draws a
 * white full-frame quad under the copy settings, the second a tinted one after settings address 0
 * is applied, and each pass is given the platform word queried under the other pass's settings.
 * Screen offset and mode words are saved on the way in and put back at the end.
 */
#include "game/script/filter/screen_filter.h"

#include <cstddef>

#include "game/core/math/guest_float.h"
#include "game/core/math/math_types.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/system/system_object.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/batch/screen_offset.h"
#include "game/render/helpers/platform_helpers.h"
#include "game/render/state/draw_setup.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/render_settings.h"
#include "game/render/work/system_work_address.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/script_records.h"
#include "game/script/event_objects/event_objects.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kStateFlagArgument = 2;  // DrawSwapStateFlag ignores it
constexpr int32_t kBothModeWords = 2;
constexpr uint32_t kNoTexture = static_cast<uint32_t>(-1);

// The low 16 bits of a frame value cut toward zero (saturating).
int16_t SettingsField(float value) { return static_cast<int16_t>(qvr1::gf::ToInt32Saturating(value)); }

// A settings record of the frame's sizes whose two target words are both the
// second target word of the record applied now.
void BuildCopySettings(RenderSettings& s) {
  const ScreenState& screen = *gScreenState;
  // The shift turns the offset into units of 8192: 0x6000 becomes 3.
  const uint32_t target = screen.target_offset_b >> 13;
  s.reduced_height = 1;
  s.colour_format = 0;
  s.depth_format = 1;
  s.use_virtual_size = 1;
  s.width = SettingsField(*gFrameDisplayWidth);
  s.height = SettingsField(*gFrameDisplayHeight);
  s.virtual_width = SettingsField(*gFrameWidth);
  s.virtual_height = SettingsField(*gFrameHeight);
  s.target_word_a = target;
  s.target_word_b = target;
}

// The quad's corners, texture corners and colour, as the batch reads them.
struct FilterQuad {
  Vec4 corner0;
  Vec4 corner1;
  Vec4 tex0;
  Vec4 tex1;
  Vec4 colour;
};

// The batch takes the quad by guest address, so the quad must live in a GuestLocal. Two opposite
// corners describe the rectangle. The flush ends the batch here, before the caller goes on to
// change render state for the next pass.
void DrawQuad(rex::GuestLocal<FilterQuad>& quad, uint32_t draw_flags) {
  const uint32_t at = quad.address();
  PrimBeginKind4(draw_flags, at + offsetof(FilterQuad, colour), static_cast<int32_t>(kNoTexture), 0, 0);
  PrimVertexUV(at + offsetof(FilterQuad, corner0), at + offsetof(FilterQuad, tex0));
  PrimVertexUV(at + offsetof(FilterQuad, corner1), at + offsetof(FilterQuad, tex1));
  PrimFlush();
}

void BatchFlagOff() { rex::GuestVirtualCall(PlatformRenderer(), kRenderSlotBatchFlag, 0u); }

}  // namespace

uint32_t EventCmdScreenFilterStart(uint32_t work, uint32_t /*thread*/) {
  ScriptTaskWork& w = ScriptWorkAt(work);
  const uint32_t create = rex::GuestAddressOfFunction<&EventObjScreenFilterCreate>();
  // Repeating the command leaves the hook as it is; no object is queued until the hook itself
  // runs.
  if (w.pre_hook_a != create) w.pre_hook_a = create;
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdScreenFilterStart, 0x82156758);

uint32_t EventObjScreenFilterCreate(uint32_t work, uint32_t thread) {
  EventObjectCreate(work, thread, kScreenFilterMethods);
  return 0;
}
REX_FUNC_AT(EventObjScreenFilterCreate, 0x82154060);

void EventObjScreenFilterDraw(uint32_t /*object*/) {
  const uint32_t system = SystemWorkBlock();
  rex::GuestLocal<rex::be<float>> offset_x;
  rex::GuestLocal<rex::be<float>> offset_y;
  *offset_x = 0.0f;
  *offset_y = 0.0f;
  RenderGetScreenOffset(system, offset_x.address(), offset_y.address());
  // The old offset must be read before this line overwrites it. With a zero offset the quads'
  // corners, (0, 0) and the frame size, are not shifted.
  RenderSetScreenOffset(system, 0.0f, 0.0f);

  rex::GuestLocal<FilterQuad> white;
  *white = {{0.0f, 0.0f, 1.0f, 1.0f},
            {*gFrameWidth, *gFrameHeight, 1.0f, 1.0f},
            {0.0f, 0.0f, 1.0f, 1.0f},
            {1.0f, 1.0f, 1.0f, 1.0f},
            {1.0f, 1.0f, 1.0f, 1.0f}};
  // Shares the geometry of `white`; only the colour differs, with red and alpha at 1 and green and
  // blue loaded from guest memory.
  rex::GuestLocal<FilterQuad> tinted;
  *tinted = *white;
  tinted->colour = {1.0f, rex::Load<float>(kScreenFilterTintGreenAddress),
                    rex::Load<float>(kScreenFilterTintBlueAddress), 1.0f};

  // Queried before the copy settings are applied, while the second query follows them, so the two
  // words belong to different settings. Moving either query across the apply would give both
  // passes the same side.
  const uint32_t first_target = RenderQueryPlatformWord();
  rex::GuestLocal<RenderSettings> settings;
  BuildCopySettings(*settings);
  RenderSettingsApplyAndBind(settings.address(), 0);
  const uint32_t second_target = RenderQueryPlatformWord();

  DrawSwapStateFlag(kStateFlagArgument, 1);
  BatchFlagOff();
  DrawCopyPlatformRecord(first_target);
  *gTextureScrollU = 0.0f;
  *gTextureScrollV = 0.0f;
  // The swap hands back the previous mode words; saved_modes must reach the last DrawSwapModeWord
  // unchanged, or later draws inherit the filter's modes.
  const uint32_t saved_modes = DrawSwapModeWord(kBothModeWords, kScreenFilterModeWords);
  DrawQuad(white, kScreenFilterFirstFlags);

  RenderSettingsApplyAndBind(0, 0);
  DrawSwapStateFlag(kStateFlagArgument, 0);
  BatchFlagOff();
  // This pass is given the word queried under the copy settings, the ones the first pass drew
  // with, so the two passes cannot change places.
  DrawCopyPlatformRecord(second_target);
  DrawQuad(tinted, kScreenFilterSecondFlags);

  DrawSwapStateFlag(kStateFlagArgument, 0);
  DrawSwapModeWord(kBothModeWords, saved_modes);
  // The offset goes back only after both quads are flushed, since restoring it earlier could shift
  // the second one.
  RenderSetScreenOffset(system, *offset_x, *offset_y);
}
REX_FUNC_AT(EventObjScreenFilterDraw, 0x821540F8);
