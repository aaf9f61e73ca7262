// The event resource slot tables: what a script context loads lands in fixed
// per-context tables of guest memory, one per resource family, indexed by the
// context's slot and a slot number the script chooses. A record holds one
// reference on each loaded-data handle in it; a zero word is empty. The
// release functions drop a record's references and blocks and zero it.
#pragma once

#include <cstdint>

#include "game/core/camera/camera_record.h"
#include "game/core/math/math_types.h"
#include "game/core/motion/motion_binding.h"
#include "game/script/engine/script_records.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kEventModelSlots = 32;
inline constexpr int32_t kEventModelMotions = 12;  // 0-7 model motions, 8-11 binding motions
inline constexpr int32_t kEventPictures = 48;
inline constexpr int32_t kEventCameraSlots = 4;
inline constexpr int32_t kEventLightEntries = 16;  // entry 0 the camera light, light n at entry n + 1
inline constexpr int32_t kEventDataSlots = 4;
inline constexpr int32_t kEventSoundFileRecords = 16;
inline constexpr int32_t kEventSequenceEntries = 1;

struct EventModelSlot {
  rex::be<uint32_t> tracked_handle;                      // +0 tracked model file (kind 1)
  rex::be<uint32_t> plain_handle;                        // +4 plain model file (kind 0)
  rex::be<uint32_t> extra_handle;                        // +8 the model's extra data file (kind 2)
  rex::be<uint32_t> motion_handles[kEventModelMotions];  // +12
  rex::be<uint32_t> tracked_data;                        // +60
  rex::be<uint32_t> plain_data;                          // +64
  rex::be<uint32_t> extra_data;                          // +68
  rex::be<uint32_t> motion_data[kEventModelMotions];     // +72
  rex::be<uint32_t> track_states;                        // +120 pool block
  rex::be<uint32_t> instance;                            // +124 ModelInstance, pool block
  MotionBinding binding;                                 // +128 of the tracked model
  rex::be<uint32_t> mesh;                                // +8388 procedural mesh, pool block
  rex::be<float> mesh_level;                             // +8392 0.0 to 1.0
  rex::be<float> model_value;                            // +8396
  rex::be<float> blend_frames;                           // +8400 frames of the instance view's pose blend left
  rex::be<float> light_radius;                           // +8404 light query radius, 0.0 = no light evaluation
  rex::be<uint32_t> draw_word;                           // +8408 render-state word while a model view draws
  rex::be<uint32_t> data_param;                          // +8412 second argument of TaskSetCurrentData
  uint8_t motion_started;                                // +8416 instance motion stepped once
  uint8_t no_op_hook;                                    // +8417 the model views call the empty hook first
  uint8_t whole_frames;                                  // +8418 instance-motion times cut to whole frames
  int8_t blend_mode;                                     // +8419 draw-flag set of the model views, 0..3
  uint8_t unused_8420[12];
  Vec4 colour;                      // +8432 global colour of blend modes 1-3
  Vec4 fade_target;                 // +8448 colour a held fade ends at
  rex::be<int32_t> fade_frames;     // +8464 frames left of the fade, 0 after it
  rex::be<float> adjust;            // +8468 render-state float while the instance view draws, 0.0 = leave it
  rex::be<uint32_t> has_placement;  // +8472 the slot carries its own placement
  uint8_t unused_8476[4];
  Matrix44 placement;  // +8480
};
REX_CHECK_OFFSET(EventModelSlot, motion_handles, 12);
REX_CHECK_OFFSET(EventModelSlot, tracked_data, 60);
REX_CHECK_OFFSET(EventModelSlot, plain_data, 64);
REX_CHECK_OFFSET(EventModelSlot, extra_data, 68);
REX_CHECK_OFFSET(EventModelSlot, motion_data, 72);
REX_CHECK_OFFSET(EventModelSlot, track_states, 120);
REX_CHECK_OFFSET(EventModelSlot, instance, 124);
REX_CHECK_OFFSET(EventModelSlot, binding, 128);
REX_CHECK_OFFSET(EventModelSlot, mesh, 8388);
REX_CHECK_OFFSET(EventModelSlot, mesh_level, 8392);
REX_CHECK_OFFSET(EventModelSlot, model_value, 8396);
REX_CHECK_OFFSET(EventModelSlot, blend_frames, 8400);
REX_CHECK_OFFSET(EventModelSlot, light_radius, 8404);
REX_CHECK_OFFSET(EventModelSlot, draw_word, 8408);
REX_CHECK_OFFSET(EventModelSlot, data_param, 8412);
REX_CHECK_OFFSET(EventModelSlot, motion_started, 8416);
REX_CHECK_OFFSET(EventModelSlot, no_op_hook, 8417);
REX_CHECK_OFFSET(EventModelSlot, whole_frames, 8418);
REX_CHECK_OFFSET(EventModelSlot, blend_mode, 8419);
REX_CHECK_OFFSET(EventModelSlot, colour, 8432);
REX_CHECK_OFFSET(EventModelSlot, fade_target, 8448);
REX_CHECK_OFFSET(EventModelSlot, fade_frames, 8464);
REX_CHECK_OFFSET(EventModelSlot, adjust, 8468);
REX_CHECK_OFFSET(EventModelSlot, has_placement, 8472);
REX_CHECK_OFFSET(EventModelSlot, placement, 8480);
REX_CHECK_SIZE(EventModelSlot, 8544);

