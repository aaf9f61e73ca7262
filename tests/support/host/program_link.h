// A program linked into a folder of a test's own, so that what the program keeps
// beside itself (its user data with the saves, its user settings file, its logs
// folder) is that test's alone.
#pragma once

#include <filesystem>

namespace qvr1::testing {

// `program` hard-linked into `folder` under its own name (copied where a link
// cannot be made, as across file systems); the path of the link.
std::filesystem::path LinkProgramInto(const std::filesystem::path& program, const std::filesystem::path& folder);

}  // namespace qvr1::testing
