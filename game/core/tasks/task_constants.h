// Values of the task manager that the program image would supply and that
// nothing else fixes: chosen here, once.
#pragma once

#include <string_view>

// Names of the task list's two sentinel records.
inline constexpr std::string_view kTaskHeadName = "TaskListHead";
inline constexpr std::string_view kTaskTailName = "TaskListTail";
