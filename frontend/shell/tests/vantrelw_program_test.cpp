// vantrelw itself, started as a program on Qt's offscreen platform: a stop signal ends it at any
// moment, and its report endpoints go with it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testsupport/environment_guard.h"
#include "testsupport/file_contents.h"
#include "testsupport/run_program.h"
#include "testsupport/scratch_directory.h"
#include "testsupport/wait_until.h"

namespace {

// The report sockets of the process in the folder: their numbers start from its process id
// (platform::ReportReceiver::ListenAny).
std::vector<std::string> SocketsOf(pid_t pid, const std::string& folder) {
  std::vector<std::string> sockets;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("report-", 0) != 0) continue;
    const long long number = std::stoll(name.substr(7));
    if ((number & 0x3FFFFF) == (pid & 0x3FFFFF)) sockets.push_back(name);
  }
  return sockets;
}

// Idle, with its endpoints listening under the runtime directory or, without one, under /tmp;
// each signal ends it within a second with exit code 1, saying so, and leaves no socket behind.
// Qt says nothing of the missing runtime directory.
TEST(FrontEndProgram, StopSignalsEndItAndTakeItsReportSocketsAway) {
  const int signals[] = {SIGINT, SIGTERM, SIGHUP};
  for (const bool runtimeDirectory : {true, false}) {
    for (const int signalNumber : signals) {
      SCOPED_TRACE(std::string(runtimeDirectory ? "runtime directory" : "/tmp") + ", signal " +
                   std::to_string(signalNumber));
      testsupport::ScratchDirectory home;
      testsupport::EnvironmentGuard environment;
      environment.Set("HOME", home.path().c_str());
      environment.Set("XDG_CONFIG_HOME", home.File("config").c_str());
      std::string folder = "/tmp/vant-" + std::to_string(geteuid());
      environment.Set("XDG_RUNTIME_DIR", nullptr);
      if (runtimeDirectory) {
        ASSERT_EQ(mkdir(home.File("run").c_str(), 0700), 0);
        environment.Set("XDG_RUNTIME_DIR", home.File("run").c_str());
        folder = home.File("run/vant");
      }
      const testsupport::StartedProgram frontEnd = testsupport::StartProgram("vantrelw", {}, {.offscreen = true});
      ASSERT_GT(frontEnd.pid, 0);
      const bool listening = testsupport::WaitUntil([&] { return !SocketsOf(frontEnd.pid, folder).empty(); });
      const pid_t pid = frontEnd.pid;
      const testsupport::StoppedProgram stopped = testsupport::StopProgram(frontEnd, signalNumber);
      ASSERT_TRUE(listening) << stopped.result.errors;
      EXPECT_EQ(stopped.result.exitCode, 1) << stopped.result.errors;
      EXPECT_LT(stopped.took, testsupport::kStopTime);
      EXPECT_EQ(SocketsOf(pid, folder), std::vector<std::string>{});
      EXPECT_EQ(stopped.result.errors.rfind("Stopped by a signal.\n", 0), 0u) << stopped.result.errors;
      EXPECT_EQ(stopped.result.errors.find("XDG_RUNTIME_DIR"), std::string::npos) << stopped.result.errors;
    }
  }
}

// Run without a display, a batch named on the command line is looked up in the folder the front
// end was started from at a settings file's first run (not where the default settings' runs left
// the Command tab), and what the Command tab's console says goes to standard error. A batch that
// is not found ends the front end, which fails, instead of leaving it waiting for a signal.
TEST(FrontEndProgram, ABatchRunWithoutADisplaySaysWhatHappenedAndEnds) {
  struct Case {
    std::string batch;
    int exitCode;
    std::string said;
  } cases[] = {
      {"run.sbt", 0, "> run.sbt\n"},
      {"nosuch.sbt", 1, "> \"nosuch.sbt\"\n  Command not found.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.batch);
    testsupport::ScratchDirectory home;
    const std::string here = home.File("here"), elsewhere = home.File("elsewhere");
    std::filesystem::create_directories(here);
    std::filesystem::create_directories(elsewhere);
    std::filesystem::create_directories(home.File("config/vant"));
    std::ofstream(home.File("config/vant/Vantrel.INI"))
        << "[VantMain]\nCurrentTab=0\n[VantCommand]\nDirectory=" << elsewhere << "\n";
    std::ofstream(here + "/run.sbt") << "exit\n";
    ASSERT_EQ(mkdir(home.File("run").c_str(), 0700), 0);
    testsupport::ProgramOptions options{.offscreen = true,
                                        .environment = {{"HOME", home.path()},
                                                        {"XDG_CONFIG_HOME", home.File("config")},
                                                        {"XDG_RUNTIME_DIR", home.File("run")}},
                                        .directory = here};
    const testsupport::ProgramResult result = testsupport::WaitProgramFor(
        testsupport::StartProgram("vantrelw", {c.batch, "jobs"}, options), std::chrono::seconds(20));
    EXPECT_EQ(result.exitCode, c.exitCode) << result.errors;
    EXPECT_NE(result.errors.find(here + c.said), std::string::npos) << result.errors;
    EXPECT_EQ(result.errors.find("This plugin"), std::string::npos) << result.errors;  // Qt on its own
    // The folder is kept for the next run with these settings.
    EXPECT_NE(testsupport::ReadFileText(home.File("config/vant/jobs.INI")).find("Directory=" + here + "\n"),
              std::string::npos);
  }
}

// Qt's X platform named without a display: the front end says so and fails, as with no
// platform named, rather than have Qt abort.
TEST(FrontEndProgram, TheXPlatformWithoutADisplayIsNoDisplay) {
  const testsupport::ProgramResult result =
      testsupport::RunProgram("vantrelw", {}, {.environment = {{"QT_QPA_PLATFORM", "xcb"}}});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.errors, "vantrelw: no display to show the front end on.\n");
}

}  // namespace
