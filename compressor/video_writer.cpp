#include "compressor/video_writer.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <span>

#include "compressor/block_codes.h"
#include "compressor/serial_jobs.h"
#include "compressor/key_frames.h"
#include "compressor/pass_workers.h"
#include "toolsupport/base/file_errors.h"
#include "playback/video_file_format.h"
#include "playback/writer/video_file_layout.h"

namespace compressor {
namespace {

using toolsupport::BufferedFile;

const char* const kRecordsMessage = "Error reading the temporary file.";
const char* const kMismatchMessage = "Error: a frame differs from the first pass.";
const char* const kSoundMessage = "Error compressing the sound.";

// The video file as the layout writes it: the trees and the sound write into the same file.
class FileOutput : public vntfile::VideoFileOutput {
 public:
  explicit FileOutput(BufferedFile& file) : file_(file) {}
  bool Append(std::span<const uint8_t> bytes) override {
    file_.WriteRaw(bytes.data(), bytes.size());
    return !file_.WriteError();
  }
  uint64_t End() override { return static_cast<uint64_t>(file_.Seek(-1)); }
  bool WriteAt(uint64_t offset, std::span<const uint8_t> bytes) override {
    const int64_t end = file_.Seek(-1);
    file_.Seek(static_cast<int64_t>(offset));
    file_.WriteRaw(bytes.data(), bytes.size());
    file_.Seek(end);
    return !file_.WriteError();
  }

 private:
  BufferedFile& file_;
};

// The header fields the layout leaves to its writer.
VideoFileHeader StartHeader(const EncoderSettings& settings) {
  VideoFileHeader header{};
  header.width = settings.width;
  header.height = settings.height;
  header.frameRate = settings.input.frameRate;
  if (settings.heightScaling == 1 || settings.heightScaling == 2) {
    header.flags |= 1u << settings.heightScaling;
  }
  return header;
}

// A frame of the second pass: read in order on a helper, its block records read on this thread,
// its symbols coded by the workers.
struct CodedFrame {
  uint32_t number = 0;
  toolsupport::Status fetchStatus;  // not ok: the input did not give the frame
  toolsupport::Status status;       // not ok: the frame is not what the first pass saw
  bool key = false;
  bool paletteChanged = false;
  vntfile::Palette palette{};
  std::vector<uint32_t> values;
  std::vector<uint8_t> blocks;
  toolsupport::MemoryBitOutput bits;
  bool coded = false;  // every symbol had a code
  toolsupport::WorkerPool::BatchHandle job;
};

constexpr uint64_t kCodingBytes = uint64_t{64} << 20;

// The frames of the second pass, read and coded up to a few ahead of the one being written.
class CodedFrames {
 public:
  CodedFrames(const EncoderSettings& settings, const FrameHints& hints, const VideoTrees& trees,
              const VideoWriterPorts& ports)
      : settings_(settings),
        hints_(hints),
        trees_(trees),
        input_(*ports.input),
        blockFile_(*ports.blockFile),
        workers_(ports.workers),
        schedule_(settings.keyInterval),
        blockCount_(size_t{settings.width / 4} * (settings.height / 4)),
        kept_(ports.kept != nullptr && ports.kept->Count() == settings.frames ? ports.kept : nullptr),
        reader_(workers_.Pool(), [input = ports.input] { return input->PassOnReports(); }) {
    fetcher_.input = ports.input;
    fetcher_.everyOther = settings.everyOther;
    BeginPass(fetcher_, true);
  }
  // Nothing works on a frame any more once this returns.
  ~CodedFrames() {
    reader_.Drop();
    for (const std::unique_ptr<CodedFrame>& frame : ahead_) {
      if (frame->job) workers_.Pool().Drop(frame->job);
    }
  }
  CodedFrames(const CodedFrames&) = delete;
  CodedFrames& operator=(const CodedFrames&) = delete;

  // Queues the reads of the frames from i on, as far ahead as they go.
  void ReadAhead(uint32_t i) {
    while (!readEnded_ && nextQueued_ < settings_.frames && nextQueued_ - i < ReadsAhead()) StartRead(nextQueued_++);
  }

  // Frame i (frames in order), read; its bits may still be being coded.
  CodedFrame& Next(uint32_t i) {
    if (current_) spare_.push_back(std::move(current_));
    ReadAhead(i);
    while (!readEnded_ && nextRead_ < settings_.frames && nextRead_ - i < FramesAhead()) ReadNext();
    current_ = std::move(ahead_.front());
    ahead_.pop_front();
    return *current_;
  }

  // Waits for the frame's bits, taking part in the coding: false when the stop query stopped it.
  bool Finish(CodedFrame& frame, const toolsupport::WorkerPool::StopQuery& stop) {
    if (!frame.job) return true;
    const bool done = workers_.Pool().Wait(frame.job, stop);
    frame.job = nullptr;
    return done;
  }

