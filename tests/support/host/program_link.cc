/*
 * Gives a program a second path in another folder, by hard link or by copy.
 */
#include "tests/support/host/program_link.h"

#include <system_error>

namespace qvr1::testing {

std::filesystem::path LinkProgramInto(const std::filesystem::path& program, const std::filesystem::path& folder) {
  const std::filesystem::path own = folder / program.filename();
  std::error_code error;
  std::filesystem::create_hard_link(program, own, error);
  // This call takes no error_code, so a failed copy throws instead of returning a path to nothing.
  if (error) std::filesystem::copy_file(program, own);
  return own;
}

}  // namespace qvr1::testing
