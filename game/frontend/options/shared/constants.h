// Constants of the large menu module. The game image holds their values; the
// module's art (sheets 1696/1698, texture package 1697) must agree with them.
#pragma once

#include <array>
#include <cstdint>

#include "game/render/batch/screen_offset.h"

namespace options {

// Placement: the share of a texture's width that centres it on its anchor;
// the depth step of an animated sprite in front of its anchor.
inline constexpr float kCentreFactor = 0.5f;
inline constexpr float kSmallStep = 1.0f;
// The layout area the background picture covers, its depth and far texture corner:
// the front end's 960 x 448 layout, whose width the render core centres.
inline constexpr float kLayoutWidth = kScreenLayoutWidth;
inline constexpr float kLayoutHeight = 448.0f;
inline constexpr float kBackgroundDepth = 100.0f;
inline constexpr float kBackgroundU1 = kLayoutWidth;
inline constexpr float kBackgroundV1 = kLayoutHeight;
// The grey of the data item's plate while nobody is signed in.
inline constexpr float kGreyLevel = 0.5f;

// Files (archive index in the high 16 bits, entry in the low 16).
inline constexpr int32_t kBackgroundFile = 1695;
inline constexpr int32_t kTexturePackageFile = 1697;
inline constexpr int32_t kLayoutSheetFile = 1696;
inline constexpr int32_t kAnimationFile = 1700;
inline constexpr int32_t kPreviewSoundFile = 1699;
inline constexpr int32_t kQuestionFile = 2573;
inline constexpr int32_t kDialogSheetAFile = 1328;
inline constexpr int32_t kDialogFile1277 = 1277;
inline constexpr int32_t kDialogFile1278 = 1278;
inline constexpr int32_t kDialogSheetBFile = 2572;
inline constexpr int32_t kDisplaySheetFile = 1698;
inline constexpr std::array<int32_t, 4> kPadFiles = {1750, 1751, 1749, 0x20005};
// The menu music.
inline constexpr int32_t kMusicEntry = 1262;

// Tasks: the main task and the background (group 8; classes 2 and 8), the
// sprite group's elements and draw-list task, the animated sprites (0x6100 + n).
inline constexpr uint32_t kMainPriority = 0x6000;
inline constexpr uint32_t kBackgroundPriority = 0x6EFF;
inline constexpr uint32_t kGroupBits = 8;
inline constexpr uint32_t kMainClassBits = 2;
inline constexpr uint32_t kBackgroundClassBits = 8;
inline constexpr uint32_t kGroupTextureParam = 0x7000;
inline constexpr uint32_t kGroupSlots = 67;
inline constexpr uint32_t kGroupPriority = 0x6F00;
inline constexpr uint32_t kAnimSpritePriority = 0x6100;
inline constexpr uint32_t kAnimSpriteParam = 0x8F00;
inline constexpr const char* kMainTaskName = "big menu";
inline constexpr const char* kBackgroundTaskName = "big menu bg";
// The background rectangle's draw flags.
inline constexpr uint32_t kBackgroundDrawFlags = 0x40000424;

// Timings: the fade-in wait and the intro before the cursor shows.
inline constexpr int32_t kFadeInFrames = 30;
inline constexpr int32_t kIntroFrames = 97;

// Menu sounds.
inline constexpr int32_t kSoundMove = 2;
inline constexpr int32_t kSoundConfirm = 3;
inline constexpr int32_t kSoundBack = 5;
inline constexpr int32_t kSoundRefused = 6;

// The question window: message data words and the choice's index.
inline constexpr int32_t kQuestionImageIndex = 1;
inline constexpr int32_t kQuestionStyle = 0;
inline constexpr uint32_t kQuestionFlags = 5;
inline constexpr int32_t kQuestionChoiceIndex = 3;

// The top menu: six items, each with its anchor layout image and text texture.
// The anchors are images of their own: the pages' row looks (87 to 95) loop
// through their first key, which an anchor's place would hold.
inline constexpr int32_t kTopItems = 6;
inline constexpr int32_t kRulesItem = 0;
inline constexpr int32_t kDataItem = 1;
inline constexpr int32_t kControllerItem = 2;
inline constexpr int32_t kDisplayItem = 3;
inline constexpr int32_t kSoundItem = 4;
inline constexpr int32_t kLeaveItem = 5;
struct TopItem {
  int32_t anchor;
  int32_t texture;
};
inline constexpr std::array<TopItem, kTopItems> kTopItemTable = {
    {{96, 1}, {97, 2}, {98, 3}, {99, 4}, {100, 5}, {101, 6}}};

// The save dialog opened on leaving with unsaved changes: its kind and question.
inline constexpr int32_t kLeaveDialogKind = 4;
inline constexpr int32_t kDialogQuestion = 34;

// The display level's share per step below 255, and the default level's share.
inline constexpr float kLevelFraction = 1.0f / 255.0f;
inline constexpr int32_t kDisplayLevelDefault = 51;
inline constexpr float kLevelDefaultFraction = static_cast<float>(255 - kDisplayLevelDefault) * kLevelFraction;

}  // namespace options

namespace options {

// The stored settings inside the game state (GameSettings, game_state.h):
// the volumes, the three rules values and the eight position words.
inline constexpr uint32_t kMusicVolume = 0;   // stream channel 0
inline constexpr uint32_t kEffectVolume = 1;  // menu sounds
inline constexpr uint32_t kStreamVolume = 2;  // the other stream channels
inline constexpr uint32_t kRulesA = 0;
inline constexpr uint32_t kRulesB = 1;
inline constexpr uint32_t kRulesTime = 2;
inline constexpr uint32_t kScreenOffsetX = 0;
inline constexpr uint32_t kScreenOffsetY = 1;

}  // namespace options

