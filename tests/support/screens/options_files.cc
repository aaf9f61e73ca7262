#include "tests/support/screens/options_files.h"

#include <array>
#include <string_view>
#include <vector>

#include "game/frontend/options/shared/constants.h"
#include "tests/support/files/archive_entry.h"
#include "tests/support/files/motion_bank_file.h"
#include "tests/support/files/solid_model_file.h"
#include "tests/support/screens/options_pictures.h"
#include "tests/support/start/start_screen_files.h"

namespace qvr1::testing {
namespace {

constexpr uint32_t kShortWaveFrames = 4800;  // a tenth of a second

// The controller model: a body and its eight assignable buttons, in the order
// of the page's assignments (left trigger, right trigger, left shoulder, right
// shoulder, Y, B, A, X), each a node of its own with a box; the face buttons
// stand on the body's top at its right, the shoulders and triggers along its
// back edge.
struct ControllerButton {
  std::string_view name;
  std::array<float, 3> rest;  // from the body's middle
  int32_t motion;             // the model motion that presses it
  uint32_t colour;
};
constexpr ControllerButton kControllerButtons[] = {
    {"TriggerL", {-8.0f, 2.0f, -7.0f}, 7, 0xFF505868},  {"TriggerR", {8.0f, 2.0f, -7.0f}, 5, 0xFF505868},
    {"ShoulderL", {-8.0f, 3.0f, -5.5f}, 6, 0xFF707888}, {"ShoulderR", {8.0f, 3.0f, -5.5f}, 4, 0xFF707888},
    {"ButtonY", {8.0f, 3.5f, -2.0f}, 3, 0xFFE0C040},    {"ButtonB", {10.0f, 3.5f, 0.0f}, 1, 0xFFD04040},
    {"ButtonA", {8.0f, 3.5f, 2.0f}, 2, 0xFF40B040},     {"ButtonX", {6.0f, 3.5f, 0.0f}, 0, 0xFF4060D0},
};
constexpr std::string_view kControllerBody = "Pad";
constexpr int32_t kControllerPressFrames = 20;
constexpr float kControllerPressDepth = 1.0f;  // how far a pressed button goes into the body

std::vector<uint8_t> ControllerModelFile() {
  std::vector<NodePlan> nodes = {NodePlan{.name = std::string(kControllerBody)}};
  std::vector<SolidBox> boxes = {{.node = 0, .half = {12.0f, 3.0f, 7.0f}, .colour = 0xFFC8D0E0}};
  for (const ControllerButton& button : kControllerButtons) {
    nodes.push_back(NodePlan{.name = std::string(button.name), .parent = 0, .translation = button.rest});
    boxes.push_back({.node = static_cast<int>(nodes.size()) - 1, .half = {1.0f, 1.0f, 1.0f}, .colour = button.colour});
  }
  return WithSwitchNodeNames(SolidModelFile(nodes, boxes, {.lit = true}));
}

// Motion n presses the button it shows (its `motion`) into the body over its
// frames; the body and the other buttons stay at rest. The page plays these on
// its two instances and binds the same bank, whose clip lengths it reads.
std::vector<uint8_t> ControllerMotionBank() {
  std::vector<std::string_view> tracks = {kControllerBody};
  for (const ControllerButton& button : kControllerButtons) tracks.push_back(button.name);
  std::vector<BankClipPlan> clips(std::size(kControllerButtons));
  for (size_t motion = 0; motion < clips.size(); ++motion) {
    BankClipPlan& clip = clips[motion];
    clip.frames = kControllerPressFrames;
    clip.tracks.push_back({});
    for (const ControllerButton& button : kControllerButtons) {
      std::array<float, 3> to = button.rest;
      if (button.motion == static_cast<int32_t>(motion)) to[1] -= kControllerPressDepth;
      clip.tracks.push_back({.from = button.rest, .to = to});
    }
  }
  return MotionBankFile(tracks, clips);
}

std::vector<uint8_t> OptionsFile(int32_t id) {
  namespace o = options;
  switch (id) {
    case o::kLayoutSheetFile:
      return OptionsLayoutSheet();
    case o::kTexturePackageFile:
      return OptionsCaptionPackage();
    case o::kAnimationFile:  // the help lines (the loadout editor's first character's textures too)
      return OptionsHelpPackage();
    case o::kBackgroundFile:
      return OptionsBackgroundPackage();
    case o::kPadFiles[0]:
      return ControllerModelFile();
    case o::kPadFiles[1]:
    case o::kPadFiles[2]:
      return ControllerMotionBank();
    case o::kPadFiles[3]:
      return OptionsControllerPackage();
    case o::kDisplaySheetFile:
      return OptionsDisplayPackage();
    case o::kPreviewSoundFile:
      return SilentWaveFile(kShortWaveFrames);
    default:
      break;  // every file of kOptionsFileIds has its case
  }
  return {};
}

// Every file but those other screens read too, which the test data holds already:
// the save dialog's sheets A and B and its data files
// (tests/support/shared_screens/shared_screen_files.h) and the question
// message, the battle HUD's common file (tests/support/battle/demo_battle_hud_files.cc).
constexpr int32_t kOptionsFileIds[] = {
    options::kBackgroundFile,   options::kTexturePackageFile, options::kLayoutSheetFile, options::kAnimationFile,
    options::kPreviewSoundFile, options::kDisplaySheetFile,   options::kPadFiles[0],     options::kPadFiles[1],
    options::kPadFiles[2],      options::kPadFiles[3]};

}  // namespace

void PlaceOptionsFiles(int32_t slot, std::vector<std::vector<uint8_t>>& entries) {
  for (const int32_t id : kOptionsFileIds) {
    if (id >> 16 != slot) continue;
    PutArchiveEntry(entries, id & 0xFFFF, OptionsFile(id));
  }
}

}  // namespace qvr1::testing
