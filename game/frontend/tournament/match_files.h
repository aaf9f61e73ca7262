// The coming match's scene file set and the match announcement as far as the
// bracket screen calls them. Neither is there yet: the loads request nothing,
// the take-over finds nothing and the release has nothing to release.
#pragma once

#include <cstdint>

// Requests the scene file set of the player's character and variant.
void SceneFileSetLoad(int32_t character, int32_t variant);
// Takes over the data of the scene file set's loaded files.
void SceneFileSetTakeData();
// Requests the announcement's files and clears its record.
void AnnounceLoad();
// Releases the announcement's files and tasks.
void AnnounceRelease();
