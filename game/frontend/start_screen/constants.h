// The start screen's values that the game's data would supply and its fixed
// ids: files, streams, sounds, priorities, images of its sprite sets.
#pragma once

#include <cstdint>

namespace start_screen {

// Files, in request order; the first two step by two per intro variant.
inline constexpr int32_t kFiles[11] = {933, 934, 543, 544, 539, 540, 943, 1328, 1277, 1278, 2572};
inline constexpr int32_t kVariantFileStep = 2;
inline constexpr int32_t kVariantRequests = 2;  // requests 0 and 1 follow the variant

// Priorities.
inline constexpr uint32_t kMainPriority = 0x8000;
inline constexpr uint32_t kUnderlayPriority = 0x8010;  // the blackout and the draw-list clear
inline constexpr uint32_t kIntroAnimPriority = 0x8100;
inline constexpr uint32_t kIntroDrawPriority = 0x8200;
inline constexpr uint32_t kFirstIntroElement = 2;  // intro images 2 and up are elements k = image - 2
inline constexpr uint32_t kFirstPassPriority = 0x8300;
inline constexpr uint32_t kFadePriority = 0x8400;
inline constexpr uint32_t kMenuAnimPriority = 0x8500;
inline constexpr uint32_t kMenuDrawPriority = 0x8600;
inline constexpr uint32_t kSecondPassPriority = 0x8700;
inline constexpr uint32_t kCaptionPriority = 0x8800;
inline constexpr uint32_t kAnimBelowDraw = 0x100;  // an animator runs this far before its draw task

// Sprite sets: 0 the intro sheet, 1 the menu sheet, 2 the panel sheet.
inline constexpr int32_t kIntroSet = 0;
inline constexpr int32_t kMenuSet = 1;
inline constexpr int32_t kPanelSet = 2;
inline constexpr int32_t kCaptionBlock = 3;  // data block of the caption images
inline constexpr int32_t kDialogBlock = 4;   // data blocks of the dialogs: file 1328
inline constexpr int32_t kTextBlock = 5;     // file 2572
inline constexpr uint32_t kCaptionParam = 0x40000;

// Streams and sounds.
inline constexpr uint32_t kIntroMusic = 1255;
inline constexpr uint32_t kTitleMusic = 1257;
inline constexpr uint32_t kMenuVoice = 1336;
inline constexpr int32_t kMusicChannel = 0;
inline constexpr int32_t kVoiceChannel = 1;
inline constexpr int32_t kSoundStart = 0;
inline constexpr int32_t kSoundCursor = 2;
inline constexpr int32_t kSoundConfirm = 3;
inline constexpr int32_t kSoundBack = 5;
inline constexpr int32_t kSoundRefused = 6;
inline constexpr int32_t kSoundStartConfirm = 8;
inline constexpr int32_t kSoundMenuOpen = 21;
inline constexpr int32_t kSoundBackTwo = 22;
inline constexpr int32_t kSoundClose = 27;

// Scenes and dialogs.
inline constexpr int32_t kAttractEvent = 1;
inline constexpr int32_t kAttractBattle = 2;
inline constexpr int32_t kGameScene = 5;
inline constexpr int32_t kResetMessage = 7;
inline constexpr int32_t kResetMessageStyle = 0;
inline constexpr uint32_t kResetMessageFlags = 3;
inline constexpr uint32_t kResetMessagePlayers = 15;
inline constexpr int32_t kDialogQuestion = 34;

// Frame counts.
inline constexpr int32_t kPromptFrames = 900;
inline constexpr int32_t kFadeFrames = 45;
inline constexpr int32_t kTwinTitleDelay = 4;
inline constexpr int32_t kVoiceLead = 40;  // the menu voice resumes this many frames into the label opening
inline constexpr int32_t kIntroReturnFrames = 30;
inline constexpr int32_t kConfirmFrames = 120;
inline constexpr int32_t kExitFrames = 100;
inline constexpr int32_t kCaptionFade = 15;
inline constexpr int32_t kStartCaption = 3;

// Buttons of the newly-pressed and repeat words.
inline constexpr uint16_t kButtonStart = 0x0008;
inline constexpr uint16_t kButtonUp = 0x0010;
inline constexpr uint16_t kButtonDown = 0x0040;
inline constexpr uint16_t kButtonY = 0x1000;
inline constexpr uint16_t kButtonA = 0x4000;
inline constexpr uint16_t kConfirmButtons = 0x5008;  // START, Y and A end the start caption's wait

// The intro sheet's part records all draw with this render state.
inline constexpr uint64_t kIntroPartState = 68;

// Full-screen quads: the far corner is the render settings' screen extent.
inline constexpr uint32_t kScreenExtentX = 0x8232079C;
inline constexpr uint32_t kScreenExtentY = 0x823207A0;
inline constexpr float kQuadDepth = 10.0f;
inline constexpr float kFadeStep = 1.0f / 45.0f;  // alpha per frame of the fade quad
inline constexpr float kFadeFull = 1.0f;
inline constexpr float kFadeGrey = 0.0f;
inline constexpr uint32_t kBlackoutFlags = 0x100;
inline constexpr uint32_t kFadeFlags = 0x900;
inline constexpr uint32_t kFadeModeWord = 0x30002;
inline constexpr uint64_t kFadeRenderState = 68;

// The music fades by this per remaining frame of the title's delay.
inline constexpr float kMusicFadeStep = 1.0f / 45.0f;
// The cursor slide moves this fraction of the way each frame, towards the
// offset of item image 13 + item from image 13 of the menu set.
inline constexpr float kSlideFactor = 0.25f;
inline constexpr int32_t kSlideFirstImage = 13;

}  // namespace start_screen
