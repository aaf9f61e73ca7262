// The C runtime's functions live in sdk::crt, because their names are those
// of the host C library. The registration macros take one namespace name, so
// registering files use this alias: REX_FUNC_IN(sdk_crt, strncpy).
#pragma once

namespace sdk::crt {}
namespace sdk_crt = sdk::crt;
