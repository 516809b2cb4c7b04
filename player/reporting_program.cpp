#include "player/reporting_program.h"

#include "platform/gui/qt_faces.h"
#include "platform/system/command_text.h"
#include "platform/system/report_channel.h"
#include "platform/system/stop_signals.h"
#include "player/player_window.h"
#include "toolsupport/ui/report_protocol.h"
#include "toolsupport/base/switches.h"

namespace player {

std::string ReportText(const std::string& title, const std::string& notice, int exitCode,
                       const std::string& errorShown) {
  if (exitCode == 0 || errorShown.empty()) return title + "  " + notice;
  // The box's lines and their indents become single blanks.
  std::string line;
  for (const char c : errorShown) {
    const bool blank = c == ' ' || c == '\r' || c == '\n' || c == '\t';
    if (blank && (line.empty() || line.back() == ' ')) continue;
    line += blank ? ' ' : c;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return title + "  " + line;
}

int RunReportingProgram(int argc, const char* const* argv, const std::string& title, const std::string& notice,
                        const std::function<int(std::string commandText, bool packageBox)>& run) {
  // Programs that always show windows take the Qt faces linked into them, also when copied away
  // from the toolkit's libraries.
  platform::UseQtFacesInProcess();
  std::string text = platform::BuildCommandText(argc, argv);
  int32_t report = toolsupport::GetNumberSwitch(0, '#', text);
  // A bare "/#" closes at the end as it does a tool's status window: no box waits for OK.
  bool packageBox = !toolsupport::GetFlagSwitch('#', text);
  if (report != 0) {
    const toolsupport::ReceiverAnswer answer = toolsupport::AskReportReceiver(report);
    if (answer.frontEnd) packageBox = false;
    if (!answer.wantsReport) report = 0;
  }
  PumpPlayerMessages();
  const int exitCode = run(text, packageBox);
  if (report != 0 && platform::ReportEndpointExists(report)) {
    toolsupport::SendStatusReport(report, ReportText(title, notice, exitCode, LastErrorShown()));
  }
  return platform::ExitCodeAfterStopSignals(exitCode);
}

}  // namespace player
