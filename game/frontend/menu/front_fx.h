// The front-end effect module: two slots beside the front-end menu, slot 0 for
// the left side and slot 1 for the right. Each slot shows the label of its
// selection (sliding in, cross-fading on a change, sliding out at the end)
// and, unless the rules switch is on, a panel: the selection's picture kept in
// a render target of its own, changed by a 32-frame mask wipe, echoed when the
// selection is confirmed and slid out at the end. The menu loads the module,
// starts it, waits for FrontFxGetState to answer 3 and then spawns, confirms
// and empties its slots; it stops the module at its outro and ends it at its
// release.
#pragma once

#include <cstdint>

#include "game/core/resources/shared_ref.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kFrontFxReady = 3;

struct FrontFxSlot {
  rex::be<int16_t> previous_id;  // +0 the id shown before the last change (-1 = none)
  rex::be<int16_t> current_id;   // +2 the id now shown (-1 = none)
  uint8_t unused_4[4];
  rex::be<uint32_t> label_task;  // +8 0 = none
  uint8_t unused_12[20];
  rex::be<uint32_t> panel_task;  // +32 0 = none
};
REX_CHECK_OFFSET(FrontFxSlot, current_id, 2);
REX_CHECK_OFFSET(FrontFxSlot, label_task, 8);
REX_CHECK_OFFSET(FrontFxSlot, panel_task, 32);
REX_CHECK_SIZE(FrontFxSlot, 36);

struct FrontFxBlock {
  rex::be<uint32_t> label_request;       // +0 file 903 (0 once taken over, or refused)
  rex::be<uint32_t> pictures_request_a;  // +4 file 900
  rex::be<uint32_t> pictures_request_b;  // +8 file 902
  rex::be<uint32_t> mask_request;        // +12 file 901
  rex::be<uint32_t> label_sheet;         // +16 data of file 903: the label sprite sheet
  rex::be<uint32_t> pictures_a;          // +20 data of file 900: the pictures of slot 0
  rex::be<uint32_t> pictures_b;          // +24 data of file 902: the pictures of slot 1
  rex::be<uint32_t> mask_image;          // +28 data of file 901: the 8-bit wipe mask
  rex::be<uint32_t> control_task;        // +32
  rex::be<uint32_t> relay_task[2];       // +36 per slot, 0 = none
  rex::be<uint32_t> panel_targets;       // +44 the texture set of the two render targets
  rex::be<uint32_t> target_header[2];    // +48 each slot's render-target entry
  SharedRef target_texture[2];           // +56
  SharedRef mask_texture;                // +72 512 x 512, one byte a texel
  SharedRef blank_texture;               // +80 64 x 64
  rex::be<int16_t> ready;                // +88 1 once the control task took the files over
  rex::be<int16_t> parity;               // +90 0 and 1 in turn, every frame once ready
  FrontFxSlot slots[2];                  // +92
};
REX_CHECK_OFFSET(FrontFxBlock, control_task, 32);
REX_CHECK_OFFSET(FrontFxBlock, panel_targets, 44);
REX_CHECK_OFFSET(FrontFxBlock, target_texture, 56);
REX_CHECK_OFFSET(FrontFxBlock, mask_texture, 72);
REX_CHECK_OFFSET(FrontFxBlock, blank_texture, 80);
REX_CHECK_OFFSET(FrontFxBlock, ready, 88);
REX_CHECK_OFFSET(FrontFxBlock, parity, 90);
REX_CHECK_OFFSET(FrontFxBlock, slots, 92);
REX_CHECK_SIZE(FrontFxBlock, 164);

// The work area of a label task, from the task's +48 on.
struct FrontFxLabelWork {
  rex::be<int32_t> slot;           // +0
  rex::be<float> t;                // +4 frames since the slide-in began, or the cross-fade's fraction
  rex::be<float> start_time;       // +8 key frame 0's time
  rex::be<float> start[3];         // +12 xs, ys, zs
  rex::be<float> end_time;         // +24 te: key frame 1's time, the slide-in's length
  rex::be<float> end[3];           // +28 xe, ye, ze
  rex::be<float> old_size[2];      // +40 the label shown before the last change
  rex::be<float> current_size[2];  // +48
};
REX_CHECK_OFFSET(FrontFxLabelWork, end_time, 24);
REX_CHECK_OFFSET(FrontFxLabelWork, old_size, 40);
REX_CHECK_SIZE(FrontFxLabelWork, 56);