 private:
  // With the codes kept, reading a frame takes only its palette: as many frames are coded side by
  // side as there are threads, twice over, while they take at most kCodingBytes.
  uint32_t FramesAhead() const {
    const uint64_t threads = workers_.Pool().Threads();
    if (!kept_ || threads < 2) return workers_.FramesAhead();
    const uint64_t frameBytes = uint64_t{blockCount_} * (kBlockPixels + sizeof(uint32_t)) + 1;
    return static_cast<uint32_t>(std::clamp<uint64_t>(kCodingBytes / frameBytes, workers_.FramesAhead(), 2 * threads));
  }
  uint32_t ReadsAhead() const { return workers_.ReadsAhead() - workers_.FramesAhead() + FramesAhead(); }

  // Takes the oldest frame being read, and starts coding it.
  void ReadNext() {
    std::unique_ptr<CodedFrame> frame = std::move(reading_.front());
    reading_.pop_front();
    CodedFrame& f = *frame;
    ++nextRead_;
    if (!reader_.Wait() && f.fetchStatus.ok()) f.fetchStatus = toolsupport::Status::Stopped();
    ahead_.push_back(std::move(frame));
    if (!f.fetchStatus.ok() || !f.status.ok()) {
      readEnded_ = true;
      return;
    }
    f.key = schedule_.Decide(f.number, hints_);
    f.job = workers_.Pool().Submit(1, [this, &f](size_t, unsigned) {
      f.bits.Clear();
      f.blocks.resize(blockCount_ * kBlockPixels);
      f.coded = (!kept_ || kept_->Take(f.number, blockCount_, f.values, f.blocks.data())) &&
                trees_.WriteFrameTo(f.values, f.blocks.data(), f.bits);
      f.bits.AlignBits();
    });
  }

  void StartRead(uint32_t number) {
    std::unique_ptr<CodedFrame> frame;
    if (spare_.empty()) {
      frame = std::make_unique<CodedFrame>();  // its arrays are sized where they are first written
    } else {
      frame = std::move(spare_.back());
      spare_.pop_back();
    }
    frame->number = number;
    frame->job = nullptr;
    frame->fetchStatus = toolsupport::Status::Stopped();  // until the read has run
    frame->status = {};
    CodedFrame* reading = frame.get();
    reading_.push_back(std::move(frame));
    reader_.Start([this, reading] { ReadInto(*reading); });
  }

  // On a helper: the frame's palette and blocks, taken from the input, and its block values, taken
  // from the block file (a stream too, read in the same order, one frame at a time). Nothing is
  // read past a frame that could not be.
  void ReadInto(CodedFrame& f) {
    if (inputFailed_) return;
    inputFailed_ = true;  // until the frame is read whole
    const bool ring = settings_.ringFrame && f.number + 1 == settings_.frames;
    const FetchResult fetched = FetchEncoderFrame(fetcher_, ring);
    f.fetchStatus = fetched.status;
    if (!f.fetchStatus.ok()) return;
    const size_t rowsNeeded = settings_.heightScaling ? 2 * size_t{settings_.height} - 1 : size_t{settings_.height};
    if (input_.Pitch() < settings_.width || input_.Rows() < rowsNeeded) {
      f.status = toolsupport::Status::Error(kMismatchMessage);
      return;
    }
    f.paletteChanged = fetched.paletteChanged;
    if (f.paletteChanged) std::memcpy(f.palette, input_.Palette(), sizeof f.palette);
    // Kept codes are taken where the frame is coded, side by side with the frames around it.
    if (kept_) {
      inputFailed_ = false;
      return;
    }
    if (!ReadBlockRecords(blockFile_, blockCount_, f.values)) {
      f.status = toolsupport::Status::Error(kRecordsMessage);
      return;
    }
    f.blocks.resize(blockCount_ * kBlockPixels);
    GatherFullBlocks(f.values, input_.Pixels(), input_.Pitch(), settings_.width, settings_.height,
                     settings_.heightScaling != 0, f.blocks.data());
    inputFailed_ = false;
  }

