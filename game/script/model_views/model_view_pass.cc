/*
 * Collects the drawable model views into parameter blocks and renders them in one 3D pass. For
 * each bound view the pass asks whether its model is ready, then runs the name check and the
 * material preparation, and only then reads the state that decides on drawing. The two steps mark
 * the view as done, so they run once per binding. Render values are set just before the shared
 * render call and put to fixed defaults after it.
 */
#include "game/script/model_views/model_view_pass.h"

#include <cstring>

#include "game/core/math/matrix_stack.h"
#include "game/core/steps/step_watch.h"
#include "game/model/data/model_file.h"
#include "game/model/instance/model_instance.h"
#include "game/render/view/render_settings.h"
#include "game/render/view/view_setup.h"
#include "game/render/work/system_work.h"
#include "game/script/model_views/model_materials.h"
#include "game/script/model_views/model_views.h"
#include "game/script/resources/slot_tables.h"
#include "game/ui/view/view_pass.h"
#include "game/ui/view/view_pass_calls.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_memory.h"

REX_GLOBAL_AT(RenderStateParams, gRenderStateParams, 0x8231F504);
REX_GLOBAL_AT(rex::be<float>, gDrawParamFloat, 0x822A07D8);

namespace {

constexpr uint32_t kNamePrefixAddress = 0x82024F14;  // four characters of the game image
constexpr size_t kNamePrefixLength = 4;
constexpr char kShownNameMark = 'X';
constexpr uint32_t kDrawParamDefaultAddress = 0x8201B208;

EventModelView& ViewAt(uint32_t entry) { return *rex::GuestPtr<EventModelView>(entry); }
// The view must be bound: its model slot is a guest address, and 0 means there is none.
EventModelSlot& SlotOf(const EventModelView& view) { return *rex::GuestPtr<EventModelSlot>(view.model_slot); }

// The model file a selection (the track-state table) or an instance's selection names.
uint32_t FileOfSelection(uint32_t selection) { return rex::GuestPtr<SwitchSelection>(selection)->file.address(); }

// Writes both switches as a pair: override 1 and mode 0 during the pass, override 0 and mode 1
// after it. The values from before the pass are not kept.
void SetSystemFlag(bool during_pass) {
  SystemWork& work = SystemWorkAt(SystemWorkBlock());
  work.switches.cull_override = during_pass ? 1 : 0;
  work.switches.cull_mode = during_pass ? 0 : 1;
}

// The block of a drawable view, under the slot's own placement when it has one; 0 when none could be made.
uint32_t BlockOf(EventModelView& view) {
  EventModelSlot& slot = SlotOf(view);
  const uint32_t direction = rex::GuestAddressOf(&view.direction);
  // The placement is on the matrix stack only while this block is made, so it does not carry over
  // to the next view's block.
  if (slot.has_placement != 0) MatrixPush(rex::GuestAddressOf(&slot.placement));
  uint32_t block = 0;
  if (view.kind == kEventViewTrackStates) {
    block = ViewParamBlockCreateB(slot.track_states, direction);
  } else {
    // Any kind other than track states lands here, so EventModelViewReady must have accepted the
    // view first.
    block = ViewParamBlockCreate(slot.instance, direction);
    if (block != 0) rex::GuestPtr<ViewBlock>(block)->attached = 1;
  }
  if (slot.has_placement != 0) MatrixPop(1);
  return block;
}

}  // namespace

int32_t EventModelViewReady(uint32_t /*views*/, uint32_t entry) {
  const EventModelView& view = ViewAt(entry);
  const EventModelSlot& slot = SlotOf(view);
  if (view.kind == kEventViewTrackStates) return slot.track_states != 0 ? 1 : 0;
  // The instance kind needs the track states as well, because the model's switch tree is found
  // through them. Without them EventModelViewPrepare would toggle nothing and still mark the view
  // prepared.
  if (view.kind == kEventViewInstance) return slot.instance != 0 && slot.track_states != 0 ? 1 : 0;
  return 0;
}
REX_FUNC_AT(EventModelViewReady, 0x82157138);

