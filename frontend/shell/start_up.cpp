#include "frontend/shell/start_up.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "frontend/core/ini_file.h"
#include "frontend/core/settings_file.h"
#include "frontend/core/text_format.h"
#include "platform/system/file_operations.h"

namespace frontend {
namespace {

constexpr int32_t kNoCurrentTab = 8888;

bool IsBatchName(const std::string& name) {
  return name.size() > 4 && LowerCase(name.substr(name.size() - 4)) == ".sbt";
}

// Settings are text: a file with a zero byte is a video, a picture or a sound of the user's,
// named where a settings name was expected.
bool HoldsZeroByte(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char buffer[4096];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    if (std::memchr(buffer, 0, static_cast<size_t>(in.gcount())) != nullptr) return true;
  }
  return false;
}

}  // namespace

StartUpArguments ScanStartUpArguments(const std::vector<std::string>& arguments) {
  StartUpArguments result;
  std::string settingsName = kDefaultSettingsName;
  for (const std::string& argument : arguments) {
    if (IsBatchName(argument)) {
      result.pendingCommand = Quoted(argument);
      continue;
    }
    settingsName = argument;
    break;
  }
  result.settingsPath = SettingsPath(settingsName);
  return result;
}

Settings LoadStartUpSettings(const StartUpArguments& arguments, const std::string& programDirectory,
                             const std::string& currentDirectory) {
  Settings settings;
  settings.main.directory = programDirectory;
  settings.command.directory = currentDirectory;
  IniFile file;
  file.Load(arguments.settingsPath);
  const std::string defaultPath = SettingsPath(kDefaultSettingsName);
  const bool written = file.ReadInteger("VantMain", "CurrentTab", kNoCurrentTab) != kNoCurrentTab;
  if (!written) file.Load(defaultPath);
  ReadSettings(file, settings);
  // The Command tab works where it was left with these settings: a named file that was never
  // written starts it in the current directory, not where the default file's runs left it.
  if (!written && arguments.settingsPath != defaultPath) settings.command.directory = currentDirectory;
  std::string& console = settings.command.directory;
  while (console.size() > 1 && console.back() == '/') console.pop_back();
  if (!platform::IsEnterableDirectory(console)) console = currentDirectory;
  if (settings.main.currentTab < 0 || settings.main.currentTab > 7) settings.main.currentTab = 0;
  return settings;
}

bool SaveSettingsFile(const std::string& path, const Settings& settings, int* error) {
  IniFile file;
  struct stat info {};
  // A file that is there but cannot be read, or holds no text, is not replaced by one that
  // would lose it.
  if (lstat(path.c_str(), &info) == 0 && (!file.Load(path) || HoldsZeroByte(path))) {
    if (error != nullptr) *error = access(path.c_str(), R_OK) != 0 ? errno : EINVAL;
    return false;
  }
  WriteSettings(settings, file);
  return file.Save(path, error);
}

}  // namespace frontend
