// A fixture for data-file tests: the platform doubles, a memory pool from
// which the files are allocated (so that their size is known) and helpers to
// write a synthetic file.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "game/render/resources/pool.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/game/render/doubles/fake_platform.h"
#include "tests/support/guest/guest_test.h"

namespace qvr1::testing {

class DataFileTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    platform_.emplace();
    PoolCreate(0x40000);
  }
  void TearDown() override {
    sdk::crt::free(gPoolState->buffer);
    platform_.reset();
    GuestTest::TearDown();
  }

  // A zeroed file of `size` bytes in a pool block, with its marker and tag.
  static uint32_t NewFile(uint32_t size, std::string_view tag) {
    const uint32_t file = PoolAlloc(size, 0, 0, 0);
    sdk::crt::memset(file, 0, (size + 63) & ~63u);
    rex::Store<uint8_t>(file, '#');
    for (size_t i = 0; i < tag.size(); ++i) rex::Store<uint8_t>(file + 1 + i, tag[i]);
    return file;
  }
  // A pool block holding the bytes, as the loader hands a file out.
  static uint32_t Place(const std::vector<uint8_t>& bytes) {
    const uint32_t file = PoolAlloc(static_cast<uint32_t>(bytes.size()), 0, 0, 0);
    std::copy(bytes.begin(), bytes.end(), rex::GuestPtr<uint8_t>(file));
    return file;
  }
  static void Words(uint32_t at, std::initializer_list<uint32_t> values) {
    for (uint32_t value : values) {
      rex::Store<uint32_t>(at, value);
      at += 4;
    }
  }
  static uint32_t Word(uint32_t at) { return rex::Load<uint32_t>(at); }
  static std::vector<uint8_t> Bytes(uint32_t at, uint32_t size) {
    return std::vector<uint8_t>(rex::GuestPtr(at), rex::GuestPtr(at) + size);
  }

  std::optional<FakePlatform> platform_;
};

}  // namespace qvr1::testing
