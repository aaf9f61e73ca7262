/*
 * Fills the shared list of output device names and marks it as enumerated, even when no device is
 * found.
 */
#include "src/launcher/launcher_state/audio_devices.h"

#include "rex/audio/sdl_audio_system.h"

namespace qvr1::launcher {

std::vector<std::string> gAudioDeviceNames;
bool gAudioDevicesEnumerated = false;

void RefreshAudioDevices() {
  gAudioDeviceNames = rex::audio::EnumerateOutputDevices();
  gAudioDevicesEnumerated = true;
}

}  // namespace qvr1::launcher
