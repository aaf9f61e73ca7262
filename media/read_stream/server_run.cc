/*
 * Runs the media passes in a fixed order under the player lock, storing a step number before each
 * one; a non-zero step turns nested calls away until the final 0 lets the next run in.
 */
#include "media/read_stream/server_run.h"

#include "media/file_handle/fs_handle.h"
#include "media/os/player_lock.h"
#include "media/read_stream/media_stream.h"
#include "media/server/media_server.h"
#include "rex/cpu/registration.h"

void MediaServerRun() {
  media::PlayerLockScope hold;
  MediaServerState& server = *gMediaServer;
  if (server.run_step == 0) {
    server.run_step = 1;
    server.run_step = 3;
    MediaFsServeDevicesLocked();
    server.run_step = 4;
    MediaStreamServer();
    server.run_step = 5;
    MediaFsServer();
    server.run_step = 6;
    MediaStreamServer();
    server.run_step = 7;
    MediaFsServeDevicesLocked();
    server.run_step = 9;
    MediaFsPollLevel();
    server.run_step = 0;
  }
}

REX_FUNC(MediaServerRun);