// The work area of a panel task; the draw-list callbacks get its address.
struct FrontFxPanelWork {
  rex::be<int32_t> slot;       // +0
  rex::be<int32_t> countdown;  // +4 the wipe: 32 when it starts, 0 when none runs
  rex::be<int32_t> echoes;     // +8 echoes sent since the snap
  uint8_t unused_12[12];
  rex::be<float> slide;  // +24 0 while shown, growing during the slide-out
};
REX_CHECK_OFFSET(FrontFxPanelWork, echoes, 8);
REX_CHECK_OFFSET(FrontFxPanelWork, slide, 24);
REX_CHECK_SIZE(FrontFxPanelWork, 28);

// The work area of an echo task.
struct FrontFxEchoWork {
  rex::be<int32_t> slot;  // +0
  rex::be<int32_t> zero;  // +4
  rex::be<float> scale;   // +8 s, from 1.0
  rex::be<float> alpha;   // +12 a
};
REX_CHECK_SIZE(FrontFxEchoWork, 16);

REX_DECLARE_GLOBAL(FrontFxBlock, gFrontFx);

FrontFxLabelWork& FrontFxLabelWorkOf(uint32_t task);
FrontFxPanelWork& FrontFxPanelWorkOf(uint32_t task);
FrontFxEchoWork& FrontFxEchoWorkOf(uint32_t task);

// Clears the block and asks for file 903 and, with panels, files 900, 902 and 901 in that order.
void FrontFxLoad();
// Creates the control task unless the module is ready or has one.
void FrontFxStart();
// 3 once ready, and once the last file asked for is no longer loading (in, failed or refused);
// before that the loader's state of that request.
int32_t FrontFxGetState();
// A slot's selection is shown or changes to `id`.
void FrontFxSpawn(int32_t slot, int32_t id);
// A slot's selection is confirmed: its panel completes the picture and echoes it.
void FrontFxSpawnSimple(int32_t slot);
// Empties a slot: its label and panel end and its ids become -1; the next spawn wipes from the blank texture.
void FrontFxSlotReset(int32_t slot);
// The end: the control task ends, the labels and panels slide out.
void FrontFxStop();
// Releases everything the module holds, its echoes included; a second call finds nothing.
void FrontFxTerm();
// The first reference in the vector of 8-byte references at `vector` whose object is `object`,
// copied to `out` with one more use; an empty reference when none matches.
void FrontFxFindSharedTexture(uint32_t out, uint32_t vector, uint32_t object);

// Task states of the control and relay tasks.
void FrontFxControlTask(uint32_t task);
void FrontFxControlIdle(uint32_t task);
void FrontFxRelayWipe(uint32_t task);
void FrontFxRelaySnap(uint32_t task);

// The label task's states.
void FrontFxLabelInit(uint32_t task);
void FrontFxLabelSlideIn(uint32_t task);
void FrontFxLabelHold(uint32_t task);
void FrontFxLabelChange(uint32_t task);
void FrontFxLabelCrossFade(uint32_t task);
void FrontFxLabelSlideOut(uint32_t task);

// The panel task's states, its draw-list callbacks, and the echoes.
void FrontFxPanelWipeStart(uint32_t task);
void FrontFxPanelWipe(uint32_t task);
void FrontFxPanelIdle(uint32_t task);
void FrontFxPanelSettle(uint32_t task);
void FrontFxPanelSnap(uint32_t task);
void FrontFxPanelSlideOut(uint32_t task);
void FrontFxPanelEcho(uint32_t task);
void FrontFxPanelDraw(uint32_t work, uint32_t unused);
void FrontFxPanelSlideDraw(uint32_t work, uint32_t unused);
void FrontFxEchoTask(uint32_t task);
void FrontFxEchoDraw(uint32_t work, uint32_t unused);

// What the module's parts share.
// Whether `id` has a picture of its own: bit id of the menu's unlock mask (ids 0..31), or id 25.
bool FrontFxHasOwnPicture(int32_t id);
// Creates a task of the module at `priority` in `state` with work word +48 = slot; 0 when refused.
uint32_t FrontFxTaskCreate(uint32_t state, uint32_t priority, int32_t slot, const char* name);