void EventModelViewCheckName(uint32_t /*views*/, uint32_t entry) {
  EventModelView& view = ViewAt(entry);
  if (view.name_checked != 0) return;
  // A view in the hidden state is checked too, so a matching name can make it shown.
  if (view.kind == kEventViewInstance && view.state != kEventViewShown) {
    const uint32_t file = FileOfSelection(InstanceAt(SlotOf(view).instance).selection.address());
    const uint32_t name_address = rex::GuestPtr<ModelFile>(file)->name;
    const char* name = rex::GuestPtr<const char>(name_address);
    // Tested before the first character is read, and for four bytes because the comparison below
    // reads no more than that.
    if (!rex::memory::GuestMemory::Instance().IsCommitted(name_address, kNamePrefixLength)) {
      rex::log::Get("script").error(
          "the model of an event view names its name at 0x{:08X}, outside guest memory; "
          "the view is not shown by its name",
          name_address);
    } else if (name[0] == kShownNameMark &&
               std::strncmp(name, rex::GuestPtr<const char>(kNamePrefixAddress), kNamePrefixLength) != 0) {
      view.state = kEventViewShownByName;
    }
  }
  // Set on every outcome, so a name that cannot be read is logged once per binding and not every
  // frame.
  view.name_checked = 1;
}
REX_FUNC_AT(EventModelViewCheckName, 0x82157198);

void EventModelViewPrepare(uint32_t /*views*/, uint32_t entry) {
  EventModelView& view = ViewAt(entry);
  // A view that the name check has just shown is no longer in state 0, so its materials keep the
  // flags they have.
  if (view.prepared != 0 || view.state != kEventViewBound) return;
  const EventModelTree tree = EventModelTreeOf(view.model_slot);
  for (int32_t j = 0; j < tree.alternatives; ++j) EventModelToggleMaterials(tree.root, j);
  view.prepared = 1;
}
REX_FUNC_AT(EventModelViewPrepare, 0x82157230);

void EventModelViewsDraw(uint32_t views_address) {
  EventModelViews& views = *rex::GuestPtr<EventModelViews>(views_address);
  ViewSetTarget(static_cast<uint32_t>(views.light_set), rex::GuestAddressOf(&views.view_matrix));
  ViewTargetReset();
  rex::GuestLocal<rex::be<uint32_t>[kEventPassBlocks]> blocks;
  int32_t count = 0;
  int32_t left_out = 0;
  for (EventModelView& view : views.entries) {
    const uint32_t entry = rex::GuestAddressOf(&view);
    // The slot test comes first because EventModelViewReady reads through the slot's address.
    if (view.model_slot == 0 || EventModelViewReady(views_address, entry) == 0) continue;
    EventModelViewCheckName(views_address, entry);
    EventModelViewPrepare(views_address, entry);
    // Read after the name check, so a view shown by its name is drawn in the same frame.
    const bool shown = view.state == kEventViewShown || view.state == kEventViewShownByName;
    if (!shown || view.hidden != 0) continue;
    // Tested before a block is made, so none is created that the pass would drop. With 35 drawable
    // views, 32 are rendered and the log reports 3 left out. A view whose block comes back as 0
    // takes no place in the array.
    if (count == kEventPassBlocks) {
      ++left_out;
    } else if (const uint32_t block = BlockOf(view); block != 0) {
      (*blocks)[count++] = block;
    }
  }
  if (left_out != 0) {
    rex::log::Get("script").error("{} event model views are shown; the {} past the first {} are left out of the pass",
                                  count + left_out, left_out, kEventPassBlocks);
  }
  // With nothing to render, the render floats, the draw parameter and the system flag stay
  // untouched.
  if (count == 0) return;
  gRenderStateParams->a = views.render_a;
  gRenderStateParams->b = views.render_b;
  *gDrawParamFloat = views.draw_param;
  if (views.system_flag != 0) SetSystemFlag(true);
  ViewRender3D(blocks.address(), count);
  gRenderStateParams->a = 0.0f;
  gRenderStateParams->b = 0.0f;
  *gDrawParamFloat = rex::Load<float>(kDrawParamDefaultAddress);
  if (views.system_flag != 0) SetSystemFlag(false);
  // From here on the normal view is put back: render settings first, then the light set, the view
  // matrix and the viewport.
  QVR1_STEP(RenderSettingsApplyAndBind, 0u, 0u);
  QVR1_VIEW_PASS_CALL(LightSetApply, static_cast<uint32_t>(views.light_set), 0.0f, 0.0f);
  ViewSetMatrix(rex::GuestAddressOf(&views.view_matrix));
  ViewSetViewport(0, 0);
}
REX_FUNC_AT(EventModelViewsDraw, 0x821572C8);
