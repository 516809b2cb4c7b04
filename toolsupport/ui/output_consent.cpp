#include "toolsupport/ui/output_consent.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/system/held_commit.h"
#include "platform/system/stop_signals.h"
#include "toolsupport/base/file_errors.h"
#include "toolsupport/ui/status_window.h"

namespace toolsupport {

OutputConsent AskToWrite(const std::string& name, bool overwrite) {
  if (overwrite) return OutputConsent::kReplace;
  struct stat info {};
  if (lstat(name.c_str(), &info) != 0) return OutputConsent::kNewFile;
  return ConfirmOverwrite(name) ? OutputConsent::kReplace : OutputConsent::kRefused;
}

Status CommitOutput(platform::FileReplacement& file, bool replace, const std::string& name) {
  int error = platform::CommitUnlessStopped(file, replace);
  if (error == EEXIST && !replace) {
    if (!ConfirmOverwrite(name)) {
      file.Abandon();
      return Status::Stopped();
    }
    error = platform::CommitUnlessStopped(file, true);
  }
  if (error == ECANCELED) return Status::Stopped();
  if (error != 0) return Status::Error(FileErrorText("Error writing", name, error));
  // The output has its name: the run has succeeded, whatever signal comes now.
  platform::SettleStopSignals();
  return {};
}

}  // namespace toolsupport
