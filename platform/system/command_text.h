#pragma once
// The command text that every program reads its switches and names from, built from its
// arguments: switch words are copied as they stand, every other argument is double-quoted.
#include <string>

namespace platform {

// A switch word begins with '/' and a letter, '#', '@' or '&', holds no blank outside double
// quotes, and is not a path: neither an existing file or directory nor a name whose top folder
// (the part up to its second '/') exists. So "/L5/F15" and /&"my pal.bmp" are switch words,
// while "/home/ann/clip.flc" and "/home/ann/new/clip.flc" are names and "/L /F10" (one argument)
// is quoted as a whole.
bool IsSwitchWord(const std::string& argument);

// Joins argv[1] ... argv[argc - 1] with single blanks, quoting every argument that is no switch
// word.
std::string BuildCommandText(int argc, const char* const* argv);

// Double quotes enclose names in a command text and nothing escapes them, so a name that holds
// one, or a switch word with a quote left open, would be read as other words. The reason that
// refuses the first such argument, naming it and the character; empty when every argument can be
// carried.
std::string UncarriedArgument(int argc, const char* const* argv);

}  // namespace platform
