// The check of a camera curve file (CameraCurveFile, the clips that
// CameraTrackEvaluate plays): its clip table, every clip's track table and
// every keyed track lie inside the file, and every track has keys.
#pragma once

#include <cstdint>

bool CameraCurveFileAccepted(uint32_t file, const char* user);