  const EncoderSettings& settings_;
  const FrameHints& hints_;
  const VideoTrees& trees_;
  EncoderInput& input_;
  ByteSource& blockFile_;
  PassWorkers workers_;
  FrameFetcher fetcher_;
  KeyFrameSchedule schedule_;
  size_t blockCount_;
  const KeptCodes* kept_;  // none: records and full blocks are read here
  std::deque<std::unique_ptr<CodedFrame>> ahead_;
  std::unique_ptr<CodedFrame> current_;
  std::vector<std::unique_ptr<CodedFrame>> spare_;
  uint32_t nextQueued_ = 0;
  uint32_t nextRead_ = 0;
  bool readEnded_ = false;
  // Frames whose reads are queued, oldest first; reads run one after another, and inputFailed_
  // is theirs.
  SerialJobs reader_;
  std::deque<std::unique_ptr<CodedFrame>> reading_;
  bool inputFailed_ = false;
};

}  // namespace

const char* const kComplexityMessage =
    "  Complexity error - you must compress at a lower data rate.";

toolsupport::Status WriteVideoFile(const EncoderSettings& settings, const FrameHints& hints, VideoTrees& trees,
                                   const VideoWriterPorts& ports, WrittenVideo* written) {
  auto fail = [](const std::string& message) { return toolsupport::Status::Error(message); };
  const uint32_t n = settings.frames;
  if (n == 0 || !ports.input || !ports.blockFile || !ports.output) return fail(kMismatchMessage);
  BufferedFile& file = *ports.output;
  FileOutput output(file);
  vntfile::VideoFileLayout layout(output);
  auto writeFailed = [&file, &fail, &ports] {
    return fail(toolsupport::WriteErrorText(file.WriteErrorNumber(), ports.outputName));
  };
  VideoFileHeader header = StartHeader(settings);

  // Placeholders, then the tree data padded so that the first frame starts on a 512 boundary.
  if (!layout.Begin(settings.ringFrame ? n - 1 : n, settings.ringFrame)) return writeFailed();
  ports.progress.Show(toolsupport::ProgressKind::StatusNow, "Calculating compression data...");
  // The first frames are read while the trees are built (reading needs nothing of them).
  CodedFrames frames(settings, hints, trees, ports);
  frames.ReadAhead(0);
  std::optional<std::array<uint32_t, playback::kVideoTreeCount>> treeSizes = trees.Build(file, ports.workers);
  if (!treeSizes) return fail(kComplexityMessage);
  std::copy(treeSizes->begin(), treeSizes->end(), header.treeSizes);
  file.AlignBits();
  if (!layout.EndTreeData()) return writeFailed();

  toolsupport::SoundTrackEncoder* sound = ports.sound;
  const uint64_t bytesPerSecond = sound ? sound->format.BytesPerSecond() : 0;
  const uint32_t period = static_cast<uint32_t>(FramePeriod(settings.input.frameRate));
  uint64_t soundGiven = 0;
  uint32_t soundLargest = 0;
  vntfile::Palette lastWritten{};  // the palette as the last chunk left it, all zero at first
  std::vector<uint8_t> paletteChunk;

  for (uint32_t i = 0; i < n; ++i) {
    CodedFrame& frame = frames.Next(i);
    if (!frame.fetchStatus.ok()) return frame.fetchStatus;
    if (ports.progress.Cancelled()) return toolsupport::Status::Stopped();
    if (!frame.status.ok()) return frame.status;

    layout.BeginFrame();
    uint8_t type = 0;
    if (frame.paletteChanged) {
      paletteChunk.clear();
      if (vntfile::WritePaletteChunk(paletteChunk, frame.palette, lastWritten, frame.key && i != 0)) {
        type |= vntfile::kTypePalette;
        file.WriteRaw(paletteChunk.data(), paletteChunk.size());
      }
    }
    if (sound) {
      const uint32_t request = toolsupport::SoundRequestForFrame(i, period, bytesPerSecond, soundGiven);
      if (!toolsupport::CompressAudioChunk(request, *sound)) return fail(kSoundMessage);
      // A sound input that failed while being read ends the run with its reason.
      if (toolsupport::Status read = sound->source->ReadStatus(); !read.ok()) return read;
      if (sound->last_sound_bytes > 0) {
        type |= vntfile::TypeAudio(0);
        soundGiven += sound->last_sound_bytes;
        soundLargest = std::max(soundLargest, sound->last_sound_bytes);
      }
    }

    if (!frames.Finish(frame, [&ports] { return ports.progress.Cancelled(); })) return toolsupport::Status::Stopped();
    if (!frame.coded) return fail(kMismatchMessage);
    const std::vector<uint8_t>& data = frame.bits.Bytes();
    file.WriteRaw(data.data(), data.size());
    if (!layout.EndFrame(type) || file.WriteError()) return writeFailed();
  }

  if (sound && soundGiven > 0) {
    header.audioSizes[0] = soundLargest;
    header.soundRates[0] = toolsupport::SoundTrackRateWord(*sound);
  }
  if (!layout.Finish(header) || file.WriteError()) return writeFailed();
  if (written) *written = {layout.header(), layout.frameSizes(), layout.frameTypes()};
  return {};
}

}  // namespace compressor
