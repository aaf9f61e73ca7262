// Facts about the console the game asks for.
#pragma once

#include <cstdint>

namespace sdk::sys {

// The console language, 1-12 (1 English, 3 German, 4 French, 5 Spanish, 6 Italian, ...),
// as the flag user_language sets it; a value outside 1-12 reads as English.
uint32_t SysGetLanguage();

}  // namespace sdk::sys
