// The system work block: the one 152,224-byte work record of the game layer,
// allocated once from the system heap at start-up and reached through
// gSystemWork. This header is the one definition of its fields' offsets; every
// area that reads or writes a field takes the offset from here. Where the
// model and sound code call a field by another name, that name follows in
// brackets.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// The address of the system work block, 0 before start-up and after teardown.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gSystemWork);
inline uint32_t SystemWorkBlock() { return *gSystemWork; }

// The reference at +864 becomes a copy of `reference`, whose own hold is then released.
void SystemWorkSetShared(uint32_t work, uint32_t reference);

inline constexpr uint32_t kSystemWorkSize = 152224;

// Immediate-mode primitive state.
inline constexpr uint32_t kWorkRenderState = 4;        // 152-byte render state block
inline constexpr uint32_t kWorkPrimGroup = 156;        // 68-byte primitive group
inline constexpr uint32_t kWorkTextureDesc = 224;      // 28-byte platform texture description
inline constexpr uint32_t kWorkTextureWidth = 226;     // u16
inline constexpr uint32_t kWorkTextureHeight = 228;    // u16
inline constexpr uint32_t kWorkTextureEntry = 252;     // texture-set entry of the bound texture
inline constexpr uint32_t kWorkBatchTextureMode = 256;
inline constexpr uint32_t kWorkBatchArgument = 260;
inline constexpr uint32_t kWorkBatchVertexFormat = 264;
inline constexpr uint32_t kWorkBatchVertexCount = 268;
inline constexpr uint32_t kWorkRectCorner = 272;       // 32 bytes: pending rectangle corner and its uv
inline constexpr uint32_t kWorkScreenOffsetX = 304;    // f32 [screen offset pair]
inline constexpr uint32_t kWorkScreenOffsetY = 308;    // f32
inline constexpr uint32_t kWorkScreenScaleX = 312;     // f32
inline constexpr uint32_t kWorkScreenScaleY = 316;     // f32
inline constexpr uint32_t kWorkUvTransform = 320;      // four f32 of batch kind 5
inline constexpr uint32_t kWorkStage1TextureIndex = 336;  // s32, -1 = none
inline constexpr uint32_t kWorkBatchMatrix = 352;      // 64-byte matrix of batch kind 5

// Render targets made at start-up: shared references.
inline constexpr uint32_t kWorkTargetDisplay = 416;
inline constexpr uint32_t kWorkTarget640x360 = 424;
inline constexpr uint32_t kWorkTargetDisplayK3F7 = 432;
// The region record [ViewSlotTable], +448 to +787: its first field is the
// shared reference to the 1024 x 1024 region target [target].
inline constexpr uint32_t kWorkRegionRecord = 448;
inline constexpr uint32_t kWorkRegionVector = 464;
inline constexpr uint32_t kWorkRegionMatrixA = 480;
inline constexpr uint32_t kWorkRegionMatrixB = 544;
inline constexpr uint32_t kWorkRegionSpaceMatrix = 608;
inline constexpr uint32_t kWorkRegionBaseMatrix = 672;
inline constexpr uint32_t kWorkRegionBounds = 736;
inline constexpr uint32_t kWorkRegionFactors = 752;
inline constexpr uint32_t kWorkRegionDirection = 768;
inline constexpr uint32_t kWorkRegionSlotCount = 784;  // s32 [used]
inline constexpr uint32_t kWorkTargetBindKind2 = 800;
// State of the front-end effect module.
inline constexpr uint32_t kWorkFrontTextureStage2 = 808;
inline constexpr uint32_t kWorkFrontTextureStage1 = 812;
inline constexpr uint32_t kWorkFrontDualConstant = 816;  // four f32
inline constexpr uint32_t kWorkFrontAuxConstant = 832;   // four f32
inline constexpr uint32_t kWorkTarget640x480 = 848;
inline constexpr uint32_t kWorkTarget320x720 = 856;
inline constexpr uint32_t kWorkSharedStageEffect = 864;
inline constexpr uint32_t kWorkCullPlanes = 872;  // six planes of four f64 [view planes]

