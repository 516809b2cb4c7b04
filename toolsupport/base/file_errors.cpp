#include "toolsupport/base/file_errors.h"

#include <cerrno>
#include <cstring>

#include "platform/system/input_files.h"

namespace toolsupport {
namespace {

// A message's own full stop gives way to what is added after it.
std::string WithoutFullStop(std::string text) {
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

std::string FileErrorText(const std::string& message, const std::string& name, int error) {
  const std::string text = WithoutFullStop(message);
  // A pipe refused as an output that must seek is named for what it is.
  std::string reason = error == ESPIPE ? platform::NotAFileReason(name) : std::string();
  if (reason.empty()) reason = std::strerror(error);
  return text + " " + name + ": " + reason + ".";
}

std::string NotAFileText(const std::string& message, const std::string& name) {
  const std::string reason = platform::NotAFileReason(name);
  if (reason.empty()) return {};
  return WithoutFullStop(message) + " " + name + ": " + reason + ".";
}

std::string NamedErrorText(const std::string& message, const std::string& name, const std::string& reason) {
  std::string text = WithoutFullStop(message) + ": " + name;
  if (!reason.empty()) text += " (" + reason + ")";
  return text + ".";
}

std::string OpenErrorText(const std::string& message, const std::string& name) {
  return NamedErrorText(message, name, platform::OpenFailureReason(name));
}

std::string CannotOpenReason(const std::vector<std::string>& paths) {
  const std::string missing = std::strerror(ENOENT);
  std::string reason;
  for (const std::string& path : paths) {
    std::string why = platform::OpenFailureReason(path);
    if (why.empty()) return {};
    if (reason.empty() || reason == missing) reason = std::move(why);
  }
  return reason;
}

std::string SkippedText(const std::string& message) { return WithoutFullStop(message) + " - skipped."; }

std::string VideoOpenReason(const std::string& name, int error) {
  if (std::string what = platform::NotAFileReason(name); !what.empty()) return what;
  switch (error) {
    case 0: return {};
    case EINVAL: return "it is not a .vnt video, or it is damaged or cut short";
    case EOVERFLOW: return "the video is larger than can be played";
    default: return std::strerror(error);
  }
}

std::string WriteErrorText(int error, const std::string& name) {
  const bool full = error == 0 || error == ENOSPC || error == EDQUOT;
  return NamedErrorText(full ? kWriteErrorMessage : "Error writing to disk.", name, error ? std::strerror(error) : "");
}

}  // namespace toolsupport
