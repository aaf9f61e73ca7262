// Game paths onto the data root: the loader's path building for loads by
// path, the archive path builder, and the prefix and region-marker rewrite
// they share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The prefix every game path starts with, in place of which the data root goes.
inline constexpr std::string_view kGamePathPrefix = "dvd:\\";

// The data root followed by the source after the prefix (or after the prefix
// written with '/'), with the first region marker replaced; nullopt when the
// source does not start with the prefix.
std::optional<std::string> NormalizeGamePath(std::string_view source, std::string_view prefix, std::string_view root);
// Replaces the first region marker A, or else the first marker B, in place.
void ReplaceRegionMarker(std::string& path);

// Guest form: writes the normalized path into destination (kLoaderPathField
// bytes) when the source starts with the prefix; otherwise only the marker
// rewrite is applied to what the destination already holds. A result that does
// not fit leaves the destination empty and is reported.
void PathNormalize(uint32_t destination, uint32_t source, uint32_t prefix);
// Copies source into destination (kLoaderPathField bytes) turning '/' into '\'.
void PathToBackslashes(uint32_t destination, uint32_t source);
// The path a load by path opens: the normalized form with '/' separators and
// the extension mapped. A path without the game prefix is taken as it is (so a
// stale destination is never used); nullopt when the result does not fit the
// request's path field.
std::optional<std::string> LoaderBuildPathText(std::string_view source);
// Guest form of LoaderBuildPathText; an empty destination when it does not fit. Returns destination.
uint32_t LoaderBuildPath(uint32_t destination, uint32_t source);
// The data root the loader was started with ("" before LoaderInit).
std::string LoaderDataRoot();
