// The sound tools and the binder, run as processes on inputs they cannot use: each fails with
// exit code 1, leaves no output, and its message names the input and says why.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/system/little_endian.h"
#include "testsupport/file_contents.h"
#include "testsupport/run_program.h"
#include "testsupport/scratch_directory.h"

namespace soundtool {
namespace {

void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> Wav(uint32_t rate, uint16_t channels, uint16_t bits) {
  return testsupport::WavBytes(rate, channels, bits, std::vector<uint8_t>(size_t{channels} * bits / 8 * 500, 0x80));
}

// "<base>: <name> (<reason>)."
std::string Named(const std::string& base, const std::string& name, const std::string& reason) {
  return base + ": " + name + " (" + reason + ").";
}

class InputMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("VANT_BIN_DIR")) GTEST_SKIP() << "VANT_BIN_DIR is not set";
    // A video whose only track is the tone, and the same video with its track's rate word gone.
    Write(In("tone.wav"), testsupport::WavBytes(11025, 1, 8, std::vector<uint8_t>(11025, 0x90)));
    const testsupport::ProgramResult made = testsupport::RunProgram("vantcw", {In("tone.wav"), In("tone.vnt")});
    ASSERT_EQ(made.exitCode, 0) << made.errors;
    std::vector<uint8_t> silent = testsupport::ReadFileBytes(In("tone.vnt"));
    platform::StoreLE32(silent.data() + 72, 0);
    Write(In("silent.vnt"), silent);
  }
  std::string In(const std::string& name) const { return scratch / name; }

  testsupport::ScratchDirectory scratch;
};

TEST_F(InputMessages, NameTheInputAndSayWhy) {
  const std::string player = testsupport::ProgramPath("vantplw");
  const std::string audprwOpen = "Error opening the input file";
  struct Case {
    const char* what;
    const char* program;
    std::function<bool()> make;  // false: the case cannot be made here
    std::vector<std::string> arguments;
    std::string says;
  };
  const auto nothing = [] { return true; };
  const auto wav = [&](const char* name, std::vector<uint8_t> bytes) {
    return [this, name, bytes] {
      Write(In(name), bytes);
      return true;
    };
  };
  std::vector<uint8_t> floats = Wav(11025, 1, 32);
  floats[20] = 3;  // the format tag of float samples
  std::vector<uint8_t> cut = Wav(11025, 1, 8);
  cut.resize(30);
  const Case cases[] = {
      {"a missing WAV", "audprw", nothing, {In("gone.wav"), In("out.wav")},
       Named(audprwOpen, In("gone.wav"), "No such file or directory")},
      {"a WAV that may not be read", "audprw",
       [&] {
         Write(In("locked.wav"), Wav(11025, 1, 8));
         return geteuid() != 0 && chmod(In("locked.wav").c_str(), 0) == 0;  // root reads it all the same
       },
       {In("locked.wav"), In("out.wav")}, Named(audprwOpen, In("locked.wav"), "Permission denied")},
      {"an empty file", "audprw", wav("empty.wav", {}), {In("empty.wav"), In("out.wav")},
       Named(audprwOpen, In("empty.wav"), "the file is empty")},
      {"text", "audprw", wav("text.wav", {'n', 'o', ' ', 'R', 'I', 'F', 'F', '\n'}), {In("text.wav"), In("out.wav")},
       Named(audprwOpen, In("text.wav"), "it is not a WAV file")},
      {"a header cut short", "audprw", wav("cut.wav", cut), {In("cut.wav"), In("out.wav")},
       Named(audprwOpen, In("cut.wav"), "its header is cut short")},
      {"float samples", "audprw", wav("float.wav", floats), {In("float.wav"), In("out.wav")},
       Named(audprwOpen, In("float.wav"), "32-bit float samples cannot be read")},
      {"24-bit samples", "audprw", wav("wide.wav", Wav(11025, 1, 24)), {In("wide.wav"), In("out.wav")},
       Named(audprwOpen, In("wide.wav"), "24-bit samples: only 8-bit and 16-bit samples can be read")},
      {"six channels", "audprw", wav("six.wav", Wav(11025, 6, 16)), {In("six.wav"), In("out.wav")},
       Named(audprwOpen, In("six.wav"), "6 channels: only mono and stereo can be read")},
      {"a rate of 0", "audprw", wav("still.wav", Wav(0, 1, 8)), {In("still.wav"), In("out.wav")},
       Named(audprwOpen, In("still.wav"), "its sample rate is 0")},
      {"a video without sound", "audprw", nothing, {In("silent.vnt"), In("out.wav")},
       "No sound found in the Vantrel file: " + In("silent.vnt") + "."},

      {"a missing video to mix into", "vantmiw", nothing, {In("gone.vnt"), In("tone.wav"), In("out.vnt")},
       Named("Error opening the input Vantrel file", In("gone.vnt"), "No such file or directory")},
      {"a sound input that is a video without sound", "vantmiw", nothing,
       {In("tone.vnt"), In("silent.vnt"), In("out.vnt")},
       Named("Error opening the sound file", In("silent.vnt"), "it holds no sound")},
      {"float samples to mix", "vantmiw", wav("float.wav", floats), {In("tone.vnt"), In("float.wav"), In("out.vnt")},
       Named(audprwOpen, In("float.wav"), "32-bit float samples cannot be read")},

      {"a missing player", "vntcompi", nothing, {In("gone.exe"), In("show.exe"), "/L", In("tone.vnt")},
       Named("Error opening the input EXE file", In("gone.exe"), "No such file or directory")},
      {"a player that is a named pipe, named without extension", "vntcompi",
       [&] { return mkfifo(In("player").c_str(), 0600) == 0; }, {In("player"), In("show.exe"), "/L", In("tone.vnt")},
       Named("Error opening the input EXE file", In("player"), "Is a named pipe, not a file")},
      {"a missing video to bind", "vntcompi", nothing, {player, In("show.exe"), "/L", In("gone.vnt")},
       Named("Error opening file", In("gone.vnt"), "No such file or directory")},
      {"a WAV given as a video", "vntcompi", nothing, {player, In("show.exe"), "/L", In("tone.wav")},
       Named("Error opening file", In("tone.wav"), "it is not a .vnt video, or it is damaged or cut short")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + ": " + c.what);
    if (!c.make()) continue;
    const testsupport::ProgramResult run = testsupport::RunProgram(c.program, c.arguments);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
    for (const char* output : {"out.wav", "out.vnt", "show.exe"}) EXPECT_FALSE(std::filesystem::exists(In(output)));
  }
}

}  // namespace
}  // namespace soundtool
