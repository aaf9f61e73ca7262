// The line a front-end screen logs as its main task enters a state, as the
// scene flow logs its own: "<screen>: <the state's function name>", so that a
// person reading a log, or a walk through the program, can follow the screen
// and knows when it reads the pads.
#pragma once

#include <cstdint>
#include <string_view>

void FrontStateLog(std::string_view screen, uint32_t state);
