// Constants of the front resource set and its screen. The game image holds
// their values at addresses the code here does not read; these are chosen once here.
#pragma once

#include <cstdint>

#include "game/frontend/resource_set/front_resource_set.h"

namespace resource_set {

// The model task: priority 0x6000, group 8, class 2.
inline constexpr uint32_t kModelTaskPriority = 0x6000;
inline constexpr uint32_t kModelTaskGroupBits = 8;
inline constexpr uint32_t kModelTaskClassBits = 2;
inline constexpr const char* kModelTaskName = "front set models";

// The model chain's columns: per model slot its model file, the motion of its
// binding, the motion of its instance and its texture package, requested in
// this order. Model 3 has no binding motion.
enum ChainColumn : int32_t {
  kModel1,
  kBindMotion1,
  kMotion1,
  kPackage1,
  kModel2,
  kBindMotion2,
  kMotion2,
  kPackage2,
  kModel3,
  kMotion3,
  kPackage3,
  kChainColumns,
};
enum ColumnKind : int32_t { kColumnModel, kColumnBindMotion, kColumnMotion, kColumnPackage };
struct ChainColumnInfo {
  int32_t slot;
  ColumnKind kind;
};
inline constexpr ChainColumnInfo kChainColumnInfo[kChainColumns] = {
    {0, kColumnModel}, {0, kColumnBindMotion}, {0, kColumnMotion},  {0, kColumnPackage},
    {1, kColumnModel}, {1, kColumnBindMotion}, {1, kColumnMotion},  {1, kColumnPackage},
    {2, kColumnModel}, {2, kColumnMotion},     {2, kColumnPackage},
};
inline constexpr int32_t kNoFile = -1;
// The archive entries of each variant's models, by column; kNoFile skips the column.
inline constexpr int32_t kChainFiles[kFrontSetVariants][kChainColumns] = {
    {303, 304, 302, 305, kNoFile, kNoFile, kNoFile, kNoFile, kNoFile, kNoFile, kNoFile},
    {272, kNoFile, 271, 273, 275, kNoFile, 274, 276, kNoFile, kNoFile, kNoFile},
    {288, 289, 287, 290, 292, 293, 291, 294, kNoFile, kNoFile, kNoFile},
    {307, 308, 306, 309, 311, kNoFile, 310, 312, 314, 313, 315},
    {256, 257, 255, 258, kNoFile, kNoFile, kNoFile, kNoFile, kNoFile, kNoFile, kNoFile},
    {296, 297, 295, 298, 300, kNoFile, 299, 301, kNoFile, kNoFile, kNoFile},
    {266, kNoFile, 265, 267, kNoFile, kNoFile, kNoFile, kNoFile, kNoFile, kNoFile, kNoFile},
    {282, kNoFile, 281, 283, 285, kNoFile, 284, 286, kNoFile, kNoFile, kNoFile},
    {269, kNoFile, 268, 270, kNoFile, kNoFile, kNoFile, kNoFile, kNoFile, kNoFile, kNoFile},
    {278, 279, 277, 280, kNoFile, kNoFile, kNoFile, kNoFile, kNoFile, kNoFile, kNoFile},
};

}  // namespace resource_set

namespace resource_set {

// Elements of the screen's sprite group: the picture (image 39 + variant), the two elements coloured per
// variant, the entries (element 10 + variant) and the cursor on the selected entry.
inline constexpr int32_t kPictureElement = 0;
inline constexpr int32_t kFirstPictureImage = 39;
inline constexpr int32_t kColouredElements[] = {2, 4};
inline constexpr int32_t kFirstEntryElement = 10;
inline constexpr int32_t kCursorElement = 19;
inline constexpr int32_t kCursorConfirmedImage = 10;
// The leave: frames from the confirm, the alternate mode's candidates (the first `level` count), and the
// scene posted for the front menu's entry modes 2 and 4.
inline constexpr int32_t kLeaveFrames = 100;
inline constexpr int32_t kAltOrder[kFrontSetMaxLevel] = {4, 3, 5, 2, 6, 1, 7, 0, 8};
inline constexpr uint8_t kEntryModeSceneA = 2;
inline constexpr int32_t kLeaveSceneA = 14;
inline constexpr uint8_t kEntryModeSceneB = 4;
inline constexpr int32_t kLeaveSceneB = 20;

}  // namespace resource_set

