// The resource loader as the start-up and the frame loop call it.
#pragma once

#include <cstdint>

#include "rex/memory/guest_globals.h"

// Non-zero while files of an archive that start with the compressed-file header are decompressed.
REX_DECLARE_GLOBAL(uint8_t, gLoaderCompressedMode);

void LoaderSetCompressedMode(uint32_t on);
// Starts the media library and the audio engine (audio_engine.h), sets up the
// request and data pools and the archive slots (entry limits: archive_count s32
// words at archive_limits, raised to 1 at least and written back) over the data
// root string `root`.
void LoaderInit(int32_t argc, uint32_t argv, uint32_t mode, uint32_t root, uint32_t request_count, uint32_t data_count,
                uint32_t archive_count, uint32_t archive_limits);
// Advances the queued requests; called once per frame.
void LoaderService();
// Undoes LoaderInit: the media streams, the audio engine, the pools and the media library.
void LoaderShutdown();
