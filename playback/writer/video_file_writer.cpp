#include "playback/writer/video_file_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "playback/video_file_format.h"

namespace vntfile {

namespace {

bool IsPaletteChunk(const std::vector<uint8_t>& chunk) {
  return chunk.size() >= 4 && chunk.size() % 4 == 0 && chunk.size() == size_t(chunk[0]) * 4;
}

bool IsAudioChunk(const std::vector<uint8_t>& chunk) {
  return chunk.size() >= 4 && chunk.size() % 4 == 0 && LoadLE32(chunk.data()) == chunk.size();
}

}  // namespace

VideoFileWriter::~VideoFileWriter() { Abandon(); }

void VideoFileWriter::Abandon() {
  if (fd_ < 0) return;
  close(fd_);
  fd_ = -1;
  unlink(path_.c_str());
}

bool VideoFileWriter::Append(std::span<const uint8_t> bytes) {
  if (!WriteAt(end_, bytes)) return false;
  end_ += bytes.size();
  return true;
}

bool VideoFileWriter::WriteAt(uint64_t offset, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    ssize_t done = pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    bytes = bytes.subspan(static_cast<size_t>(done));
    offset += static_cast<uint64_t>(done);
  }
  return true;
}

bool VideoFileWriter::Begin(const std::string& path, uint32_t frameCount, bool ringFrame,
                            std::span<const uint8_t> treeData) {
  Abandon();
  if (frameCount == 0) return false;
  path_ = path;
  end_ = 0;
  fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) return false;
  if (!layout_.Begin(frameCount, ringFrame) || !Append(treeData) || !layout_.EndTreeData()) {
    Abandon();
    return false;
  }
  return true;
}

bool VideoFileWriter::AddFrame(const FrameBlocks& frame) {
  if (fd_ < 0) return false;
  if (!frame.palette.empty() && !IsPaletteChunk(frame.palette)) return false;
  for (const auto& chunk : frame.audio) {
    if (!chunk.empty() && !IsAudioChunk(chunk)) return false;
  }
  if (!layout_.BeginFrame()) return false;
  uint8_t type = 0;
  bool written = true;
  if (!frame.palette.empty()) {
    type |= kTypePalette;
    written = Append(frame.palette);
  }
  for (uint32_t t = 0; t < kTrackCount && written; ++t) {
    if (frame.audio[t].empty()) continue;
    type |= TypeAudio(t);
    written = Append(frame.audio[t]);
  }
  written = written && Append(frame.video);
  return layout_.EndFrame(type) && written;
}

bool VideoFileWriter::Finish(VideoFileHeader header) {
  if (fd_ < 0 || !layout_.Finish(header)) return false;
  if (close(fd_) != 0) {
    fd_ = -1;
    unlink(path_.c_str());
    return false;
  }
  fd_ = -1;
  return true;
}

}  // namespace vntfile
