// What the flow screen's files share: its task set-up, its constant data and
// the lookup of an image of its sprite sheets.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

inline constexpr uint32_t kFlowScreenPriority = 0xC000;
inline constexpr uint32_t kFlowScreenGroupBits = 2;
inline constexpr uint32_t kFlowScreenClassBits = 0x40000;
inline constexpr uint32_t kFlowScreenStripPriority = 0xC100;  // plus the strip's index; the prompt element too
inline constexpr uint32_t kFlowScreenElementOffset = 0x100;   // element tasks run after their scrollers
inline constexpr uint32_t kFlowScreenListClearPriority = 0xC080;
inline constexpr uint32_t kFlowScreenListDrawPriority = 0xC280;
inline constexpr int32_t kFlowScreenChoiceSlot = 3;
inline constexpr int32_t kFlowScreenChoiceSheet = 1;
inline constexpr int32_t kFlowScreenChoiceFirstImage = 2;
inline constexpr int32_t kFlowScreenPromptSheet = 0;
inline constexpr int32_t kFlowScreenPromptImage = 1;

// The task names of the game's data.
inline constexpr std::string_view kFlowScreenTaskName = "FlowScreen";
inline constexpr std::string_view kFlowScreenElementName = "FlowScrElement";
inline constexpr std::string_view kFlowScreenStripName = "FlowScrStrip";
inline constexpr std::string_view kFlowScreenListClearName = "FlowScrListClr";
inline constexpr std::string_view kFlowScreenListDrawName = "FlowScrListDraw";

// One picture strip: its task slot, sheet, image and second image (kNoSecondImage = none).
struct FlowScreenStripEntry {
  uint8_t slot;
  uint8_t sheet;
  uint8_t image;
  uint8_t second_image;
};
inline constexpr uint8_t kNoSecondImage = 0xFF;
inline constexpr std::array<FlowScreenStripEntry, 3> kFlowScreenStrips = {{
    {0, 0, 2, 3},
    {1, 1, 0, kNoSecondImage},
    {kFlowScreenChoiceSlot, kFlowScreenChoiceSheet, kFlowScreenChoiceFirstImage + 1, kNoSecondImage},
}};

// Takes each loaded file's data from its request into the data and sheet words.
void FlowScreenTakeFiles();
// Closes the load requests, keeping their data for the screen.
void FlowScreenKeepFiles();

// Creates a flow-screen task (group 2, class 0x40000) with a name of the game's data.
uint32_t FlowScreenTaskCreate(uint32_t update, uint32_t priority, std::string_view name);

// An image entry of one of the screen's sheets, with its size; a zero-size
// entry at address 0 when the sheet does not hold the image (logged).
struct FlowScreenImage {
  uint32_t entry;
  int32_t width;
  int32_t height;
};
FlowScreenImage FlowScreenImageOf(int32_t sheet, int32_t image);

// Points a strip scroller at an image: x and y back to 0.0 with steps of 1.0.
void FlowScreenStripRestart(uint32_t scroller, const FlowScreenImage& image);
