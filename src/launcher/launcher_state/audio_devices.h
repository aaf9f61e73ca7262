// The playback devices the Audio tab offers, asked of SDL on first use and on "Refresh".
#pragma once

#include <string>
#include <vector>

namespace qvr1::launcher {

extern std::vector<std::string> gAudioDeviceNames;
extern bool gAudioDevicesEnumerated;

void RefreshAudioDevices();

}  // namespace qvr1::launcher
