// Constants of screen file M. The floats live in the game image at the
// addresses named here and are read where they lie; the art of files 665 to
// 669 must agree with the image numbers.
#pragma once

#include <array>
#include <cstdint>

#include "rex/memory/guest_access.h"

namespace screen_m {

inline float ImageFloat(uint32_t address) { return rex::Load<float>(address); }

// Floats of the game image.
inline constexpr uint32_t kHalfSize = 0x820007D4;  // the share of an image's size that centres it
inline constexpr uint32_t kScreenWidth = 0x8201B1C8;
inline constexpr uint32_t kScreenHeight = 0x8201C8E8;
inline constexpr uint32_t kCoverDepth = 0x82024D20;  // the black quad of pages A and D
inline constexpr uint32_t kQuadDepth = 0x8201CDD4;   // the darkening quad of pages B and C
inline constexpr uint32_t kGrey = 0x82000978;        // page A's quad colour
inline constexpr uint32_t kFadeStep = 0x8201B770;
inline constexpr uint32_t kFadeStepSlow = 0x8201B788;
inline constexpr uint32_t kPairDepth = 0x82024CFC;
// Page C's row and its current position.
inline constexpr uint32_t kCurrentRowDepth = 0x82024D34;
inline constexpr uint32_t kRowScale = 0x820009F8;
inline constexpr uint32_t kGrowStep = 0x8201C994;
inline constexpr uint32_t kPulseRate = 0x8201CB9C;
inline constexpr uint32_t kPulseAmplitude = 0x8201E770;
inline constexpr uint32_t kPulseBase = 0x82024D0C;
// Page D's view, fog and panel run.
inline constexpr uint32_t kCameraX = 0x82024518;
inline constexpr uint32_t kCameraY = 0x82024D60;
inline constexpr uint32_t kCameraZ = 0x82024514;
inline constexpr uint32_t kFogAux = 0x82000990;
inline constexpr uint32_t kFogStart = 0x8201B20C;
inline constexpr uint32_t kFogEnd = 0x8201CB2C;
inline constexpr uint32_t kRunSpeed = 0x82024D08;
inline constexpr uint32_t kRunRiseY = 0x82024ADC;
inline constexpr uint32_t kRunBaseY = 0x82024D04;
inline constexpr uint32_t kRunDepthZ = 0x8201D390;
inline constexpr uint32_t kRunBaseZ = 0x8201E8AC;
// The shared draws.
inline constexpr uint32_t kPanelBackDepth = 0x82024CF8;
inline constexpr uint32_t kPanelAngle = 0x82023F80;
inline constexpr uint32_t kPanelHalf = 0x82024BA8;
inline constexpr uint32_t kPanelFar = 0x8201B20C;
inline constexpr uint32_t kPanelDepth = 0x82024CF4;
inline constexpr uint32_t kPanelTexels = 0x82024CF0;
inline constexpr uint32_t kBandTop = 0x820244F8;
inline constexpr uint32_t kPairX = 0x8201CCE0;
inline constexpr uint32_t kPairY0 = 0x8201C9BC;
inline constexpr uint32_t kPairY1 = 0x820244F8;

// Writable records of the image: page D's light set, page C's stream table.
inline constexpr uint32_t kLightSet = 0x8230AF90;
inline constexpr uint32_t kStreamTable = 0x82309D28;

// Tasks: group 8, class 8 for every page and holder.
inline constexpr uint32_t kGroupBits = 8;
inline constexpr uint32_t kClassBits = 8;
inline constexpr uint32_t kPagePriority = 0x6000;
inline constexpr uint32_t kPageBPriority = 0xC000;
inline constexpr uint32_t kElementPriority = 0x6F00;
inline constexpr uint32_t kPageBElementPriority = 0xCF00;
inline constexpr uint32_t kHolderPriority = 0x6800;
inline constexpr uint32_t kGroupParam = 0x4500;
inline constexpr uint32_t kPageDGroupParam = 0x4580;
inline constexpr uint32_t kPageASlots = 11;
inline constexpr uint32_t kPageDSlots = 13;
inline constexpr uint32_t kTallySlots = 43;  // pages B and C
inline constexpr uint32_t kPairParam = 0x8F00;
inline constexpr uint32_t kPanelParam = 0xA000;
inline constexpr const char* kPageATaskName = "screen M A";
inline constexpr const char* kPageBTaskName = "screen M B";
inline constexpr const char* kPageCTaskName = "screen M C";
inline constexpr const char* kPageDTaskName = "screen M D";
inline constexpr const char* kHolderTaskName = "screen M hold";

// Element states (SpriteGetState).
inline constexpr int32_t kPlayedThrough = 2;
inline constexpr int32_t kFollowUpBit = 0x4;
inline constexpr int32_t kLoopedBit = 0x2;

// Pad bits: Start, A or Start.
inline constexpr uint16_t kStartBit = 0x0008;
inline constexpr uint16_t kGoBits = 0x4008;

// Sounds of bank 0 and streams.
inline constexpr int32_t kSoundMove = 2;
inline constexpr int32_t kSoundConfirm = 3;
inline constexpr int32_t kSoundBack = 5;
inline constexpr int32_t kSoundTick = 14;
inline constexpr int32_t kSoundTallyDone = 15;
inline constexpr uint32_t kPageATitleStream = 1269;
inline constexpr uint32_t kPageBStream = 1190;
inline constexpr uint32_t kPageCStream = 1188;
inline constexpr uint32_t kPageDOpenStream = 79;
inline constexpr uint32_t kPageDRunStream = 1271;
inline constexpr uint32_t kPageDStepsStream = 1272;
inline constexpr uint32_t kPageDWaitStream = 1273;
inline constexpr uint32_t kPageDFirstShowStream = 1274;

// Scene requests and transition types.
inline constexpr int32_t kSceneFront = 5;
inline constexpr int32_t kSceneAfterTally = 25;
inline constexpr int32_t kSceneSeries = 26;
inline constexpr int32_t kSceneOpening = 27;
inline constexpr int32_t kScenePosition = 28;
inline constexpr int32_t kCoverBack = 7;
inline constexpr int32_t kCoverTally = 9;
inline constexpr int32_t kCoverPage = 10;

// The tally: points a frame, a tick every 10 frames, the total's ceiling.
inline constexpr int32_t kTallyStep = 33;
inline constexpr int32_t kTickFrames = 10;
inline constexpr int32_t kTotalCeiling = 999999;

// Series positions page C is built for.
inline constexpr int32_t kFirstPosition = 1;
inline constexpr int32_t kLastPosition = 10;
inline constexpr int32_t kRowElements = 11;
inline constexpr std::array<int32_t, kLastPosition> kSecondStreamFrames = {500, 700, 700, 650, 500,
                                                                           750, 830, 700, 890, 730};
inline constexpr int32_t kWaitWrapFrame = 930;
inline constexpr int32_t kWaitWrapStep = 30;

// Page D's holder image for each slot.
inline constexpr int32_t kHolderSlots = 11;
inline constexpr std::array<int32_t, kHolderSlots> kHolderImages = {3, 5, 11, 7, 13, 8, 14, 9, 15, 10, 16};

}  // namespace screen_m
