#pragma once
// The frame of the programs that report to the front end with their banner (the player and the
// script player): the command text from the arguments, the report switch, the front end's
// question, the run, and the final report.
#include <functional>
#include <string>

namespace player {

// Builds the command text, takes "/#" with its number and then a bare "/#" off it, asks the
// receiver whether it wants the report (the front end's own about box replaces the package box
// then), dispatches waiting window events and runs `run` with the rest of the text. The package
// box is on unless the front end answered or a bare "/#" was given. The report
// goes out afterwards, whatever the run's exit code, when a receiver wants it and still exists:
// the title, two blanks and the notice, or in place of the notice the last error box shown when
// the run failed, so that the front end's console says why. Returns the run's exit code.
int RunReportingProgram(int argc, const char* const* argv, const std::string& title, const std::string& notice,
                        const std::function<int(std::string commandText, bool packageBox)>& run);

// The report: the notice, or for a failed run the error shown, its lines joined into one.
std::string ReportText(const std::string& title, const std::string& notice, int exitCode,
                       const std::string& errorShown);

}  // namespace player
