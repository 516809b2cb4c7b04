// A list of inputs may come from a named pipe, and a tool then waits for the pipe's writer and
// for its lines. A stop signal ends that wait at once, whichever of SIGINT, SIGTERM and SIGHUP it
// is: the tool says "Stopped by a signal.", exits with 1 and leaves every file as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "faults/tests/materials.h"
#include "testsupport/run_program.h"
#include "testsupport/scratch_directory.h"
#include "testsupport/wait_until.h"

namespace {

namespace fs = std::filesystem;
using faultstest::Materials;

// A tool reading a list from the pipe "@pipe.lst"; "@" stands for the folder the run works in.
struct ListReader {
  const char* program;
  std::vector<std::string> arguments;
};

const std::vector<ListReader> kReaders = {
    {"picprw", {"@pipe.lst", "@out.flc", "/O"}},
    {"vantcw", {"@pipe.lst", "@out.vnt", "/O"}},
    {"vantmiw", {"@clip.vnt", "@pipe.lst", "@out.vnt", "/O"}},
    {"audprw", {"@pipe.lst", "@out.wav", "/O"}},
};

enum class Waiting { kForTheWriter, kForTheLines };

struct Case {
  size_t reader;
  Waiting waiting;
  int signalNumber;
};

std::string CaseName(const testing::TestParamInfo<Case>& info) {
  return std::string(kReaders[info.param.reader].program) +
         (info.param.waiting == Waiting::kForTheWriter ? "_ForTheWriter_" : "_ForTheLines_") +
         sigabbrev_np(info.param.signalNumber);
}

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (size_t r = 0; r < kReaders.size(); ++r) {
    for (Waiting waiting : {Waiting::kForTheWriter, Waiting::kForTheLines}) {
      for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) cases.push_back({r, waiting, signalNumber});
    }
  }
  return cases;
}

// True once the process holds `path` open.
bool HoldsOpen(pid_t pid, const std::string& path) {
  const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    std::error_code unreadable;
    if (fs::read_symlink(entry.path(), unreadable) == path) return true;
  }
  return false;
}

class PipeWait : public testing::TestWithParam<Case> {};

TEST_P(PipeWait, EndsOnAStopSignal) {
  const ListReader& reader = kReaders[GetParam().reader];
  testsupport::ScratchDirectory scratch;
  const std::string work = scratch / "work";
  fs::create_directory(work);
  for (const char* name : {"clip.vnt", "tone.wav"}) fs::copy_file(Materials::Get().Path(name), work + "/" + name);
  const std::map<std::string, std::string> before = faultstest::Snapshot(work);
  const std::string pipe = work + "/pipe.lst";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);

  std::vector<std::string> arguments;
  for (const std::string& word : reader.arguments) arguments.push_back(word[0] == '@' ? work + "/" + word.substr(1) : word);
  const testsupport::StartedProgram started = testsupport::StartProgram(reader.program, arguments);
  ASSERT_TRUE(testsupport::CatchesSignal(started.pid, GetParam().signalNumber));
  int writer = -1;
  if (GetParam().waiting == Waiting::kForTheWriter) {
    EXPECT_TRUE(testsupport::WaitUntil([&] { return HoldsOpen(started.pid, pipe); }));
  } else {
    // The open for writing succeeds once the tool has the pipe open for reading; nothing is written.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return (writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) >= 0; }));
  }
  const testsupport::StoppedProgram stopped = testsupport::StopProgram(started, GetParam().signalNumber);
  if (writer >= 0) close(writer);
  EXPECT_EQ(stopped.result.exitCode, 1) << stopped.result.errors;
  EXPECT_NE(stopped.result.errors.find("Stopped by a signal."), std::string::npos) << stopped.result.errors;
  EXPECT_LT(stopped.took, testsupport::kStopTime);
  fs::remove(pipe);
  EXPECT_TRUE(faultstest::Snapshot(work) == before) << "a file changed or was left";
}

INSTANTIATE_TEST_SUITE_P(ListsFromPipes, PipeWait, testing::ValuesIn(AllCases()), CaseName);

}  // namespace