// Model drawing and screen switches.
inline constexpr uint32_t kWorkViewPassActive = 1064;      // u8 [force-immediate flag]
inline constexpr uint32_t kWorkRegionEnableDraw = 1065;    // u8 [partFlagA]
inline constexpr uint32_t kWorkRegionEnableGlobal = 1066;  // u8
inline constexpr uint32_t kWorkPixelOverride = 1067;       // u8
inline constexpr uint32_t kWorkOverrideProgram = 1068;     // u8
inline constexpr uint32_t kWorkOverrideColour3 = 1072;     // f32
inline constexpr uint32_t kWorkOverrideColour1 = 1076;     // f32
inline constexpr uint32_t kWorkOverrideColour2 = 1080;     // f32
inline constexpr uint32_t kWorkStencilSwitch = 1084;       // u8 [screenQuadMode]
inline constexpr uint32_t kWorkSideBarMode = 1085;         // u8
inline constexpr uint32_t kWorkSideBarRequest = 1087;      // u8
inline constexpr uint32_t kWorkSideBarTextured = 1088;     // u8
inline constexpr uint32_t kWorkCullOverride = 1089;        // u8
inline constexpr uint32_t kWorkCullMode = 1092;            // s32
inline constexpr uint32_t kWorkAuxTextureSwitch = 1096;    // u8
inline constexpr uint32_t kWorkSideBarWidth = 1100;        // f32
inline constexpr uint32_t kWorkSideBarPackage = 1104;      // heap block freed with the work block
inline constexpr uint32_t kWorkLightColourSwitch = 1108;   // u8 [partFlagB]
inline constexpr uint32_t kWorkSideBarTexture = 1112;      // s32
inline constexpr uint32_t kWorkModelDrawValue = 1116;      // s32, -1 = default
inline constexpr uint32_t kWorkBattleFlag = 1120;          // u8
inline constexpr uint32_t kWorkProgramOverrideB = 1121;    // u8

// The registries of data blocks that own render resources (vectors of u32),
// then the bound resource package and list E (a vector of shared references).
inline constexpr uint32_t kWorkListA = 1124;  // relocated data files
inline constexpr uint32_t kWorkListB = 1140;  // pool blocks and run-time texture sets
inline constexpr uint32_t kWorkListC = 1156;  // battle effect and event blocks
inline constexpr uint32_t kWorkListD = 1172;  // stage and effect data
inline constexpr uint32_t kWorkBoundPackage = 1188;
inline constexpr uint32_t kWorkListE = 1192;

inline constexpr uint32_t kWorkSoundDriver = 1208;  // SoundDriver record
inline constexpr uint32_t kSoundDriverSize = 150672;
inline constexpr uint32_t kWorkMessageWindow = 151880;  // 48-byte message window [MessageRecord]
inline constexpr uint32_t kMessageWindowSize = 48;
inline constexpr uint32_t kWorkDataRootWord = 151928;
inline constexpr uint32_t kWorkDataRoot = 151932;  // NUL-terminated path prefix
inline constexpr uint32_t kDataRootCapacity = 256;
inline constexpr uint32_t kWorkLightColourA = 152192;  // four f32
inline constexpr uint32_t kWorkLightColourB = 152208;  // four f32

// A registry list: a vector of 32-bit values on the system heap.
struct WorkList {
  rex::be<uint32_t> begin;
  rex::be<uint32_t> end;
  rex::be<uint32_t> capacity_end;
  rex::be<uint32_t> allocator;  // the system heap object
};
REX_CHECK_SIZE(WorkList, 16);

static_assert(kWorkSoundDriver + kSoundDriverSize == kWorkMessageWindow);
static_assert(kWorkMessageWindow + kMessageWindowSize == kWorkDataRootWord);
static_assert(kWorkLightColourB + 16 == kSystemWorkSize);
