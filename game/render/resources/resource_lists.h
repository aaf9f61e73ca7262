// The data-block lists of the system work block (model files, resource
// packages, containers, effect data blocks): releasing a registered block
// hands the GPU objects made from it back to the platform layer before its
// memory is reused. Also the render resources of resource packages.
#pragma once

#include <cstddef>
#include <cstdint>

// The type tags of the files inside a container, by the release they call.
inline constexpr char kContainerTagPackage[] = "RPK";
inline constexpr char kContainerTagModelFile[] = "MDF";
inline constexpr char kContainerTagEffectData[] = "EFD";
inline constexpr char kContainerTagContainer[] = "CNT";

void SystemWorkListRelease(uint32_t work, uint32_t data);
// Releases every block of the four lists [RenderResourcesReleaseAll].
void SystemWorkListReleaseAll(uint32_t work);
void SystemWorkListReleaseA(uint32_t work, uint32_t data);
void SystemWorkListReleaseB(uint32_t work, uint32_t data);
void SystemWorkListReleaseC(uint32_t work, uint32_t data);
void SystemWorkListReleaseD(uint32_t work, uint32_t data);
void ResourcePackCreate(uint32_t work, uint32_t package);
void ResourcePackBind(uint32_t work, uint32_t package);
void ResourcePackAdopt(uint32_t work, uint32_t data, uint32_t size);
