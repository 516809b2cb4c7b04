// Inputs that are no files: a folder, a named pipe that nobody writes, a device. Wherever a
// program takes a picture, a video, a sound, a player or a script, such an input is refused at
// once (a pipe never blocks the program), naming the input and what it is, with exit code 1.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "faults/tests/materials.h"
#include "testsupport/run_program.h"
#include "testsupport/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using faultstest::Materials;

enum class Kind { kFolder, kPipe, kDevice };

// A program and its arguments; "IN." begins the input that is no file, "@" stands for the folder
// the run works in.
struct Use {
  const char* program;
  std::vector<std::string> arguments;
};

const std::vector<Use>& Uses() {
  static const std::vector<Use> uses = {
      {"picprw", {"IN.raw", "@out.flc", "/O"}},  {"picprw", {"IN.avi", "@out.flc", "/O"}},
      {"picprw", {"IN.flc", "@out.flc", "/O"}},  {"picprw", {"IN.bmp", "@out.flc", "/O"}},
      {"picprw", {"IN.gif", "@out.flc", "/O"}},  {"picprw", {"IN.jpg", "@out.flc", "/O"}},
      {"picprw", {"IN.tif", "@out.flc", "/O"}},  {"picprw", {"IN.tga", "@out.flc", "/O"}},
      {"picprw", {"IN.pcx", "@out.flc", "/O"}},  {"picprw", {"IN.vnt", "@out.flc", "/O"}},
      {"picprw", {"IN.wav", "@out.flc", "/O"}},  {"picprw", {"@clip.avi", "@out.flc", "/O", "/&\"IN.bmp\""}},
      {"vantcw", {"IN.raw", "@out.vnt", "/O"}},  {"vantcw", {"IN.avi", "@out.vnt", "/O"}},
      {"vantcw", {"IN.wav", "@out.vnt", "/O"}},  {"vantcw", {"IN.vnt", "@out.vnt", "/O"}},
      {"vantmiw", {"IN.vnt", "@tone.wav", "@out.vnt", "/O"}},
      {"vantmiw", {"@clip.vnt", "IN.wav", "@out.vnt", "/O"}},
      {"vantmiw", {"@clip.vnt", "IN.avi", "@out.vnt", "/O"}},
      {"audprw", {"IN.wav", "@out.wav", "/O"}},  {"audprw", {"IN.avi", "@out.wav", "/O"}},
      {"audprw", {"IN.vnt", "@out.wav", "/O"}},  {"audprw", {"IN.pcm", "@out.wav", "/O", "/Y1"}},
      {"vntcompi", {"IN.exe", "@show.exe", "/L", "@clip.vnt"}},
      {"vntcompi", {"PLAYER", "@show.exe", "/L", "IN.vnt"}},
      {"vantplw", {"IN.vnt", "/#"}},
      {"vantscw", {"IN.ss", "/#"}},
  };
  return uses;
}

struct Case {
  size_t use;
  Kind kind;
};

std::string CaseName(const testing::TestParamInfo<Case>& info) {
  const Use& use = Uses()[info.param.use];
  static const char* const kKinds[] = {"Folder", "Pipe", "Device"};
  return std::to_string(info.param.use) + "_" + use.program + "_" + kKinds[static_cast<int>(info.param.kind)];
}

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (size_t u = 0; u < Uses().size(); ++u) {
    for (Kind kind : {Kind::kFolder, Kind::kPipe, Kind::kDevice}) cases.push_back({u, kind});
  }
  return cases;
}

class NotAFile : public testing::TestWithParam<Case> {};

TEST_P(NotAFile, IsRefusedAtOnceSayingWhatItIs) {
  const Use& use = Uses()[GetParam().use];
  const Kind kind = GetParam().kind;
  testsupport::ScratchDirectory scratch;
  const std::string work = scratch / "work";
  fs::create_directory(work);
  for (const char* name : {"clip.avi", "clip.vnt", "tone.wav"}) fs::copy_file(Materials::Get().Path(name), work + "/" + name);

  std::vector<std::string> arguments;
  std::string input;
  for (const std::string& word : use.arguments) {
    std::string expanded = word;
    const size_t in = word.find("IN.");
    if (in != std::string::npos) {
      const size_t end = word.find('"', in);
      input = work + "/" + word.substr(in, end - in);
      expanded = word.substr(0, in) + input + (end == std::string::npos ? "" : word.substr(end));
    } else if (word[0] == '@') {
      expanded = work + "/" + word.substr(1);
    } else if (word == "PLAYER") {
      expanded = testsupport::ProgramPath("vantplw");
    }
    arguments.push_back(expanded);
  }
  const std::map<std::string, std::string> before = faultstest::Snapshot(work);
  const char* says = "";
  switch (kind) {
    case Kind::kFolder: fs::create_directory(input); says = "Is a directory"; break;
    case Kind::kPipe: ASSERT_EQ(mkfifo(input.c_str(), 0600), 0); says = "Is a named pipe, not a file"; break;
    case Kind::kDevice: fs::create_symlink("/dev/null", input); says = "Is a device, not a file"; break;
  }

  const testsupport::ProgramResult run =
      testsupport::WaitProgramFor(testsupport::StartProgram(use.program, arguments), std::chrono::seconds(20));
  EXPECT_EQ(run.exitCode, 1) << "killed while waiting on " << input << "?\n" << run.errors;
  EXPECT_NE(run.errors.find(input), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find(says), std::string::npos) << run.errors;
  fs::remove(input);
  EXPECT_TRUE(faultstest::Snapshot(work) == before) << "a file changed";
}

INSTANTIATE_TEST_SUITE_P(Inputs, NotAFile, testing::ValuesIn(AllCases()), CaseName);

}  // namespace
