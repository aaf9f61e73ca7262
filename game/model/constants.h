// Values of the models, motion and drawing code that the program image would
// supply and that nothing else fixes: chosen here, once. Those the game's
// model and motion files depend on are marked so in docs/decisions.md.
#pragma once

#include <cstdint>

namespace qvr1::model {

// A model has 1 to kMaxNodes nodes: an instance's pose table and node maps
// hold that many entries; switch trees are limited alike.
inline constexpr int32_t kMaxNodes = 256;
// The deepest node tree taken: each level of a walk holds one matrix stack
// entry, a drawn mesh one more, and the callers keep a few of their own.
inline constexpr int32_t kMaxTreeDepth = 24;
// The bind slots of motion sets on an instance.
inline constexpr int32_t kMotionSlots = 16;
// A node or track name: a zero-terminated name in 32 bytes.
inline constexpr uint32_t kNameBytes = 32;

// The node looked up for an instance's base node (fighters adjust its height).
inline constexpr const char* kBaseNodeName = "Hips";
// The type tag of model files that have no switch tree to select in.
inline constexpr const char* kNoSelectionTag = "MDN";

// A playback time no player reaches: times are never negative.
inline constexpr float kNoTime = -1.0f;
// The y factor of MatrixToUnitSquare: texture rows run downwards while y runs up.
inline constexpr float kUnitSquareScaleY = -1.0f;
// View depth to deferred sort key: the eye looks along -z, so farther parts
// get larger keys and are drawn first; 1/256 of a unit apart still sort apart.
inline constexpr float kDepthKeyScale = -256.0f;
// Whether switch trees are culled like plain trees.
inline constexpr uint8_t kSwitchCullInitial = 1;

// The weights of the colour channels in a scene light's importance (and an
// animated light's colour.w): the luma weights of standard-definition video.
inline constexpr float kLumaR = 0.299f;
inline constexpr float kLumaG = 0.587f;
inline constexpr float kLumaB = 0.114f;

// The camera fit: the box starts empty (its minimum above and its maximum
// below any coordinate), the camera stands 100 units behind the target, and a
// posed node without a bounding sphere counts as a sphere of radius 1.
inline constexpr float kFitBoundsInitMin = 3.0e38f;
inline constexpr float kFitBoundsInitMax = -3.0e38f;
inline constexpr float kFitDistanceInitial = 100.0f;
inline constexpr float kFitLeafRadiusInitial = 1.0f;
inline constexpr float kFitInnerRadiusInitial = 1.0f;

// The message window (sizes and positions in virtual screen units). It opens
// and closes in 8 frames; its box holds the 424 x 70 message image with a
// margin, and the choice box hangs from its bottom edge: the 40 x 46 labels
// of the console's default language, one 23-unit row for each item, so that
// the shade covers exactly the label of the item not chosen. The dimming
// halves the screen behind the window, which stays in view around it; the same
// value is the red of style 0's box and the green of style 1's.
inline constexpr float kMessageFadeStep = 0.125f;
inline constexpr float kMessageDimAlpha = 0.5f;
inline constexpr float kMessageTint = 0.25f;
inline constexpr float kMessageRaise = 23.0f;
inline constexpr float kMessageHalfWidth = 240.0f;
inline constexpr float kMessageHalfHeight = 56.0f;
inline constexpr float kMessageFrameWidth = 2.0f * kMessageHalfWidth;
inline constexpr float kMessageFrameHeight = 2.0f * kMessageHalfHeight;
inline constexpr float kMessageDimDepth = 0.0f;
inline constexpr float kMessageBodyDepth = 0.0f;
inline constexpr float kMessageFrameDepth = 0.0f;
inline constexpr float kMessageTextDepth = 0.0f;
inline constexpr float kChoiceBoxLeft = 20.0f;
inline constexpr float kChoiceBoxWidth = 40.0f;
inline constexpr float kChoiceRowHeight = 23.0f;
inline constexpr float kChoiceBoxHeight = 2.0f * kChoiceRowHeight;
inline constexpr float kChoiceBoxDepth = 0.0f;
inline constexpr float kChoiceShadeDepth = 0.0f;
// The labels lie on the box: the depth test lets a draw through only at the
// depth of what is under it or nearer.
inline constexpr float kChoiceLabelDepth = kChoiceBoxDepth;

}  // namespace qvr1::model
