// Screen I inside the front-end menu (variant 3) over the menu's fixture: its
// three files handed out as finished loads (file 924 a stored sheet of 16
// images, each four frames long, whose image 9 holds the place table of the
// carousel reference; files 925 and 932 prepared blocks, 932 with the five
// animations of the animated sprite), every other file the menu's.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "game/frontend/screen_i/constants.h"
#include "game/frontend/screen_i/screen_i.h"
#include "game/render/shapes/shape_data.h"
#include "sdk/crt/allocation.h"
#include "tests/game/core/live_tasks.h"
#include "tests/game/frontend/menu/front_menu_fixture.h"

namespace qvr1::testing {

inline float FloatOfBits(const std::string& hex) {
  return std::bit_cast<float>(static_cast<uint32_t>(std::stoul(hex, nullptr, 16)));
}

// The place table as the carousel reference gives it: x, y, depth, scale x, scale y, brightness of places 0 to 2.
inline std::array<std::array<float, 6>, 3> ReferencePlaces() {
  std::array<std::array<float, 6>, 3> places{};
  std::ifstream file(QVR1_CAROUSEL_REFERENCE);
  for (std::string line; std::getline(file, line);) {
    std::istringstream words(line);
    std::string kind;
    int32_t k = 0;
    words >> kind >> k;
    if (kind != "PLACE") break;
    for (float& value : places[static_cast<size_t>(k)]) {
      std::string hex;
      words >> hex;
      value = FloatOfBits(hex);
    }
  }
  return places;
}

class ScreenITest : public FrontMenuTest {
 protected:
  static constexpr int32_t kImages = 16;
  static constexpr int32_t kAnimations = 5;

  void SetUp() override {
    FrontMenuTest::SetUp();
    StandIn menu_files = steps_.stand_ins["LoaderRequest"];
    steps_.stand_ins["LoaderRequest"] = [this, menu_files](StepArguments arguments) -> std::optional<StepValue> {
      const int32_t id = std::get<int32_t>(arguments[0]);
      if (refused_.contains(id)) {
        requested_.push_back(id);
        return StepValue(kLoaderNoRecord);
      }
      if (id == screen_i::kSheetFile) {
        requested_.push_back(id);
        return LoaderPools::FinishedOwning(CarouselSheet(place_frames_));
      }
      if (id == screen_i::kPackageFile || id == screen_i::kAnimationFile) {
        requested_.push_back(id);
        std::vector<SheetImage> images;
        for (int32_t i = 0; i < kAnimations; ++i) images.push_back({i, 16, 16});
        const uint32_t block = PoolSheet(images);
        PreparedBlockRecord(block);
        return LoaderPools::FinishedOwning(block);
      }
      return menu_files(arguments);
    };
  }

  // A stored sheet: image i a 16 x 8 rectangle of two frame keys and one part key, four frames long; image 9 the
  // place table with `place_frames` frame keys and as many part keys.
  static uint32_t CarouselSheet(int32_t place_frames) {
    constexpr uint32_t kKeys = 3;
    const uint32_t sheet = StoredSheet(kImages, kKeys, kKeys);
    const auto places = ReferencePlaces();
    for (uint32_t n = 0; n < kImages; ++n) {
      const bool table = n == screen_i::kPlaceTableImage;
      ShapeEntry& entry = StoredEntry(sheet, static_cast<int32_t>(n));
      entry.frame_key_count = table ? place_frames : 2;
      entry.part_key_count = table ? place_frames : 1;
      auto* keys = rex::GuestPtr<ShapeFrameKey>(sheet + entry.frame_keys);
      auto* looks = rex::GuestPtr<ShapePartKey>(sheet + entry.part_keys);
      const Vec4 at{10.0f * static_cast<float>(n), 300.0f, 40.0f, 1.0f};
      keys[0] = ShapeFrameKey{0, 1.0f, 1.0f, 0.0f, at};
      keys[1] = ShapeFrameKey{100, 1.0f, 1.0f, 0.0f, at};
      looks[0] = ShapePartKey{0, 0, 0, Vec4{1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 16.0f, 8.0f}};
      if (!table) continue;
      for (size_t k = 0; k < places.size(); ++k) {
        const auto& p = places[k];
        keys[k] = ShapeFrameKey{static_cast<int32_t>(k), p[3], p[4], 0.0f, Vec4{p[0], p[1], p[2], 1.0f}};
        looks[k] = ShapePartKey{static_cast<int32_t>(k), 0, 0, Vec4{p[5], 0.5f, 0.25f, 1.0f}, {}};
      }
    }
    return sheet;
  }

  static uint32_t MainTask() { return (*gScreenITasks)[screen_i::kMainTask]; }
  static uint32_t MainState() { return MainTask() == 0 ? 0u : State(MainTask()); }
  template <auto F>
  static bool In(uint32_t task = MainTask()) {
    return task != 0 && State(task) == rex::GuestAddressOfFunction<F>();
  }

  // Loads and starts the menu in variant 3 with screen I at `selection`, and runs frames until screen I reads
  // its pad; the frames run, or -1 when it never does.
  int32_t RunToSelect(int32_t selection = 0, int32_t highest = 2) {
    *gScreenISelection = selection;
    gGameState->short_list_highest = highest;
    LoadAndStart(3, 0);
    return RunUntil([] { return In<&ScreenIStateSelect>(); });
  }
  // Frames until `done` holds after one (at most 600); their count, or -1.
  template <typename Done>
  int32_t RunUntil(Done done, int32_t frames = 600) {
    for (int32_t i = 1; i <= frames; ++i) {
      Frame();
      if (done()) return i;
    }
    return -1;
  }

  static SpriteSlot& Slot(int32_t element) { return SpriteSlotAt(SpriteSlotOf(*gScreenIGroup, element, "test")); }
  static SpriteTask& ElementTask(int32_t element) { return *rex::GuestPtr<SpriteTask>(Slot(element).task); }
  static int32_t ScreenIImageOf(int32_t element) { return ImageOf(element, *gScreenIGroup); }

  bool Heard(std::string_view name) const {
    const Steps names = steps_.Names();
    return std::find(names.begin(), names.end(), name) != names.end();
  }

  std::set<int32_t> refused_;
  int32_t place_frames_ = 3;
};

}  // namespace qvr1::testing
