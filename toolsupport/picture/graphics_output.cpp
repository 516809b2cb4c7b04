#include "toolsupport/picture/graphics_output.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

#include "platform/system/stop_signals.h"
#include "toolsupport/base/file_errors.h"
#include "toolsupport/base/paths.h"
#include "toolsupport/picture/graphics_inputs.h"

namespace toolsupport {

namespace {

// A flic for no extension or ".flc", else the written format whose extension the name has.
bool KindFromExtension(const std::string& name, GraphicsOutput& out) {
  if (FindExtension(name) == std::string::npos || toolsupport::HasExtensionOf(name, "flc")) {
    out.kind = kOutputFlc;
    return true;
  }
  for (const platform::PictureFormat* format : platform::PictureFormatsBy(&platform::PictureFormat::output)) {
    if (toolsupport::HasExtensionOf(name, format->extension)) {
      out.kind = static_cast<GraphicsOutputKind>(format->output);
      out.format = format;
      out.bitsPerPixel = format->savedBits;
      return true;
    }
  }
  return false;
}

// Digits of the series number: enough for the frame count, none for a single picture.
int SeriesDigits(int32_t frameCount) {
  if (frameCount >= 10000) return 5;
  if (frameCount >= 1000) return 4;
  if (frameCount >= 100) return 3;
  if (frameCount >= 10) return 2;
  if (frameCount >= 2) return 1;
  return 0;
}

std::string SeriesFileName(const GraphicsOutput& out, int number) {
  if (out.seriesDigits == 0) return out.name;
  char digits[16];
  std::snprintf(digits, sizeof digits, "%0*d", out.seriesDigits, number);
  return out.seriesPrefix + digits + out.seriesExtension;
}

// Something, even a dangling link, has the name.
bool NameTaken(const std::string& name) {
  struct stat info {};
  return lstat(name.c_str(), &info) == 0;
}

// The numbers of the series' members whose names are taken, ascending.
std::vector<int32_t> TakenMembers(const GraphicsOutput& out, int32_t members) {
  std::vector<int32_t> taken;
  for (int32_t number = 0; number < members; ++number) {
    if (NameTaken(SeriesFileName(out, number))) taken.push_back(number);
  }
  return taken;
}

// Only what was agreed to at the start is replaced, whatever the name held when the member was
// begun.
bool MayReplaceMember(const GraphicsOutput& out, int number) {
  return out.overwrite ||
         (out.replaceAgreed && std::binary_search(out.takenMembers.begin(), out.takenMembers.end(), number));
}

// Before any member of a series is named: a file that took the name of a member that may not
// replace while the series was written is asked about once. Refused, nothing may be named; agreed,
// every such member replaces its file.
bool MayReplaceFilesThatAppeared(GraphicsOutput& out) {
  std::vector<GraphicsOutput::WrittenFile*> taken;
  for (GraphicsOutput::WrittenFile& written : out.written) {
    if (!written.replace && NameTaken(written.file.Target())) taken.push_back(&written);
  }
  if (taken.empty()) return true;
  if (out.mayOverwrite && !out.mayOverwrite(taken.front()->file.Target())) return false;
  for (GraphicsOutput::WrittenFile* written : taken) written->replace = true;
  return true;
}

std::string NameAndExtension(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void WriteSeriesFrame(GraphicsOutput& out, const uint8_t* palette, const uint8_t* pixels) {
  const int number = out.nextNumber++;
  std::string fileName = SeriesFileName(out, number);
  platform::Image& image = out.image;
  for (int y = 0; y < out.height; ++y) {
    const uint8_t* in = pixels + static_cast<ptrdiff_t>(y) * out.sourcePitch;
    uint8_t* row = image.RowFromTop(y);
    if (out.bitsPerPixel == 8) {
      std::memcpy(row, in, out.width);
    } else {
      for (int x = 0; x < out.width; ++x, row += 3) {
        const uint8_t* rgb = palette + in[x] * 3;
        row[0] = rgb[2], row[1] = rgb[1], row[2] = rgb[0];
      }
    }
  }
  if (out.bitsPerPixel == 8) {
    for (int i = 0; i < 256; ++i) {
      image.palette[i * 4] = palette[i * 3 + 2];
      image.palette[i * 4 + 1] = palette[i * 3 + 1];
      image.palette[i * 4 + 2] = palette[i * 3];
      image.palette[i * 4 + 3] = 0;
    }
    image.coloursUsed = 256;
  }
  platform::FileReplacement file;
  if (const int error = file.Begin(fileName); error != 0) {
    out.error = true;
    out.errorText = toolsupport::FileErrorText("Error creating", fileName, error);
    return;
  }
  errno = 0;
  if (platform::SaveImage(out.format->format, file.Path(), image, out.format->saveOption) != platform::ImageStatus::Ok) {
    out.error = true;
    out.errorText = toolsupport::WriteErrorText(errno, fileName);
    return;
  }
  out.totalSize += static_cast<int64_t>(GetFileLength(file.Path()));
  out.written.push_back({std::move(file), MayReplaceMember(out, number)});
  if (out.firstName.empty()) {
    out.firstName = fileName;
    out.description = NameAndExtension(fileName);
  } else {
    out.description = NameAndExtension(out.firstName) + " to " + NameAndExtension(fileName);
  }
}

}  // namespace

std::string SeriesFormatNames() {
  return platform::PictureFormatNames(platform::PictureFormatsBy(&platform::PictureFormat::output), " or ");
}

GraphicsOutput::~GraphicsOutput() {
  if (closed) return;
  if (kind == kOutputFlc && !finished) FlicWriterFree(flic);
  platform::FreeImage(image);
}

toolsupport::Result<std::unique_ptr<GraphicsOutput>> CreateGraphicsOutput(
    int flags, const OverwriteQuestion& mayOverwrite, int32_t frameRate, int sourcePitch, int height, int width,
    int32_t frameCount, const std::string& name, const platform::FileSet& inputs) {
  using toolsupport::Status;
  auto out = std::make_unique<GraphicsOutput>();
  if (!KindFromExtension(name, *out)) {
    return Status::Error(flags & kOutputQuietUnknownType ? "" : "Unsupported output file type.");
  }
  out->overwrite = (flags & kOutputOverwrite) != 0;
  out->mayOverwrite = mayOverwrite;
  auto refused = [&](const std::string& fileName) {
    out->replaceAgreed = out->overwrite || NameTaken(fileName);
    return !out->overwrite && mayOverwrite && !mayOverwrite(fileName);
  };
  const Status sameFile = Status::Error(kSameFileMessage);
  out->name = name;
  out->width = width;
  out->height = height;
  out->sourcePitch = sourcePitch;

  if (out->kind == kOutputFlc) {
    std::string fileName = name;
    if (FindExtension(fileName) == std::string::npos) fileName += ".flc";
    if (inputs.Holds(fileName)) return sameFile;
    if (refused(fileName)) return Status::Stopped();
    FlicWriterInit(out->flic);
    platform::FileReplacement file;
    const int error = file.Begin(fileName);
    if (error != 0) return Status::Error(toolsupport::FileErrorText("Error creating the output flic.", fileName, error));
    if (sourcePitch < 0 || !CreateFlic(out->flic, file.Path(), (width + 3) & ~3, height, frameRate, true)) {
      return Status::Error("Error creating the output flic.");
    }
    out->name = out->description = out->firstName = fileName;
    out->written.push_back({std::move(file), out->replaceAgreed});
    return out;
  }

  if (sourcePitch < width ||
      platform::AllocateImage(out->image, width, height, out->bitsPerPixel) != platform::ImageStatus::Ok) {
    return Status::Error("Out of memory.");
  }
  out->seriesDigits = SeriesDigits(frameCount);
  size_t dot = FindExtension(name);
  out->seriesPrefix = name.substr(0, dot);
  out->seriesExtension = name.substr(dot);
  out->description = NameAndExtension(name);
  for (int32_t number = 0; !inputs.Empty() && number < std::max(frameCount, 1); ++number) {
    if (inputs.Holds(SeriesFileName(*out, number))) return sameFile;
  }
  // One question for the series, about the first member that exists, covers those that exist.
  out->takenMembers = TakenMembers(*out, std::max(frameCount, 1));
  if (refused(SeriesFileName(*out, out->takenMembers.empty() ? 0 : out->takenMembers.front()))) {
    return Status::Stopped();
  }
  return out;
}

void WriteGraphicsFrame(GraphicsOutput& out, const uint8_t* palette, const uint8_t* pixels) {
  if (out.kind != kOutputFlc) {
    WriteSeriesFrame(out, palette, pixels);
    return;
  }
  const int flicWidth = out.flic.width;
  const uint8_t* frame = pixels;
  if (out.sourcePitch != flicWidth) {
    out.flicFrame.assign(static_cast<size_t>(flicWidth) * out.height, 0);
    const int copy = std::min(out.sourcePitch, flicWidth);
    for (int y = 0; y < out.height; ++y)
      std::memcpy(&out.flicFrame[static_cast<size_t>(y) * flicWidth], pixels + static_cast<ptrdiff_t>(y) * out.sourcePitch,
                  copy);
    frame = out.flicFrame.data();
  }
  if (!WriteFlicFrame(out.flic, palette, frame)) {
    out.error = true;
    out.errorText = toolsupport::WriteErrorText(out.flic.file.WriteErrorNumber(), out.name);
  }
}

bool FinishGraphicsOutput(GraphicsOutput& out, std::string* error) {
  if (!out.finished && out.kind == kOutputFlc) {
    out.totalSize = CloseFlic(out.flic);
    if (out.flic.error) {
      out.totalSize = -1;
      out.errorText = toolsupport::WriteErrorText(out.flic.file.WriteErrorNumber(), out.name);
    }
    FlicWriterFree(out.flic);
  }
  out.finished = true;
  if (error != nullptr) *error = out.totalSize < 0 ? out.errorText : std::string();
  return out.totalSize >= 0;
}

int64_t CloseGraphicsOutput(std::unique_ptr<GraphicsOutput> out, std::string* error) {
  if (!out) return 0;
  std::string why;
  FinishGraphicsOutput(*out, &why);
  platform::FreeImage(out->image);
  out->closed = true;
  // Asked before the stop signals are held, so that a stop while the question waits still ends
  // the run; a flic's one file is asked about at its commit.
  if (out->kind != kOutputFlc && out->totalSize >= 0 && !MayReplaceFilesThatAppeared(*out)) {
    out->totalSize = -1;
    why.clear();
  }
  // The files of a series take their names together: a stop signal that came before stops the
  // run with every old file in place, one that comes meanwhile waits. A flic whose ring frame or
  // header could not be written is unusable: it must not replace anything.
  platform::StopSignalHold hold;
  if (platform::StopSignalPending() && out->totalSize >= 0) {
    out->totalSize = -1;
    why.clear();
  }
  for (GraphicsOutput::WrittenFile& written : out->written) {
    if (out->totalSize < 0) break;
    platform::FileReplacement& file = written.file;
    int failed = file.Commit(written.replace);
    if (failed == EEXIST && !written.replace) {
      // A file took the name while the output was written.
      if (out->mayOverwrite && !out->mayOverwrite(file.Target())) {
        out->totalSize = -1;
        why.clear();
        break;
      }
      failed = file.Commit(true);
    }
    if (failed != 0) {
      out->totalSize = -1;
      why = toolsupport::FileErrorText("Error writing", file.Target(), failed);
    }
  }
  // Named, the output is complete: the run has succeeded, whatever signal comes now.
  if (out->totalSize >= 0) platform::SettleStopSignals();
  if (error != nullptr) *error = why;
  return out->totalSize;
}

}  // namespace toolsupport
