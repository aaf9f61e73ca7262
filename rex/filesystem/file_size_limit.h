// The file-size limit (RLIMIT_FSIZE, `ulimit -f`) met by a write: by default
// the kernel ends the process by SIGXFSZ, with no word said. With the handler
// in place the write fails with EFBIG instead, and the writer reports it as it
// reports a full disk.
#pragma once

namespace rex::filesystem {

// Installs a handler of SIGXFSZ that does nothing. A handler (unlike ignoring
// the signal) is not passed on to the programs this one starts.
void FailWritesPastTheFileSizeLimit();

}  // namespace rex::filesystem
