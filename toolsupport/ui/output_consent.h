#pragma once
// Whether a tool may put its output where a file already is: asked before the work starts, and
// held to at the end, when the output takes its name. A file that appeared at the name while the
// tool worked was never agreed to, and is replaced only when the person agrees then.
#include <string>

#include "platform/system/file_replacement.h"
#include "toolsupport/base/status.h"

namespace toolsupport {

// What the person allowed before the work: nothing (stop), a new file only, or replacing what has
// the name. With /O (`overwrite`) nobody is asked and anything at the name is replaced.
enum class OutputConsent { kRefused, kNewFile, kReplace };
OutputConsent AskToWrite(const std::string& name, bool overwrite);

// Puts the complete output in its place, replacing a file only when `replace`. A file that took
// the name meanwhile is replaced only when the person agrees (else the run is stopped and the
// output discarded); any other failure names the output and the reason.
Status CommitOutput(platform::FileReplacement& file, bool replace, const std::string& name);

}  // namespace toolsupport
