// The Video, Audio, Input and Dev tabs of the launcher: each widget edits its
// flag in memory as soon as the user changes it.
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "rex/cvar/cvar.h"
#include "rex/cvar/runtime_flags.h"
#include "src/launcher/launcher_state/audio_devices.h"
#include "src/launcher/launcher_state/launcher_dialog.h"
#include "src/launcher/settings/user_flags.h"
#include "src/launcher/settings/user_settings.h"

namespace qvr1::launcher {
namespace {

// Pairs the text of a row with the value stored for it, so the order of the rows is free of the
// values.
template <typename T>
struct ComboItem {
  const char* label;
  T value;
};

const ImVec4 kUnboundKeyColour(1.0f, 0.8f, 0.3f, 1.0f);

// Goes through "%s" so that a percent sign in a note is printed and not taken as a format.
void Note(const char* text) { ImGui::TextDisabled("%s", text); }

// A combo over a flag: shows the item whose value equals the flag (the
// fallback item when none does) and stores the chosen item's value.
template <typename T, size_t N>
void FlagCombo(const char* label, T& flag, const std::array<ComboItem<T>, N>& items, int fallback = 0) {
  // The fallback is only displayed. A frame cap of 100 matches no item and shows as "Off", yet the
  // flag stays 100 until the user picks a row.
  int shown = fallback;
  for (size_t i = 0; i < N; ++i) {
    if (items[i].value == flag) shown = static_cast<int>(i);
  }
  // ImGui::Combo takes a plain array of text pointers, so the labels are gathered in the order of
  // the items and the returned position indexes both.
  std::array<const char*, N> labels;
  std::transform(items.begin(), items.end(), labels.begin(), [](const ComboItem<T>& item) { return item.label; });
  if (ImGui::Combo(label, &shown, labels.data(), static_cast<int>(N))) flag = items[shown].value;
}

// ImGui's slider edits a float while the flag is a double. The flag is written back only when the
// slider reports a change; storing on every frame would turn 0.1 into roughly 0.1000000015 merely
// by drawing the tab.
void DoubleSlider(const char* label, double& flag, float minimum, float maximum) {
  float value = static_cast<float>(flag);
  if (ImGui::SliderFloat(label, &value, minimum, maximum, "%.2f")) flag = value;
}

// The first row doubles as the one shown when the flag holds a text that is not listed.
constexpr std::array<ComboItem<std::string_view>, 3> kBackends{
    {{"Auto (D3D12)", "auto"}, {"D3D12", "d3d12"}, {"Vulkan [Experimental]", "vulkan"}}};
// The order matters beyond display: DrawVideoTab takes position 1 for CAS and positions from 2 on
// for the FSR entries when it chooses which extra control to draw. A new row has to respect that
// or the tests there must change with it.
constexpr std::array<ComboItem<std::string_view>, 5> kUpscalers{
    {{"Bilinear", "bilinear"}, {"CAS (sharpening)", "cas"}, {"FSR 1", "fsr"}, {"FSR 2", "fsr2"}, {"FSR 3", "fsr3"}}};
constexpr std::array<ComboItem<std::string_view>, 6> kFsrQualities{{{"Auto", "auto"},
                                                                    {"Native AA", "nativeaa"},
                                                                    {"Quality", "quality"},
                                                                    {"Balanced", "balanced"},
                                                                    {"Performance", "performance"},
                                                                    {"Ultra performance", "ultra_performance"}}};

// A combo over a text flag.
template <size_t N>
void TextFlagCombo(const char* label, std::string& flag, const std::array<ComboItem<std::string_view>, N>& items) {
  // A view lets the text flag go through FlagCombo without copying it. FlagCombo only points the
  // view at an item's literal, and the string itself is untouched until the assignment below.
  std::string_view value = flag;
  const std::string_view before = value;
  FlagCombo(label, value, items);
  // Both views are compared before the assignment, because "before" still refers to the old
  // characters of the flag. Picking the row that is already set changes nothing.
  if (value != before) flag = std::string(value);
}

// Gives the position the combo shows for the same flag, including 0 for a text that is not listed.
// The search stops at the first match and FlagCombo keeps the last, so the two agree only as long
// as the values in the list differ.
template <size_t N>
int ShownIndex(const std::string& flag, const std::array<ComboItem<std::string_view>, N>& items) {
  for (size_t i = 0; i < N; ++i) {
    if (items[i].value == flag) return static_cast<int>(i);
  }
  return 0;
}

// Each name must stand at the same position as its flag in KeybindFlag, as the input tab uses one
// index for both. The size is fixed at 20, so removing a name without lowering it would leave a
// null pointer at the end.
constexpr std::array<const char*, 20> kKeybindInputs{"a",
                                                     "b",
                                                     "x",
                                                     "y",
                                                     "left_trigger",
                                                     "right_trigger",
                                                     "left_shoulder",
                                                     "right_shoulder",
                                                     "lstick_up",
                                                     "lstick_down",
                                                     "lstick_left",
                                                     "lstick_right",
                                                     "lstick_press",
                                                     "rstick_press",
                                                     "dpad_up",
                                                     "dpad_down",
                                                     "dpad_left",
                                                     "dpad_right",
                                                     "back",
                                                     "start"};

// Maps a position in kKeybindInputs to the stored text: index 4 is "left_trigger" there and the
// left trigger flag here. The table is built on the first call. The index is not checked and must
// be below 20, which holds for a loop over kKeybindInputs. The reference lets the caller edit the
// flag itself.
std::string& KeybindFlag(size_t index) {
  static std::string* const flags[] = {&FLAGS_qvr1_keybind_a_storage_(),
                                       &FLAGS_qvr1_keybind_b_storage_(),
                                       &FLAGS_qvr1_keybind_x_storage_(),
                                       &FLAGS_qvr1_keybind_y_storage_(),
                                       &FLAGS_qvr1_keybind_left_trigger_storage_(),
                                       &FLAGS_qvr1_keybind_right_trigger_storage_(),
                                       &FLAGS_qvr1_keybind_left_shoulder_storage_(),
                                       &FLAGS_qvr1_keybind_right_shoulder_storage_(),
                                       &FLAGS_qvr1_keybind_lstick_up_storage_(),
                                       &FLAGS_qvr1_keybind_lstick_down_storage_(),
                                       &FLAGS_qvr1_keybind_lstick_left_storage_(),
                                       &FLAGS_qvr1_keybind_lstick_right_storage_(),
                                       &FLAGS_qvr1_keybind_lstick_press_storage_(),
                                       &FLAGS_qvr1_keybind_rstick_press_storage_(),
                                       &FLAGS_qvr1_keybind_dpad_up_storage_(),
                                       &FLAGS_qvr1_keybind_dpad_down_storage_(),
                                       &FLAGS_qvr1_keybind_dpad_left_storage_(),
                                       &FLAGS_qvr1_keybind_dpad_right_storage_(),
                                       &FLAGS_qvr1_keybind_back_storage_(),
                                       &FLAGS_qvr1_keybind_start_storage_()};
  return *flags[index];
}

}  // namespace

void LauncherDialog::DrawVideoTab() {
  // The size is spelled out because it cannot be deduced from a braced list.
  TextFlagCombo<2>("Region", FLAGS_qvr1_user_region_storage_(), {{{"USA", "us"}, {"EU (PAL)", "eu"}}});
  Note("Selects the game assets (audio/text) for the region. Restart required.");
  // The stored number is not the row: the third row, Spanish, stores 5. A value without a row,
  // such as 2, shows English and is left as it is. The French label is split in two because a hex
  // escape takes in every hex digit after it, and the "a" that follows would become part of \xA7.
  // The Spanish label needs no split, since "o" is not a hex digit.
  FlagCombo<int32_t, 5>("Language", FLAGS_qvr1_language_storage_(),
                        {{{"English", 1},
                          {"Fran\xC3\xA7"
                           "ais",
                           4},
                          {"Espa\xC3\xB1ol", 5},
                          {"Deutsch", 3},
                          {"Italiano", 6}}});
  Note("Selects the game's text/voice pack. Restart required.");
  static const char* const kScales[] = {"1x (native 720p)", "2x (1440p internal)", "3x (2160p internal)",
                                        "4x (4320p internal)"};
  // Turns a scale of 1 to 4 into a row of 0 to 3, so 3 selects the third row. A stored value
  // outside the range is clamped first: 0 shows as 1x and 9 as 4x, which keeps the index inside
  // kScales. The setting changes only when a row is picked, with the 1 added back.
  int scale = std::clamp(settings::GetResolutionScale(), 1, 4) - 1;
  if (ImGui::Combo("Internal resolution scale", &scale, kScales, 4)) settings::SetResolutionScale(scale + 1);
  Note("Supersamples the 720p framebuffer internally (sharper image, higher GPU cost). Restart required.");
  ImGui::Text("Game refresh rate: 60 Hz (original)");
  Note("Locked to 60 Hz. This game ties its logic to the vblank count, so higher rates would speed the game up.");
  static const char* const kModes[] = {"Windowed", "Borderless"};
  const std::string& mode = FLAGS_qvr1_fullscreen_mode_storage_();
  // "exclusive" is shown as borderless and any other unlisted text as windowed. The flag keeps its
  // text until the user picks a row, and only "borderless" or "windowed" is ever written from
  // here.
  int mode_index = (mode == "borderless" || mode == "exclusive") ? 1 : 0;
  if (ImGui::Combo("Fullscreen mode", &mode_index, kModes, 2)) {
    rex::cvar::SetFlagByName("qvr1_fullscreen_mode", mode_index == 1 ? "borderless" : "windowed");
  }
  Note("Borderless fullscreen. Exclusive fullscreen is not supported by the renderer.");
  ImGui::Checkbox("VSync", &FLAGS_qvr1_vsync_storage_());
  NoteDrawnItem("VSync");
  // The values are steps, not factors: "8x" stores 4 and "16x" stores 5.
  FlagCombo<int32_t, 7>("Anisotropic filtering", FLAGS_qvr1_anisotropic_storage_(),
                        {{{"Auto", -1}, {"Off", 0}, {"1x", 1}, {"2x", 2}, {"4x", 3}, {"8x", 4}, {"16x", 5}}});
  DoubleSlider("Gamma", FLAGS_qvr1_gamma_storage_(), 0.5f, 2.0f);
  Note("Brightness correction: lower = brighter, higher = darker.");
  ImGui::Checkbox("MSAA 2x", &FLAGS_qvr1_msaa_2x_storage_());
  Note("Native 2x multisampling (4x/8x are not supported by the renderer).");
  FlagCombo<int32_t, 3>("Anti-aliasing (post)", FLAGS_qvr1_swap_effect_storage_(),
                        {{{"None", 0}, {"FXAA", 1}, {"FXAA Extreme", 2}}});
  Note("Fullscreen post anti-aliasing (FXAA). Requires game restart.");
  TextFlagCombo("Graphics backend", FLAGS_qvr1_gpu_backend_storage_(), kBackends);
  Note("D3D12 (default) or Vulkan graphics backend. Vulkan is experimental (slower, may hitch). Restart required.");
  TextFlagCombo("Upscaler", FLAGS_qvr1_present_effect_storage_(), kUpscalers);
  Note(
      "Fullscreen upscaling. FSR 2/3 (temporal) are experimental: inputs are synthesized and history resets each "
      "frame. Restart required.");
  // Read after the combo above has stored its choice, so the control that goes with a new upscaler
  // appears in the same frame. Position 0, bilinear or an unlisted text, gets no extra control.
  const int upscaler = ShownIndex(FLAGS_qvr1_present_effect_storage_(), kUpscalers);
  if (upscaler == 1) {
    DoubleSlider("CAS sharpness", FLAGS_qvr1_cas_sharpness_storage_(), 0.0f, 1.0f);
    Note("Additional CAS sharpening applied after upscaling. Restart required.");
  } else if (upscaler >= 2) {
    TextFlagCombo("FSR quality", FLAGS_qvr1_fsr_quality_storage_(), kFsrQualities);
    Note("Target resolution for the FSR upscaler. Restart required.");
  }
  // Here the stored value is the rate itself, with 0 for no cap.
  FlagCombo<int32_t, 7>(
      "Frame cap", FLAGS_qvr1_frame_cap_storage_(),
      {{{"Off", 0}, {"60 Hz", 60}, {"75 Hz", 75}, {"120 Hz", 120}, {"144 Hz", 144}, {"165 Hz", 165}, {"240 Hz", 240}}});
  Note("Limits how often frames reach the display; does not change game speed.");
}

void LauncherDialog::DrawAudioTab() {
  DoubleSlider("Master volume", FLAGS_qvr1_master_volume_storage_(), 0.0f, 1.0f);
  Note("Master volume is applied on the mixed audio stream.");
  ImGui::Separator();
  Note("Japanese voices/music (adx_jp) is not available yet.");
  Note(
      "The JP audio pack has an incompatible internal layout; a swap would hang startup. Requires a rebuilt pack "
      "(modding).");
  // The devices are listed when the tab is first drawn with no list yet, not on every frame; after
  // that the Refresh button asks for a new list.
  if (!gAudioDevicesEnumerated) RefreshAudioDevices();
  // Row 0 is the system default and the named devices follow from row 1. The rows point into the
  // strings of gAudioDeviceNames, so that list must not change until the combo has been drawn and
  // its choice copied; the Refresh button therefore comes after it.
  std::vector<const char*> devices{"System default"};
  int shown = 0;
  for (const std::string& name : gAudioDeviceNames) {
    // The size before the push is the row this name is about to get: 1 for the first device, 2 for
    // the second. Testing for 0 keeps the first of two devices with equal names. A saved device
    // that is not in the list leaves row 0 shown, while the flag keeps its name.
    if (shown == 0 && name == FLAGS_qvr1_audio_device_storage_()) shown = static_cast<int>(devices.size());
    devices.push_back(name.c_str());
  }
  if (ImGui::Combo("Output device", &shown, devices.data(), static_cast<int>(devices.size()))) {
    // The default is stored as an empty text rather than as its label; a device is stored by name,
    // so the choice does not depend on its place in the list.
    FLAGS_qvr1_audio_device_storage_() = shown == 0 ? std::string() : std::string(devices[shown]);
  }
  ImGui::SameLine();
  if (ImGui::Button("Refresh")) RefreshAudioDevices();
  Note("Audio output device. Applied on game start (restart required).");
  ImGui::Separator();
  ImGui::TextWrapped(
      "Per-channel volume (music/SFX/voice) is not yet available: the game pre-mixes its channels on the guest side, "
      "so they cannot be split at the host audio stage. Planned via guest voice-category support.");
}

void LauncherDialog::DrawInputTab() {
  DoubleSlider("Analog stick deadzone", FLAGS_qvr1_deadzone_storage_(), 0.0f, 0.9f);
  ImGui::Checkbox("Enable vibration", &FLAGS_qvr1_rumble_storage_());
  ImGui::Checkbox("Enable keyboard/mouse emulation", &FLAGS_qvr1_mnk_mode_storage_());
  Note("Emulates a controller with keyboard and mouse. Use the keybinds below.");
  ImGui::Separator();
  ImGui::Text("Keyboard (MnK) mapping");
  Note("Key names follow VirtualKey (e.g. Space, W, Up, LMB, RMB, MMB). Empty = unbound.");
  // Each row copies its flag into a buffer, lets ImGui edit that and writes it back on a change.
  // The notice below is asked for after the write, so it judges the text as just typed.
  for (size_t i = 0; i < kKeybindInputs.size(); ++i) {
    std::string& flag = KeybindFlag(i);
    char buffer[64] = {};
    // strncpy adds no terminator when it cuts a text, so the zeroed buffer and the limit of 63
    // bytes supply it. A longer flag is shown cut, but keeps its full text unless the field is
    // edited.
    std::strncpy(buffer, flag.c_str(), sizeof(buffer) - 1);
    // Stores on every edit, so a half-typed key name is in the flag for a moment and can bring up
    // the notice until it is complete.
    if (ImGui::InputText(kKeybindInputs[i], buffer, sizeof(buffer))) flag = buffer;
    NoteDrawnItem(kKeybindInputs[i]);
    const std::string notice = settings::KeybindNamingNoKeyNotice(kKeybindInputs[i], flag);
    if (!notice.empty()) {
      ImGui::TextColored(kUnboundKeyColour, "%s", notice.c_str());
      NoteDrawnItem(notice.c_str());
    }
  }
  Note("Full button remapping is available in the in-game Settings overlay (F4).");
}

void LauncherDialog::DrawDevTab() {
  ImGui::Checkbox("Enable Dev mode (F10 overlay)", &FLAGS_qvr1_dev_mode_storage_());
  Note("Dev mode adds an in-game overlay (F10) with hot toggles for");
  Note("diagnostics and test switches while the game runs.");
  // This value is reached through the settings functions, so the checkbox works on a local copy
  // and a change is handed back explicitly. The other two checkboxes of this tab write straight
  // into their flags.
  bool show_fps = settings::GetShowFps();
  if (ImGui::Checkbox("Show FPS counter in-game", &show_fps)) settings::SetShowFps(show_fps);
  Note("Displays a small corner window with the current FPS while");
  Note("playing. Independent of the F10 dev overlay.");
  ImGui::Checkbox("GPU diagnostic logging (qvr1_gpu_diag.log)", &FLAGS_qvr1_diag_logging_storage_());
  Note("Writes per-frame GPU diagnostics. Large log files. Keep off normally.");
}

}  // namespace qvr1::launcher