namespace resource_set {

// The screen's tasks: the screen (group 8, class 8, as the front menu's), the holder and the animated sprite.
inline constexpr uint32_t kScreenTaskPriority = 0x6000;
inline constexpr uint32_t kScreenGroupBits = 8;
inline constexpr uint32_t kScreenClassBits = 8;
inline constexpr const char* kScreenTaskName = "resource set";
inline constexpr uint32_t kHolderTaskPriority = 0x6100;
inline constexpr const char* kHolderTaskName = "resource holder";
inline constexpr uint32_t kAnimSpritePriority = 0x61F0;
inline constexpr uint32_t kAnimSpriteParam = 0x8F00;
// The sprite group: 20 elements from priority 0x6F00, its sheet parameter 0x7000.
inline constexpr uint32_t kGroupTextureParam = 0x7000;
inline constexpr uint32_t kGroupElements = 20;
inline constexpr uint32_t kGroupPriority = 0x6F00;
// The screen's own sound bank (files 451 and 452) goes to sound slot 1; its menu sounds play on bank 0.
inline constexpr int32_t kBankSlot = 1;
inline constexpr int32_t kSoundConfirm = 3;
inline constexpr int32_t kSoundMove = 2;
// The platform hook's arguments after the files are in.
inline constexpr uint32_t kHookFilesInA = 10;
inline constexpr uint32_t kHookFilesInB = 1;
inline constexpr int32_t kEntriesFrame = 50;  // the frame of the entries' state that creates them
// Elements and their images, mode and follow-up image (see the screen's description).
struct ElementImage {
  int32_t element, image, mode, next;
};
inline constexpr int32_t kNoNext = -1;
inline constexpr ElementImage kFixedPicture{1, 2, 0, kNoNext};
inline constexpr ElementImage kDepthPicture{3, 3, 0, kNoNext};
inline constexpr ElementImage kColouredPictureA{2, 4, 0, kNoNext};
inline constexpr ElementImage kColouredPictureB{4, 5, 0, kNoNext};
inline constexpr ElementImage kOpeningA{5, 0, 2, 1};
inline constexpr ElementImage kOpeningB{6, 6, 2, 7};             // its finished animation opens the screen
inline constexpr ElementImage kEntryModePictureA{9, 17, 3, 18};  // front menu entry mode 2
inline constexpr ElementImage kEntryModePictureB{9, 19, 3, 20};
inline constexpr ElementImage kCursor{kCursorElement, 8, 3, 9};
inline constexpr ElementImage kRightMarkerOpen{7, 14, 3, 15};
inline constexpr ElementImage kRightMarkerMoved{7, 16, 3, 15};
inline constexpr ElementImage kRightMarkerAway{7, 16, -1, kNoNext};
inline constexpr ElementImage kLeftMarkerOpen{8, 11, 3, 12};
inline constexpr ElementImage kLeftMarkerMoved{8, 13, 3, 12};
inline constexpr ElementImage kLeftMarkerAway{8, 13, -1, kNoNext};
inline constexpr ElementImage kCursorBack{kCursorElement, 9, 1, kNoNext};
// Entry v shows image 21 + 2v, then 22 + 2v, in mode 3.
inline constexpr int32_t kFirstEntryImage = 21;
inline constexpr int32_t kEntryMode = 3;
inline constexpr uint32_t kSpriteOpenedBit = 0x4;  // an element's state once its opening animation has run through
// The entries in the order they are shown (the alternate mode's candidates are the first `level` of them too).
inline constexpr const auto& kEntryOrder = kAltOrder;
inline constexpr float kEntryDimmed = 0.5f;
// Floats of the game image.
inline constexpr uint32_t kFirstDepthOfElement4 = 0x82025094;
inline constexpr uint32_t kEntriesDepthOfElement4 = 0x82025030;
inline constexpr uint32_t kEntryModePictureDepth = 0x8201B19C;
inline constexpr uint32_t kEvenLevelShift = 0x8201CF98;
inline constexpr uint32_t kLightDirection[3] = {0x82024518, 0x82024D60, 0x82024514};
inline constexpr uint32_t kModelTurn = 0x8200099C;
inline constexpr int32_t kLights = 4;
// The selection's range by `level`: the lowest and highest variant the moves reach.
struct VariantRange {
  int32_t lowest, highest;
};
inline constexpr VariantRange kVariantRange[kFrontSetMaxLevel + 1] = {{3, 5}, {3, 5}, {3, 5}, {3, 5}, {2, 5},
                                                                      {2, 6}, {1, 6}, {1, 7}, {0, 7}, {0, 8}};
inline constexpr uint16_t kDirectionBits = 0xF0;  // up, right, down, left
inline constexpr int32_t kAllSounds = -1;

}  // namespace resource_set
