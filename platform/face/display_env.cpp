#include "platform/face/display_env.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace platform {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Connects without waiting more than a fifth of a second; true when something listens.
bool Connects(int family, const sockaddr* address, socklen_t length) {
  const int socket = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (socket < 0) return false;
  bool connected = ::connect(socket, address, length) == 0;
  if (!connected && errno == EINPROGRESS) {
    pollfd wait{socket, POLLOUT, 0};
    int error = 0;
    socklen_t size = sizeof error;
    connected = ::poll(&wait, 1, 200) == 1 &&
                ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
  }
  ::close(socket);
  return connected;
}

bool ConnectsToLocalSocket(const std::string& path, bool abstract) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const size_t offset = abstract ? 1 : 0;
  if (path.empty() || path.size() + offset >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path + offset, path.data(), path.size());
  const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() +
                                                  (abstract ? 0 : 1));
  return Connects(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length);
}

// An X display "[host]:number[.screen]" answers. Only the local machine is tried (its socket, or
// the port a forwarded display listens on); a display on another host is taken on trust rather
// than waited for.
bool XDisplayAnswers(const std::string& display) {
  const size_t colon = display.rfind(':');
  if (colon == std::string::npos) return false;
  const std::string host = display.substr(0, colon);
  char* end = nullptr;
  const long number = std::strtol(display.c_str() + colon + 1, &end, 10);
  if (end == display.c_str() + colon + 1 || number < 0 || number > 59535) return false;
  if (host.empty() || host == "unix") {
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    return ConnectsToLocalSocket(socket, true) || ConnectsToLocalSocket(socket, false);
  }
  if (host != "localhost" && host != "127.0.0.1") return true;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(6000 + number));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return Connects(AF_INET, reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

// A Wayland display is a socket: an absolute path, or a name in the runtime folder (none
// without one).
std::string WaylandSocket(const std::string& display) {
  if (display.empty() || display[0] == '/') return display;
  const std::string runtime = Environment("XDG_RUNTIME_DIR");
  return runtime.empty() ? "" : runtime + "/" + display;
}

bool WaylandSocketAnswers(const std::string& path) { return ConnectsToLocalSocket(path, false); }

// The window system would start Qt only to have it abort when the display named does not
// answer (a stale DISPLAY after a remote session, a stopped server): such a run takes the console.
// Each kind of display is tried once while its name stays the same.
struct CheckedDisplay {
  std::string name;
  bool answers = false;
  bool checked = false;
};

bool Answers(CheckedDisplay& checked, const std::string& name, bool (*tryDisplay)(const std::string&)) {
  if (!checked.checked || checked.name != name) checked = {name, !name.empty() && tryDisplay(name), true};
  return checked.answers;
}

bool XAnswers(const std::string& display) {
  static CheckedDisplay checked;
  return Answers(checked, display, XDisplayAnswers);
}

bool WaylandAnswers(const std::string& display) {
  static CheckedDisplay checked;
  return Answers(checked, WaylandSocket(display), WaylandSocketAnswers);
}

// A platform QT_QPA_PLATFORM names ("xcb", "wayland-egl", "offscreen:options") can start: the
// window systems need their display, which Qt would abort without; any other platform (the
// tests' offscreen one) is Qt's to start.
bool PlatformCanStart(const std::string& entry, const std::string& x, const std::string& wayland) {
  std::string name = entry.substr(0, entry.find(':'));
  for (char& letter : name) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  if (name == "xcb") return XAnswers(x);
  // Without WAYLAND_DISPLAY a Wayland client tries the compositor's usual socket.
  if (name.rfind("wayland", 0) == 0) return WaylandAnswers(wayland.empty() ? "wayland-0" : wayland);
  return true;
}

}  // namespace

bool WindowsAvailable() {
  const std::string x = Environment("DISPLAY"), wayland = Environment("WAYLAND_DISPLAY");
  // Qt tries the platforms of a list ("wayland;xcb") in turn.
  std::istringstream platforms(Environment("QT_QPA_PLATFORM"));
  bool named = false;
  for (std::string entry; std::getline(platforms, entry, ';');) {
    if (entry.empty()) continue;
    if (PlatformCanStart(entry, x, wayland)) return true;
    named = true;
  }
  return !named && (XAnswers(x) || WaylandAnswers(wayland));
}

bool PersonCanAnswer() {
  if (!WindowsAvailable()) return false;
  const std::string platform = Environment("QT_QPA_PLATFORM");
  return platform.rfind("offscreen", 0) != 0 && platform.rfind("minimal", 0) != 0;
}

}  // namespace platform
