#include "toolsupport/base/file_errors.h"

#include <cerrno>
#include <cstring>

#include "platform/system/input_files.h"

namespace toolsupport {

std::string FileErrorText(const std::string& message, const std::string& name, int error) {
  std::string text = message;
  if (!text.empty() && text.back() == '.') text.pop_back();
  // A pipe refused as an output that must seek is named for what it is.
  std::string reason = error == ESPIPE ? platform::NotAFileReason(name) : std::string();
  if (reason.empty()) reason = std::strerror(error);
  return text + " " + name + ": " + reason + ".";
}

std::string NotAFileText(const std::string& message, const std::string& name) {
  const std::string reason = platform::NotAFileReason(name);
  if (reason.empty()) return {};
  std::string text = message;
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text + " " + name + ": " + reason + ".";
}

std::string WriteErrorText(int error) {
  if (error == 0 || error == ENOSPC || error == EDQUOT) return kWriteErrorMessage;
  return std::string("Error writing to disk: ") + std::strerror(error) + ".";
}

}  // namespace toolsupport
