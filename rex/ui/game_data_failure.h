// Game data the game cannot run without: an archive of the game data folder
// that does not open or whose table of contents is refused. The game layer
// reports it where it meets it; the report is logged as an error and, in the
// program (the framework sets the ending once its window is up), shown to the
// player in an error box, as a start-up error is, after which the program ends
// with exit code 1 and the reporting thread never returns. Without an ending
// (the game layer's own tests) only the log has it.
#pragma once

#include <functional>
#include <string>

namespace rex::ui {

// Called with the message on the reporting thread; it does not return.
using GameDataFailureEnding = std::function<void(const std::string& message)>;

// Replaces the ending; an empty one leaves the reports in the log alone.
void SetGameDataFailureEnding(GameDataFailureEnding ending);
// Any thread. `message` names the file and why it cannot be used, as one line.
void ReportGameDataFailure(const std::string& message);

}  // namespace rex::ui
