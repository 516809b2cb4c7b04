#include "tools/converter/converter_main.h"

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "toolsupport/picture/graphics_output.h"
#include "toolsupport/picture/graphics_source.h"
#include "toolsupport/base/paths.h"
#include "platform/system/clock.h"
#include "toolsupport/ui/status_window.h"
#include "toolsupport/base/switches.h"
#include "toolsupport/base/text_words.h"
#include "toolsupport/ui/tool_run.h"

namespace converter {

const std::string kConverterUsageSyntax =
    "Syntax:  PicPr <Input Graphics File> <Output Graphics File> [/Switches]\r\n"
    "\r\n"
    "The input can be a flic (FLI, FLC), an AVI, a Vantrel file (VNT), a picture (" +
    toolsupport::PictureInputNames() +
    "), a raw frame file, a numbered series of pictures (Exam???.BMP*1-149) "
    "or a list file (.LST).\r\n"
    "The output is a flic (.FLC, added when the name has no extension) or, chosen by its "
    "extension, a numbered series of " +
    toolsupport::SeriesFormatNames() + " pictures.\r\n"
    "/O  - Automatically overwrite the output file.\r\n"
    "/F# - Override the output frame rate.\r\n"
    "/#  - Close the status window at once when the work is done.";

const std::string kConverterUsageSwitches =
    std::string("Switches:\r\n") + toolsupport::kPictureInputSwitchLines;

std::string ConverterUsageText() {
  return kConverterUsageSyntax + "\r\n\r\n" + kConverterUsageSwitches;
}

std::string ConverterSwitchValues() {
  return std::string(
             "/F#  Default: 0, the input's rate. Range: 1 and up frames per second; -1 to -1500\r\n"
             "     milliseconds per frame; below -1500 minus the frame period in 1/100000 s.\r\n") +
         toolsupport::kPictureInputSwitchValues;
}

namespace {

using toolsupport::Status;

// Everything a run holds; an output still open when it is destroyed is discarded.
struct ConverterRun {
  std::unique_ptr<toolsupport::GraphicsSource> source;
  std::unique_ptr<toolsupport::GraphicsOutput> output;
};

Status Convert(std::string text, ConverterRun& run, std::string& report) {
  const bool overwrite = toolsupport::GetFlagSwitch('O', text);
  const int32_t frameSwitch = toolsupport::GetNumberSwitch(0, 'F', text);
  const toolsupport::GraphicsSwitches graphics = toolsupport::ParseGraphicsSwitches(text);
  const bool leftOver = toolsupport::SwitchLeftOver(text);
  const std::string inputName = toolsupport::TakeArgument(text);
  std::string outputName;
  const bool onlyTwoNames = toolsupport::TakeLastArgument(text, outputName);
  if (leftOver || !onlyTwoNames || inputName.empty() || outputName.empty()) {
    toolsupport::ShowMessage(true, kConverterUsageSyntax);
    toolsupport::ShowMessage(false, kConverterUsageSwitches);
    return Status::Stopped();
  }

  toolsupport::Result<std::unique_ptr<toolsupport::GraphicsSource>> opened =
      toolsupport::OpenGraphicsInput(toolsupport::StatusProgress(), "Copying", graphics, inputName);
  if (!opened.ok()) return opened.status();
  run.source = opened.Take();
  toolsupport::GraphicsSource& source = *run.source;

  if (toolsupport::FindExtension(outputName) == std::string::npos) outputName += ".flc";

  // The output's files are held against every file the run reads before anything is written.
  toolsupport::Result<std::unique_ptr<toolsupport::GraphicsOutput>> created =
      toolsupport::CreateGraphicsOutput(overwrite ? toolsupport::kOutputOverwrite : 0, toolsupport::ConfirmOverwrite,
                           toolsupport::OutputFrameRate(frameSwitch, source.frameRate), source.outputPitch, source.outputHeight,
                           source.outputWidth, source.frames, outputName, source.readFiles);
  if (!created.ok()) return created.status();
  run.output = created.Take();

  const uint64_t started = platform::NowMilliseconds();
  while (!source.atEnd) {
    if (Status next = toolsupport::NextGraphicsFrame(source); !next.ok()) return next;
    WriteGraphicsFrame(*run.output, source.outputPalette.data(), source.outputFrame.data());
    if (run.output->error) return Status::Error(run.output->errorText);
    if (toolsupport::StatusCancelled()) return Status::Stopped();
  }
  // A flic whose last writes fail replaces nothing, and nor does a run stopped meanwhile.
  std::string why;
  if (!FinishGraphicsOutput(*run.output, &why)) return Status::Error(why);
  if (toolsupport::StatusCancelled()) return Status::Stopped();
  const std::string description = run.output->description;
  if (CloseGraphicsOutput(std::move(run.output), &why) < 0) return why.empty() ? Status::Stopped() : Status::Error(why);
  std::string elapsed;
  toolsupport::FormatElapsedTime(elapsed, platform::NowMilliseconds() - started);
  report = "Created " + description + " in " + elapsed + ".";
  return {};
}

}  // namespace

int ConverterMain(std::string commandText) {
  return toolsupport::RunTool(std::move(commandText), kConverterVersionLine, kConverterTitle,
                 [](const std::string& text, std::string& report) {
                   ConverterRun run;
                   return Convert(text, run, report);
                 });
}

}  // namespace converter
