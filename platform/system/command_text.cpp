#include "platform/system/command_text.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/system/file_operations.h"

namespace platform {
namespace {

bool NameExists(const std::string& name) {
  struct stat info {};
  return lstat(name.c_str(), &info) == 0;
}

bool IsSwitchCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '#' || c == '@' || c == '&';
}

// A blank outside double quotes splits switches into separate words; one inside a quoted
// value (/&"my pal.bmp") belongs to that value.
bool HasUnquotedBlank(const std::string& word) {
  bool quoted = false;
  for (char c : word) {
    if (c == '"') quoted = !quoted;
    if (!quoted && (c == ' ' || c == '\t')) return true;
  }
  return false;
}

}  // namespace

bool IsSwitchWord(const std::string& argument) {
  if (argument.size() < 2 || argument[0] != '/' || !IsSwitchCharacter(argument[1])) return false;
  if (HasUnquotedBlank(argument)) return false;
  if (NameExists(argument)) return false;
  // A path whose top folder exists is a name, even when the folders below it are still missing:
  // the tool then says why it cannot write there. No switch begins with an existing top folder.
  const size_t secondSlash = argument.find('/', 1);
  return secondSlash == std::string::npos || !IsDirectory(argument.substr(0, secondSlash));
}

std::string UncarriedArgument(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i] ? argv[i] : "";
    const auto quotes = std::count(argument.begin(), argument.end(), '"');
    if (quotes == 0) continue;
    if (!IsSwitchWord(argument)) {
      return argument + ": a name cannot hold a double quote (\").";
    }
    if (quotes % 2 != 0) {
      return argument + ": the double quote (\") of this switch is not closed.";
    }
  }
  return {};
}

std::string BuildCommandText(int argc, const char* const* argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    const std::string argument = argv[i] ? argv[i] : "";
    text += IsSwitchWord(argument) ? argument : "\"" + argument + "\"";
  }
  return text;
}

}  // namespace platform
