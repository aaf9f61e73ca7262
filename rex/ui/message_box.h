// Error message boxes. Tests and programs without a person in front of them
// install a handler that receives the messages instead of a box on screen.
#pragma once

#include <functional>
#include <string>

namespace rex::ui {

class Window;

using MessageBoxHandler = std::function<void(const std::string& title, const std::string& message)>;

// Replaces the on-screen box; an empty handler restores it.
void SetMessageBoxHandler(MessageBoxHandler handler);
// Shows the message over the window (or alone when null) and returns when it is
// closed; when no box can be shown, or the program is being ended, the message is
// only logged.
void ShowErrorMessageBox(Window* window, const std::string& title, const std::string& message);

}  // namespace rex::ui
