#include "game/framework/loader_services.h"

#include "media/init/media_init.h"
#include "media/server/media_server.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(uint8_t, gLoaderCompressedMode);

void LoaderSetCompressedMode(uint32_t on) { *gLoaderCompressedMode = on != 0 ? 1 : 0; }

// For now starts the media library and its server only: the pools, archives and audio engine come with the loader's issue.
void LoaderInit(int32_t /*argc*/, uint32_t /*argv*/, uint32_t /*mode*/, uint32_t /*root*/, uint32_t /*request_count*/,
                uint32_t /*data_count*/, uint32_t /*archive_count*/, uint32_t /*archive_sizes*/) {
  MediaInit(0);
  MediaServerInit(0, 0);
}
// For now serves no request, like LoaderInit.
void LoaderService() {}
// For now stops nothing, like LoaderInit.
void LoaderShutdown() {}

REX_FUNC(LoaderSetCompressedMode);
REX_FUNC(LoaderInit);
REX_FUNC(LoaderService);
REX_FUNC(LoaderShutdown);