// A picture: an image of a loaded texture set drawn as a screen rectangle.
struct PictureRecord {
  rex::be<uint32_t> handle;      // +0 texture set; 0 = none (drawn untextured)
  rex::be<uint32_t> image;       // +4 texture set data; 0 = select none
  rex::be<int32_t> image_index;  // +8 -1 = none (drawn untextured)
  rex::be<uint32_t> data_param;  // +12 second argument of TaskSetCurrentData
  rex::be<uint32_t> draw_flags;  // +16
  rex::be<uint32_t> flags;       // +20 PictureFlags
  uint8_t unused_24[4];
  rex::be<float> colour_frames;   // +28 frames of the colour fade left
  rex::be<float> move_frames;     // +32 frames of the move left
  rex::be<float> scale_frames;    // +36 frames of the scale change left
  rex::be<float> target_scale_x;  // +40 of the image's width
  rex::be<float> target_scale_y;  // +44 of the image's height
  Vec4 tex_corner0;               // +48 (u, v, 1, 1) in texels
  Vec4 tex_corner1;               // +64
  rex::be<float> width;           // +80
  rex::be<float> height;          // +84
  uint8_t unused_88[8];
  Vec4 corner0;               // +96 (x0, y0, z, 1)
  Vec4 corner1;               // +112
  Vec4 anchor;                // +128 x, y used by the layout
  Vec4 colour;                // +144
  Vec4 target_colour;         // +160 of the colour fade
  Vec4 target_anchor;         // +176 of the move, w = 1
  rex::be<uint64_t> state_b;  // +192 batch state word B
  rex::be<uint64_t> state_c;  // +200 batch state word C
};
REX_CHECK_OFFSET(PictureRecord, image, 4);
REX_CHECK_OFFSET(PictureRecord, image_index, 8);
REX_CHECK_OFFSET(PictureRecord, data_param, 12);
REX_CHECK_OFFSET(PictureRecord, draw_flags, 16);
REX_CHECK_OFFSET(PictureRecord, flags, 20);
REX_CHECK_OFFSET(PictureRecord, colour_frames, 28);
REX_CHECK_OFFSET(PictureRecord, move_frames, 32);
REX_CHECK_OFFSET(PictureRecord, scale_frames, 36);
REX_CHECK_OFFSET(PictureRecord, target_scale_x, 40);
REX_CHECK_OFFSET(PictureRecord, target_scale_y, 44);
REX_CHECK_OFFSET(PictureRecord, tex_corner0, 48);
REX_CHECK_OFFSET(PictureRecord, tex_corner1, 64);
REX_CHECK_OFFSET(PictureRecord, width, 80);
REX_CHECK_OFFSET(PictureRecord, height, 84);
REX_CHECK_OFFSET(PictureRecord, corner0, 96);
REX_CHECK_OFFSET(PictureRecord, corner1, 112);
REX_CHECK_OFFSET(PictureRecord, anchor, 128);
REX_CHECK_OFFSET(PictureRecord, colour, 144);
REX_CHECK_OFFSET(PictureRecord, target_colour, 160);
REX_CHECK_OFFSET(PictureRecord, target_anchor, 176);
REX_CHECK_OFFSET(PictureRecord, state_b, 192);
REX_CHECK_OFFSET(PictureRecord, state_c, 200);
REX_CHECK_SIZE(PictureRecord, 208);

