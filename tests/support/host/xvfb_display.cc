#include "tests/support/host/xvfb_display.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace qvr1::testing {

XvfbDisplay::XvfbDisplay(Use use) : use_(use) {
  const char* display = std::getenv("DISPLAY");
  if (use_ == Use::kProcessDisplay && display && *display) {
    display_ = display;
    return;
  }
  StartServer();
  if (ok() && use_ == Use::kProcessDisplay) setenv("DISPLAY", display_.c_str(), 1);
}

void XvfbDisplay::StartServer() {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) {
    error_ = std::string("pipe: ") + std::strerror(errno);
    return;
  }
  const pid_t parent = getpid();
  server_ = fork();
  if (server_ == 0) {
    // The server ends with the test process, however that ends; a parent gone
    // before this line is seen by its new parent id.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    close(pipe_fds[0]);
    std::string fd = std::to_string(pipe_fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp", "-noreset",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipe_fds[1]);
  if (server_ < 0) {
    close(pipe_fds[0]);
    error_ = std::string("fork: ") + std::strerror(errno);
    return;
  }
  // Xvfb writes the display number (and a newline) when it is ready; an
  // end of file means it failed to start.
  std::string number;
  char c;
  while (read(pipe_fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(pipe_fds[0]);
  if (number.empty()) {
    error_ = "Xvfb did not start (is the xvfb package installed?)";
    waitpid(server_, nullptr, 0);
    server_ = -1;
    return;
  }
  display_ = ":" + number;
}

void XvfbDisplay::Stop() {
  if (server_ <= 0) return;
  kill(server_, SIGTERM);
  waitpid(server_, nullptr, 0);
  server_ = -1;
  if (use_ == Use::kProcessDisplay) unsetenv("DISPLAY");
}

XvfbDisplay::~XvfbDisplay() { Stop(); }

}  // namespace qvr1::testing
