// A private X display for tests that open windows: when the process has no
// DISPLAY, an Xvfb server is started on a free display number (Xvfb reports
// the number once it accepts clients) and stopped at the end. The server ends
// with the test process, also when that process dies.
#pragma once

#include <sys/types.h>

#include <string>

namespace qvr1::testing {

class XvfbDisplay {
 public:
  enum class Use {
    kProcessDisplay,  // the DISPLAY already set, or a server that becomes the process's DISPLAY
    kPrivateServer,   // always a server of its own, named by display(); DISPLAY is left alone
  };

  explicit XvfbDisplay(Use use = Use::kProcessDisplay);
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // The display's name, such as ":5".
  const std::string& display() const { return display_; }
  // The server's process; -1 when the process's display was used.
  pid_t server() const { return server_; }

  // Ends the server now: the display goes away under its clients.
  void Stop();

 private:
  void StartServer();

  Use use_;
  pid_t server_ = -1;
  std::string display_;
  std::string error_;
};

}  // namespace qvr1::testing
