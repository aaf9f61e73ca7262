// How the GPU back end reports what keeps it from drawing the picture: no GL
// context, a missing extension, a program that fails to compile. Every report
// is an error in the log; the first of a run also shows an error box naming
// it, so a window never stays black in silence.
#pragma once

#include <string>

namespace rex::ui {

// what names what is missing or failed and what the player sees instead, as one
// sentence ("No OpenGL context could be made (...); the picture stays black").
// Any thread; the box blocks the caller until it is closed.
void ReportGraphicsFailure(const std::string& what);

}  // namespace rex::ui
