// The movie player's routine that answers 0: the halt routine of a
// clock-driven output voice and the finished routine of every output voice.
#pragma once

#include <cstdint>

uint32_t ZeroStub();
