#include "compressor/compressor_switches.h"

#include "toolsupport/picture/graphics_output.h"
#include "toolsupport/picture/graphics_source.h"
#include "toolsupport/sound/sound_switches.h"
#include "toolsupport/base/switches.h"

namespace compressor {

const std::string kUsageSyntax =
    "Syntax:  Vant <Input Graphics File> <VantName>[.VNT] [/Switches]\r\n"
    "\r\n"
    "The input can be a flic (FLI, FLC), an AVI, a Vantrel file (VNT), a picture (" +
    toolsupport::PictureInputNames() +
    "), a raw frame file or a WAV file (a blank video with its sound).\r\n"
    "A numbered series of pictures is given as in Exam???.BMP*1-149: one '?' for each digit, "
    "then '*', the first and the last number.\r\n"
    "A list file (.LST) names one input per line.\r\n"
    "\r\n"
    "The output is a Vantrel file (.VNT, added when the name has no extension), or, chosen by "
    "its extension, a flic (.FLC) or a numbered series of " +
    toolsupport::SeriesFormatNames() + " pictures.";

const char* const kUsageSwitches1 =
    "Switches (1 of 2):\r\n"
    "/J# - Specify minimum key frame frequency.\r\n"
    "/M  - If compressing to a non-Vant file, then mixed in original frames.\r\n"
    "/Z# - Height compression: 1=interlace or 2=double.\r\n"
    "/A# - Auto key frame at what percentage of change (95% default).\r\n"
    "/N# - Specify the compression ratio for regular frames:\r\n"
    "       1000 and  up: Data rate to compress to (in bytes per second).\r\n"
    "          0 to  100: Compress under this % of error.\r\n"
    "         -1 to -200: Compress to this % of the original file size.\r\n"
    "       -401 to -600: Compress to this % of each frame's size.\r\n"
    "/K# - Specify the compression ratio for key frames (as above).\r\n"
    "/V  - Compress every other frame beginning with frame 2.\r\n"
    "/F# - Override the output frame rate.\r\n"
    "/G  - Create a ring frame for faster looping playback.\r\n"
    "/@filename - Use hint file for frame specific compression options.  Format:\r\n"
    "       StartFrame  EndFrame  DataRate  KeyFrame(0/1)\r\n"
    "/O  - Automatically overwrite the output file.\r\n"
    "/#  - Close the status window at once when the work is done.";

const std::string kUsageSwitches2 =
    std::string("Switches (2 of 2):\r\n") + toolsupport::kPictureInputSwitchLines + "\r\n"
    "/L# - Sound compression lossy level: 0 to 9 (lossless to very lossy).\r\n"
    "      Use -1 to not process the sound data in the input file.\r\n"
    "/R# - Output sound rate (11025, 22050, 44100).\r\n"
    "/B# - Output sound bits (8 or 16).\r\n"
    "/C# - Output sound channels (1=mono, 2=stereo).";

std::string CompressorUsageText() {
  return kUsageSyntax + "\r\n\r\n" + kUsageSwitches1 + "\r\n\r\n" + kUsageSwitches2;
}

std::string CompressorSwitchValues() {
  return std::string(
             "/J#  Default: 0, no key frame forced. Range: 1 and up, a key frame at least every # frames;\r\n"
             "     0 or less forces none.\r\n"
             "/Z#  Default: 0, full height. Range: 0 to 2; other values count as 0.\r\n"
             "/A#  Default: 95. Range: 0 to 100 percent of the 4x4 blocks; values outside it count as 100.\r\n"
             "/N#  Default: 240000 bytes per second. Range: 1000 and up, 0 to 100, -1 to -200 or -401 to\r\n"
             "     -600, as the usage says; other values show the usage. A data rate holds the frames\r\n"
             "     that are not key frames, with their sound; key frames follow /K.\r\n"
             "/K#  Default: 20, under 20 % of error, which no data rate limits. Range: as /N. Key frames\r\n"
             "     are frame 1, those of /J and of a hint file, and every frame in which more than /A %\r\n"
             "     of the blocks change; for a data rate to hold, give /K a rate no higher than /N's.\r\n"
             "/F#  Default: 0, the input's rate. Range: 1 and up frames per second; -1 to -1500\r\n"
             "     milliseconds per frame; below -1500 minus the frame period in 1/100000 s.\r\n"
             "\"/@file\"  Default: none. Range: a hint file; a * before its name deletes it after the run.\r\n") +
         toolsupport::kPictureInputSwitchValues +
         "\r\n/L#  Default: 0, lossless. Range: 0 to 9; any other value (such as -1) makes no sound track.\r\n" +
         toolsupport::SoundSwitchValues("RBC");
}

bool IsAcceptedTarget(int32_t value) {
  return (value >= -600 && value <= -401) || (value >= -200 && value <= 100) || value >= 1000;
}

bool ParseCompressorSwitches(std::string& text, CompressorSwitches& s) {
  s = CompressorSwitches{};
  const int32_t interval = toolsupport::GetNumberSwitch(0, 'J', text);
  // 0 forces no key frames; so does a negative interval, which no frame distance reaches.
  s.keyInterval = interval <= 0 ? 0x10000000u : static_cast<uint32_t>(interval);
  s.mixOriginals = toolsupport::GetFlagSwitch('M', text);
  s.heightScaling = static_cast<uint32_t>(toolsupport::GetNumberSwitch(0, 'Z', text));
  if (s.heightScaling > 2) s.heightScaling = 0;
  s.autoKeyPercent = static_cast<uint32_t>(toolsupport::GetNumberSwitch(95, 'A', text));
  if (s.autoKeyPercent > 100) s.autoKeyPercent = 100;
  s.regularTarget = toolsupport::GetNumberSwitch(240000, 'N', text);
  s.keyTarget = toolsupport::GetNumberSwitch(20, 'K', text);
  s.everyOther = toolsupport::GetFlagSwitch('V', text);
  s.frameRate = toolsupport::GetNumberSwitch(0, 'F', text);
  s.ringFrame = toolsupport::GetFlagSwitch('G', text);
  std::string hint;
  if (toolsupport::GetTextSwitch("", hint, '@', text) && !hint.empty() && hint[0] == '*') {
    s.deleteHintFile = true;
    hint.erase(0, 1);
  }
  s.hintFile = hint;
  s.overwrite = toolsupport::GetFlagSwitch('O', text);
  return IsAcceptedTarget(s.regularTarget) && IsAcceptedTarget(s.keyTarget);
}

}  // namespace compressor
