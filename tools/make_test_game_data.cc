// Writes a test game data folder (default.xex, the "us" and "eu" region folders)
// on which the whole program can be started: make_test_game_data <folder>.
#include <cstdio>
#include <exception>

#include "tests/support/game_data_fixture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  try {
    qvr1::testing::BuildTestGameData(argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_test_game_data: %s\n", error.what());
    return 1;
  }
  return 0;
}
