// Values of the system dialog that the game's constant data would supply and
// that nothing else fixes: chosen here, once.
#pragma once

#include <cstdint>
#include <string_view>

// The dialog's sounds, and the question that asks whether to give up.
inline constexpr int32_t kDialogSoundConfirm = 3;
inline constexpr int32_t kDialogSoundCancel = 5;
inline constexpr int32_t kDialogGiveUpQuestion = 102;

namespace dialog {

inline constexpr std::string_view kWindowTaskName = "DialogWindow";
inline constexpr std::string_view kWindowTaskNameB = "DialogWindowB";
inline constexpr std::string_view kDialogTaskName = "Dialog";
inline constexpr std::string_view kDialogTaskNameB = "DialogB";
inline constexpr std::string_view kWatchTaskName = "DialogWatch";
// The source name the dialog's pool blocks record.
inline constexpr std::string_view kPoolSourceName = "dialog";
// The save content's file name and the name shown for it.
inline constexpr std::string_view kContentName = "SAVEDATA";
inline constexpr std::string_view kDisplayName = "Save Data";

// The window opens and closes in 8 frames (exact in binary).
inline constexpr float kWindowStep = 0.125f;

// Colour schemes: A = (0, C1, C2, C3), B = (C1, C2, C2, C3). C3 is the body's alpha at full openness: the body is
// opaque, so that the screen behind never shows through the window around a message that does not cover it.
inline constexpr float kC1 = 0.25f;
inline constexpr float kC2 = 0.5f;
inline constexpr float kC3 = 1.0f;

// Layout in the 2D units of a 960 x 720 layout.
inline constexpr float kCentring = 0.5f;                        // c
inline constexpr float kCentreX = 480.0f, kCentreY = 300.0f;    // cx, cy
inline constexpr float kHalfX = 240.0f, kHalfY = 90.0f;         // hx, hy (= ly)
inline constexpr float kOutlineW = 480.0f, kOutlineH = 180.0f;  // ow, oh
inline constexpr float kBright = 2.0f;                          // bright (= haloOffset)
// Depths, each layer no deeper than every layer drawn before it, so that each shows under the layout's
// less-or-equal depth test: the window (backdrop, body, outline, message), then the prompt's panel, whose depth is
// its left offset's value (kZPanel), the answers and the cursor bar. An image's two halo copies stand 1 and 2 units
// in front of it over its whole rectangle, so what follows an image stands 2 units nearer.
inline constexpr float kZBackdrop = 240.0f, kZBody = 230.0f, kZOutline = 220.0f, kZMessage = 215.0f;
inline constexpr float kZChoice = 0.5f;
// The choice's panel and its two rows, 60 units high, stand under the message and 6 units above the window's bottom,
// so that the frame the window's picture draws round its edge shows whole below them.
inline constexpr float kPanelAx = 380.0f, kPanelAy = 324.0f, kPanelBx = 580.0f, kPanelBy = 384.0f;
inline constexpr float kChoiceY = 354.0f;                             // ciy
inline constexpr float kRowHeight = 30.0f;                            // rowH
inline constexpr float kLinesPanelW = 420.0f, kLinesPanelH = 140.0f;  // pW, pH; pX = zPanel
inline constexpr float kZPanel = 210.0f;                              // pX and zPanel: one value of the game's data
inline constexpr float kK9 = 1.5f, kK10 = 0.5f;                       // z9 = zChoice
inline constexpr float kZ10 = kZChoice - 2.0f;                        // the second line in front of the first
inline constexpr float kZBar = kZ10 - 2.0f;  // the cursor bar in front of either prompt's answers

// Image sizes the dialog draws its images at (the sheets' own fields are not changed).
inline constexpr int32_t kSheetBWidth = 424, kSheetBHeight = 70;
inline constexpr int32_t kLineWidth = 400, kLineHeight = 66;

}  // namespace dialog
