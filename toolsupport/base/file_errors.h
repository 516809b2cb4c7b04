#pragma once
// The tools' messages about their files: each names the file and the system's reason.
#include <string>
#include <vector>

inline constexpr const char* kSameFileMessage = "Output filename must be different than the input filename.";
inline constexpr const char* kWriteErrorMessage = "Error writing to disk - probably out of disk space.";

namespace toolsupport {

// A message such as "Error creating the output file." with the file's name and the system's text
// for `error` (an errno): "Error creating the output file /out/x.wav: Permission denied."
std::string FileErrorText(const std::string& message, const std::string& name, int error);

// For an input that is a folder, a pipe or a device, the message with the file's name and what
// it is: "Error opening the sound file in.wav: Is a named pipe, not a file."; empty for a regular
// file, and for a name that cannot be looked at.
std::string NotAFileText(const std::string& message, const std::string& name);

// A message such as "Error opening the input file." with the file's name and why it failed:
// "Error opening the input file: in.wav (No such file or directory)."; without a reason, the
// name alone.
std::string NamedErrorText(const std::string& message, const std::string& name, const std::string& reason);

// The same with the system's reason why `name` cannot be opened and read as a file
// (platform::OpenFailureReason); the name alone when it opens.
std::string OpenErrorText(const std::string& message, const std::string& name);

// Why none of `paths` (the names a reader tries for one input) opens for reading: the system's
// reason (a missing file only when no other reason is found); empty when one of them opens.
std::string CannotOpenReason(const std::vector<std::string>& paths);

// A list's status line for an entry passed over: "Error opening: x.bmp (...) - skipped.".
std::string SkippedText(const std::string& message);

// Why VantOpen refused `name`: what it is when it is no file (a folder, a pipe), else from the
// errno that VantOpen set; empty for 0. An empty name is not looked at.
std::string VideoOpenReason(const std::string& name, int error);

// What a write to the output `name` that failed with `error` says: a full disk (or a reason not
// known, 0) in the tools' usual words, anything else with "Error writing to disk"; the output's
// name and the system's text follow.
std::string WriteErrorText(int error, const std::string& name);

}  // namespace toolsupport