namespace options {

// The settings pages' panel fades in and out over 20 frames.
inline constexpr float kFadeStep = 0.05f;

}  // namespace options

namespace options {

// The sound page: a volume step and the snaps at the ends; the volume snap to
// tenths (n = (5 - trunc(v x kVolumeScaleIn)) / 10, then n x 10 x kVolumeScaleOut);
// the gauge's length and the tint of a gauge bar without the cursor.
inline constexpr float kVolumeStep = 0.1f;
inline constexpr float kVolumeSnapHigh = 0.95f;
inline constexpr float kVolumeScaleIn = -100.0f;
inline constexpr float kVolumeScaleOut = 0.01f;
inline constexpr float kGaugeLength = 160.0f;
inline constexpr float kGaugeTintA = 0.5f;
inline constexpr float kGaugeTintB = 1.0f;

}  // namespace options

namespace options {

// The controller page: its tasks (main-task page states, the sides at 0x6001
// and 0x6002, the model displays at 0x6F01 and 0x6F02 of class 4, the
// vibration tests at 0x6100), the 20-frame vibration test, the controller
// picture's place and depth, and the shifts of the part placers.
inline constexpr uint32_t kPadSidePriority = 0x6001;
inline constexpr uint32_t kPadModelPriority = 0x6F01;
inline constexpr uint32_t kPadModelClassBits = 4;
inline constexpr uint32_t kPadTestPriority = 0x6100;
inline constexpr int32_t kPadTestFrames = 20;
inline constexpr const char* kPadSideTaskName = "pad side";
inline constexpr const char* kPadModelTaskName = "pad model";
inline constexpr const char* kPadTestTaskName = "pad vibration";
inline constexpr float kPadModelDepth = 10.0f;
// A 240 x 120 picture in the upper part of each side of the 960 x 448 layout, above the
// side's help line and rows, centred on (250, 164) and (650, 164).
inline constexpr float kPadModelSideOffset = 400.0f;
inline constexpr float kPadModelX0 = 130.0f;
inline constexpr float kPadModelY0 = 104.0f;
inline constexpr float kPadModelX1 = 370.0f;
inline constexpr float kPadModelY1 = 224.0f;
inline constexpr float kPadModelZ = 10.0f;
inline constexpr uint32_t kPadModelDrawFlags = 0x40000926;
inline constexpr float kPadPartCentre = 0.5f;
inline constexpr float kPadShiftXA = 8.0f;
inline constexpr float kPadShiftYA = 4.0f;
inline constexpr float kPadShiftXB = 8.0f;
inline constexpr float kPadShiftYB = 4.0f;

}  // namespace options

namespace options {

// The display page's views: the fade's length as a float, the backdrop's
// width-to-scale factor, its crop share when the picture ratio is not the
// reference ratio (and the tolerance of that check), the level gauge's travel
// and the default level's knob place, and the layout view's press step.
inline constexpr float kFadeLength = 20.0f;
inline constexpr float kWidthToScale = 1.0f / kLayoutWidth;
inline constexpr float kCropFactor = 0.75f;
inline constexpr float kScreenRatioRef = 16.0f / 9.0f;
inline constexpr float kScreenRatioTolerance = 0.01f;
inline constexpr float kLevelTravel = 320.0f;
inline constexpr float kLevelDefaultOffset = kLevelDefaultFraction * kLevelTravel;
inline constexpr float kPressStep = 0.0125f;

}  // namespace options

namespace options {

// The layout preview: its draw flags (with and without the state pair), the
// data-block parameter of its sheet, the sort depths of its fixed rows and
// the placement of its pictures inside the layout area. Items c and d rest in
// the layout's bottom corners, mirrored about its middle inside what a 16:9
// output shows (x 82 to 878) however the picture's offset moves them: item
// c's mark and box start 120 right of its x (the shift is subtracted), item
// d's box 660 and its mark 800 right of its x.
inline constexpr uint32_t kPreviewPairFlags = 0x40008926;
inline constexpr uint32_t kPreviewPlainFlags = 0x40000926;
inline constexpr uint32_t kPreviewDataParam = 0x8F80;
inline constexpr uint32_t kPreviewPairColour = 0x00FFFFFF;
inline constexpr float kDepthBoxA = 50.0f;
inline constexpr float kDepthMarkB = 83.0f;
inline constexpr float kDepthBoxB = 53.0f;
inline constexpr float kDepthMarkC = 82.0f;
inline constexpr float kDepthBoxC = 52.0f;
inline constexpr float kDepthMarkD = 81.0f;
inline constexpr float kDepthBoxD = 51.0f;
inline constexpr float kCentreBias = 2.0f;
inline constexpr float kEdgeInset = 24.0f;
inline constexpr float kInsetBDropY = 4.0f;
inline constexpr float kPosCShiftX = -120.0f;
inline constexpr float kPosDropY = 360.0f;
inline constexpr float kBoxCLiftY = 8.0f;
inline constexpr float kInsetCMarginX = 6.0f;
inline constexpr float kPosDShiftX = 800.0f;
inline constexpr float kBoxDShiftX = 140.0f;
inline constexpr float kBoxDLiftY = 8.0f;
inline constexpr float kFixedX = 460.0f;
inline constexpr float kFixedY = 204.0f;
// The two captions stand one over the other between items c and d.
inline constexpr float kCaptionY1 = 334.0f;
inline constexpr float kCaptionY2 = 376.0f;
inline constexpr float kGuideTop = 24.0f;
inline constexpr float kGuideBottom = 424.0f;
inline constexpr float kGuideRight = 936.0f;

}  // namespace options
