/*
 * Holds constant point tables and hands one out by index with its size factor. A layout from 1 to
 * 7 has as many stars as its index, and the size factor falls from 1.0 to 0.3 as they get more
 * numerous.
 */
#include "game/ui/transition/star_wipe_layouts.h"

#include <array>

namespace {

constexpr StarWipePoint kOne[] = {{0.0f, 0.0f}};
constexpr StarWipePoint kTwo[] = {{-0.4f, 0.0f}, {0.4f, 0.0f}};
constexpr StarWipePoint kThree[] = {{0.0f, -0.35f}, {-0.4f, 0.25f}, {0.4f, 0.25f}};
constexpr StarWipePoint kFour[] = {{-0.35f, -0.3f}, {0.35f, -0.3f}, {-0.35f, 0.3f}, {0.35f, 0.3f}};
constexpr StarWipePoint kFive[] = {{0.0f, 0.0f}, {-0.45f, -0.3f}, {0.45f, -0.3f}, {-0.45f, 0.3f}, {0.45f, 0.3f}};
constexpr StarWipePoint kSix[] = {{-0.5f, -0.25f}, {0.0f, -0.3f}, {0.5f, -0.25f},
                                  {-0.5f, 0.25f},  {0.0f, 0.3f},  {0.5f, 0.25f}};
constexpr StarWipePoint kSeven[] = {{0.0f, 0.0f},   {-0.5f, -0.25f}, {0.0f, -0.4f}, {0.5f, -0.25f},
                                    {-0.5f, 0.25f}, {0.0f, 0.4f},    {0.5f, 0.25f}};
// Sixteen corners alternating between two radii: an eight-pointed shape.
constexpr StarWipePoint kShape[] = {{0.0f, -1.0f}, {0.19f, -0.46f},  {0.71f, -0.71f},  {0.46f, -0.19f},
                                    {1.0f, 0.0f},  {0.46f, 0.19f},   {0.71f, 0.71f},   {0.19f, 0.46f},
                                    {0.0f, 1.0f},  {-0.19f, 0.46f},  {-0.71f, 0.71f},  {-0.46f, 0.19f},
                                    {-1.0f, 0.0f}, {-0.46f, -0.19f}, {-0.71f, -0.71f}, {-0.19f, -0.46f}};

// Entry 0 is an empty filler that lets the layout number serve directly as the index: layout 5
// reads {0.4, kFive}. A new row in the middle would shift the layouts after it.
constexpr std::array<StarWipeLayout, 9> kLayouts = {{
    {1.0f, {}},
    {1.0f, kOne},
    {0.6f, kTwo},
    {0.5f, kThree},
    {0.45f, kFour},
    {0.4f, kFive},
    {0.35f, kSix},
    {0.3f, kSeven},
    {1.0f, kShape},
}};

}  // namespace

StarWipeLayout StarWipeLayoutOf(int32_t index) {
  // The test for negatives comes before the cast to size_t. The returned span points into constant
  // arrays, so it stays valid for as long as the program runs.
  if (index < 0 || index >= static_cast<int32_t>(kLayouts.size())) return {0.0f, {}};
  return kLayouts[static_cast<size_t>(index)];
}
