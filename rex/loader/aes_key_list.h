// The text form of the common keys given to the loader: keys of 32 hex digits,
// separated by commas (spaces around them are ignored), tried in that order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rex/loader/xex_crypto.h"

namespace rex::loader {

// Returns false and describes the first malformed key in `error`. Empty text gives no keys.
bool ParseAesKeyList(std::string_view text, std::vector<AesKey>& keys, std::string& error);

}  // namespace rex::loader
