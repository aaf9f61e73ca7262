// Constants of the front-end widgets. The game image holds their values at
// addresses the code here does not read; these are chosen once here.
#pragma once

#include <cstdint>

namespace widgets {

// The animated sprite: a task of group 8, class 2; a cross-fade takes 16 frames.
inline constexpr uint32_t kAnimSpriteGroupBits = 8;
inline constexpr uint32_t kAnimSpriteClassBits = 2;
inline constexpr float kAnimSpriteFadeStep = 0.0625f;
inline constexpr const char* kAnimSpriteName = "anim sprite";
// Its quad: draw flags, render-state word and the texel inset of its first corner.
inline constexpr uint32_t kAnimSpriteDrawFlags = 0x40000926;
inline constexpr uint64_t kAnimSpriteStateB = 68;
inline constexpr float kAnimSpriteTexelInset = 0.5f;

// The stream queue: a task of group 8, class 2 holding up to 38 archive entries.
inline constexpr uint32_t kStreamQueueGroupBits = 8;
inline constexpr uint32_t kStreamQueueClassBits = 2;
inline constexpr const char* kStreamQueueName = "stream queue";
inline constexpr int32_t kStreamQueueCapacity = 38;
inline constexpr int16_t kStreamQueueWaitFrames = 10;

}  // namespace widgets

namespace widgets {

// The skill card: tasks of group 2, class 0x800000.
inline constexpr uint32_t kSkillCardGroupBits = 2;
inline constexpr uint32_t kSkillCardClassBits = 0x800000;
inline constexpr const char* kSkillCardElementName = "card element";
inline constexpr const char* kSkillCardAnimName = "card anim";
inline constexpr const char* kSkillCardControlName = "skill card";
inline constexpr uint32_t kSkillCardSheetParam = 0x50000;
inline constexpr uint32_t kSkillCardOverlayParam = 0x60000;
// Zooms take 8 frames each way, a flip 4 frames to close and 4 to open, so a
// card hidden is gone well within its users' 25-frame wait.
inline constexpr float kSkillCardZoomInSpeed = 0.125f;
inline constexpr float kSkillCardZoomOutSpeed = -0.125f;
inline constexpr float kSkillCardFlipOpenSpeed = 0.25f;
inline constexpr float kSkillCardFlipCloseSpeed = -0.25f;
// The part value of slots 2 to 5 on a one-faced card.
inline constexpr float kSkillCardOneFacedPart = 4.0f;
// The effect element's absolute position.
inline constexpr float kSkillCardEffectX = 320.0f;
inline constexpr float kSkillCardEffectY = 240.0f;
inline constexpr float kSkillCardEffectZ = 10.0f;
// The overlays: their centre's depth (also the y offset of overlay 2), their
// own z offset, which brings them to 0.3, in front of the card's faces (the
// nearer draws over the deeper), and the offsets of overlays 0 to 4.
inline constexpr float kSkillCardOverlayDepth = 20.0f;
inline constexpr float kSkillCardOverlayZ = -19.7f;
inline constexpr float kSkillCardOverlayOffsets[5][2] = {
    {0.0f, -40.0f}, {-60.0f, 10.0f}, {-60.0f, kSkillCardOverlayDepth}, {-60.0f, 30.0f}, {-60.0f, 40.0f}};
// The flip's sound.
inline constexpr int32_t kSkillCardFlipSound = 18;

}  // namespace widgets

namespace widgets {

// The panel widget: 27 tasks of group 2, class 0x200000.
inline constexpr uint32_t kPanelGroupBits = 2;
inline constexpr uint32_t kPanelClassBits = 0x200000;
inline constexpr const char* kPanelMainName = "panel";
inline constexpr const char* kPanelItemName = "panel item";
inline constexpr const char* kPanelSpriteName = "panel sprite";
inline constexpr uint32_t kPanelDataParam = 0x20000;  // + set x kPanelDataParamSet
inline constexpr uint32_t kPanelDataParamSet = 0x1000;

}  // namespace widgets

namespace widgets {

// The panel's page lines: per page the category bit numbers of its lines, ending at 0xFF.
inline constexpr int32_t kPanelPages = 6;
inline constexpr uint8_t kPanelLineEnd = 0xFF;
// Pages 0 to 3 list categories 0 to 22 (8, 4, 6 and 5 lines); pages 4 and 5
// (the seven cells and the rows of kind-4 skills) have no lines.
inline constexpr uint8_t kPanelPageLines[kPanelPages][9] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 0xFF},
    {8, 9, 10, 11, 0xFF},
    {12, 13, 14, 15, 16, 17, 0xFF},
    {18, 19, 20, 21, 22, 0xFF},
    {0xFF},
    {0xFF},
};
// Per page: the image of the caption of its line 0, the other lines' captions
// following it (-1: the page has no line captions), and its number of lines.
// The captions share the data block with the pages' captions (33 + page), the
// fighters' pictures (39 + character, the loadout editor's), the caption of an
// unknown line (62) and the stock badges that the catalogue and the loadout
// editor draw beside a skill's picture (63 + the stock); the line captions
// follow the badges of stocks 0 to 32, 96 + category.
struct PanelPageCaptions {
  int8_t first_line_image;
  int8_t line_count;
};
inline constexpr PanelPageCaptions kPanelPageCaptions[kPanelPages] = {
    {96, 8}, {104, 4}, {108, 6}, {114, 5}, {-1, 0}, {-1, 0},
};
// The marker column: sprites of a line and of the selected line, 26 units apart.
inline constexpr int32_t kPanelMarkerSprite = 12;
inline constexpr int32_t kPanelMarkerHighlightSprite = 13;
inline constexpr float kPanelMarkerSpacing = 26.0f;

}  // namespace widgets

namespace widgets {

// The panel's fade: in and out over 16 frames, well within the 25 frames hub
// sub-screen B waits before it ends the panel.
inline constexpr float kPanelFadeInStep = 0.0625f;
inline constexpr float kPanelFadeOutStep = -0.0625f;
// The factor that dims a colour group or an icon.
inline constexpr float kPanelDim = 0.5f;
// The marker column's distance below the selector sprite's first position.
inline constexpr float kPanelMarkerOffsetY = 24.0f;

}  // namespace widgets
