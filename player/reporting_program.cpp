#include "player/reporting_program.h"

#include "platform/gui/qt_faces.h"
#include "platform/system/command_text.h"
#include "platform/system/report_channel.h"
#include "platform/system/stop_signals.h"
#include "player/player_window.h"
#include "toolsupport/ui/report_protocol.h"
#include "toolsupport/base/switches.h"

namespace player {

int RunReportingProgram(int argc, const char* const* argv, const std::string& reportText,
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
  if (report != 0 && platform::ReportEndpointExists(report)) toolsupport::SendStatusReport(report, reportText);
  return platform::ExitCodeAfterStopSignals(exitCode);
}

}  // namespace player
