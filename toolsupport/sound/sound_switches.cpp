#include "toolsupport/sound/sound_switches.h"

#include "toolsupport/base/switches.h"

namespace toolsupport {

void ParseSoundSwitches(std::string& commandText, std::string_view letters, SoundSwitches& s) {
  for (char letter : letters) {
    switch (letter) {
      case 'L': s.lossLevel = GetNumberSwitch(s.lossLevel, 'L', commandText); break;
      case 'P': s.loop = GetFlagSwitch('P', commandText) || s.loop; break;
      case 'R': s.rate = GetNumberSwitch(s.rate, 'R', commandText); break;
      case 'C': s.channels = GetNumberSwitch(s.channels, 'C', commandText); break;
      case 'B': s.bits = GetNumberSwitch(s.bits, 'B', commandText); break;
      case 'S': s.start = GetNumberSwitch(s.start, 'S', commandText); break;
      case 'E': s.end = GetNumberSwitch(s.end, 'E', commandText); break;
      case 'T': s.track = GetNumberSwitch(s.track, 'T', commandText); break;
      case 'Y': s.rawKind = GetNumberSwitch(s.rawKind, 'Y', commandText); break;
      case 'D': s.rawRate = GetNumberSwitch(s.rawRate, 'D', commandText); break;
      case 'K': s.skipBytes = GetNumberSwitch(s.skipBytes, 'K', commandText); break;
      default: break;
    }
  }
}

std::string SoundSwitchValues(std::string_view letters) {
  struct Line {
    char letter;
    const char* text;
  };
  static constexpr Line kLines[] = {
      {'L', "/L#  Default: 0, lossless. Range: 0 to 9."},
      {'R', "/R#  Default: 0, the sound's own rate. Range: 1 to 16777215 samples per second."},
      {'C', "/C#  Default: 0, the sound's own channels. Range: 1 or 2."},
      {'B', "/B#  Default: 0, the sound's own sample size. Range: 8 or 16 bits."},
      {'S', "/S#  Default: 0, from the start. Range: 0 and up milliseconds; for a video or AVI input,\r\n"
            "     -n starts n frames in (at frame n + 1, frames counting from 1)."},
      {'E', "/E#  Default: 0, to the end. Range: milliseconds from the input's start, past /S; for a\r\n"
            "     video or AVI input, -n ends with frame n (frames counting from 1)."},
      {'T', "/T#  Default: 0, a .vnt input's first track with sound, an AVI file's first sound stream.\r\n"
            "     Range: 1 to 7 for a .vnt track (more counts as 7); 0 and up for an AVI sound stream."},
      {'Y', "/Y#  Default: 0, not raw. Range: 1 to 4 (5 reads as 1); other values: not raw."},
      {'D', "/D#  Default: 11025. Range: 1 to 16777215 samples per second."},
      {'K', "/K#  Default: 0. Range: 0 up to the file's size less one byte."},
  };
  std::string text;
  for (char letter : letters) {
    for (const Line& line : kLines) {
      if (line.letter != letter) continue;
      if (!text.empty()) text += "\r\n";
      text += line.text;
    }
  }
  return text;
}

uint32_t RawFormatWord(const SoundSwitches& s) {
  if (!s.IsRaw()) return 0;
  const uint32_t rate = s.rawRate > 0 && s.rawRate <= 0x1FFFFFFF ? static_cast<uint32_t>(s.rawRate) : 0;
  return static_cast<uint32_t>(s.rawKind - 1) + rate * 8;
}

}  // namespace toolsupport
