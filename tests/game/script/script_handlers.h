// The guest addresses of every opcode handler, taken from the functions
// themselves: a program that uses this list links every handler, which the
// interpreter otherwise reaches only through the image's table.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace qvr1::testing {

struct ScriptHandlerAddress {
  std::string_view name;
  uint32_t address;
};

std::vector<ScriptHandlerAddress> ScriptHandlerAddresses();

}  // namespace qvr1::testing