struct EventCameraSlot {
  rex::be<uint32_t> handle;       // +0
  rex::be<uint32_t> track;        // +4 EventTrackData
  rex::be<uint32_t> entry_index;  // +8
  rex::be<float> time;            // +12
  rex::be<float> time_step;       // +16
  rex::be<int32_t> play_count;    // +20
  uint8_t unused_24[8];
  CameraRecord camera;  // +32
  uint8_t unused_92[4];
};
REX_CHECK_OFFSET(EventCameraSlot, track, 4);
REX_CHECK_OFFSET(EventCameraSlot, entry_index, 8);
REX_CHECK_OFFSET(EventCameraSlot, time, 12);
REX_CHECK_OFFSET(EventCameraSlot, time_step, 16);
REX_CHECK_OFFSET(EventCameraSlot, play_count, 20);
REX_CHECK_OFFSET(EventCameraSlot, camera, 32);
REX_CHECK_SIZE(EventCameraSlot, 96);

// An entry of the EventLightBlock.
struct EventLightEntry {
  rex::be<uint32_t> handle;       // +0
  rex::be<uint32_t> track;        // +4 EventTrackData
  rex::be<uint32_t> scene_light;  // +8
  rex::be<uint32_t> entry_index;  // +12 track entry
  rex::be<float> time;            // +16 frames
  rex::be<float> time_step;       // +20
  rex::be<int32_t> play_count;    // +24
  uint8_t unused_28[4];
  Vec4 camera_light_colour;  // +32 of entry 0: the colour the camera light is given every frame
};
REX_CHECK_OFFSET(EventLightEntry, scene_light, 8);
REX_CHECK_OFFSET(EventLightEntry, entry_index, 12);
REX_CHECK_OFFSET(EventLightEntry, time, 16);
REX_CHECK_OFFSET(EventLightEntry, time_step, 20);
REX_CHECK_OFFSET(EventLightEntry, play_count, 24);
REX_CHECK_OFFSET(EventLightEntry, camera_light_colour, 32);
REX_CHECK_SIZE(EventLightEntry, 48);

struct EventDataSlot {
  rex::be<uint32_t> handle;  // +0
  rex::be<uint32_t> data;    // +4
};
REX_CHECK_SIZE(EventDataSlot, 8);

struct EventFileEntry {
  rex::be<uint32_t> handle;  // +0
  rex::be<uint32_t> data;    // +4
  rex::be<uint32_t> size;    // +8 size word of the finished request
};
REX_CHECK_SIZE(EventFileEntry, 12);

struct EventSoundFileRecord {
  EventFileEntry a;  // +0
  EventFileEntry b;  // +12
  EventFileEntry c;  // +24
};
REX_CHECK_OFFSET(EventSoundFileRecord, b, 12);
REX_CHECK_OFFSET(EventSoundFileRecord, c, 24);
REX_CHECK_SIZE(EventSoundFileRecord, 36);

using EventModelSlotTable = EventModelSlot[kScriptContextCount][kEventModelSlots];
using PictureRecordTable = PictureRecord[kScriptContextCount][kEventPictures];
using EventCameraSlotTable = EventCameraSlot[kScriptContextCount][kEventCameraSlots];
using EventLightBlock = EventLightEntry[kScriptContextCount][kEventLightEntries];
using EventDataSlotTable = EventDataSlot[kScriptContextCount][kEventDataSlots];
using EventSoundFileTable = EventSoundFileRecord[kScriptContextCount][kEventSoundFileRecords];
using EventSequenceFileTable = EventFileEntry[kScriptContextCount][kEventSequenceEntries];

REX_DECLARE_GLOBAL(EventModelSlotTable, gEventModelSlots);
REX_DECLARE_GLOBAL(PictureRecordTable, gPictureRecords);
REX_DECLARE_GLOBAL(EventCameraSlotTable, gEventCameraSlots);
REX_DECLARE_GLOBAL(EventLightBlock, gEventLights);
REX_DECLARE_GLOBAL(EventDataSlotTable, gEventDataSlots);
REX_DECLARE_GLOBAL(EventSoundFileTable, gEventSoundFiles);
// The sequence files, apart from the sound file records so that a sequence
// and sound file A of record 15 each keep their own handle.
REX_DECLARE_GLOBAL(EventSequenceFileTable, gEventSequenceFiles);

// The release functions take the record's guest address. Each releases every
// non-zero handle with LoaderReleaseData, frees its non-zero blocks and zeroes the record.
// Model slot: handles +0, +4, +8, the motion handles in order, then the blocks +120, +124, +8388.
void EventModelSlotRelease(uint32_t slot);
void PictureRecordRelease(uint32_t record);
void EventCameraSlotRelease(uint32_t slot);
// Also frees the entry's scene light.
void EventLightRelease(uint32_t entry);
void EventDataSlotRelease(uint32_t slot);
