// The texts of the text menu's pages and its task names, which the game's
// constant data would supply: chosen here, once.
#pragma once

#include <array>
#include <string_view>

inline constexpr std::string_view kTextMenuTaskModes = "TextMenuModes";
inline constexpr std::string_view kTextMenuTaskShortList = "TextMenuList";
inline constexpr std::string_view kTextMenuTaskPick = "TextMenuPick";
inline constexpr std::string_view kTextMenuTaskHub = "TextMenuHub";
inline constexpr std::string_view kTextPromptTaskName = "TextPrompt";

inline constexpr std::string_view kTextMenuListHeader = "SELECT ENTRY";
inline constexpr std::string_view kTextMenuModeHeader = "SELECT MODE";
inline constexpr std::string_view kTextMenuFighterHeader = "SELECT FIGHTER";
inline constexpr std::string_view kTextMenuPairHeader = "SELECT FIGHTERS";
inline constexpr std::string_view kTextMenuStageHeader = "SELECT STAGE";

// The short list has three rows; its count (game state +244 plus 1) is kept within them.
inline constexpr std::array<std::string_view, 3> kTextMenuListTexts = {"ENTRY 1", "ENTRY 2", "ENTRY 3"};
inline constexpr std::array<std::string_view, 4> kTextMenuModeTexts = {"PAIR PICK", "MODE 1", "MODE 2", "MODE 3"};
// The format of a fighter or stage number.
inline constexpr std::string_view kTextMenuNumberFormat = "%02d";
