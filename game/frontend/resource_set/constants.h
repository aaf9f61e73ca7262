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
