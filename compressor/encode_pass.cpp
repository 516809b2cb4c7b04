#include "compressor/encode_pass.h"

#include <algorithm>
#include <cstdio>

namespace compressor {

const char* const kDiskFullMessage = "Error writing to disk - probably out of disk space.";

StoredGeometry StoredFrameGeometry(uint32_t inputPitch, uint32_t inputHeight,
                                   uint32_t heightScaling) {
  uint32_t width = (inputPitch + 3) / 4 * 4;
  uint32_t height = (inputHeight + 3) / 4 * 4;
  if (heightScaling == 1 || heightScaling == 2) height = height / 8 * 4;
  return {width, height};
}

uint64_t AutoKeyLimit(uint32_t width, uint32_t height, uint32_t percent) {
  return uint64_t{width} * height * percent / 1600;
}

namespace {

const char* const kInputTooSmallMessage = "Error: an input frame is smaller than the frame size.";
const char* const kOutOfOrderMessage = "Error: the frames are not encoded in order.";
// Frames whose records may wait to be written, with helpers: enough that a record that takes
// long does not hold up the coding, while the frames kept for them take at most kRecordsBytes.
constexpr uint64_t kLeastRecordsBehind = 2, kMostRecordsBehind = 6;
constexpr uint64_t kRecordsBytes = uint64_t{8} << 20;

uint64_t RecordsBehind(size_t blockCount) {
  const uint64_t frameBytes =
      uint64_t{blockCount} * (kBlockPixels + sizeof(BlockScore) + 2 * sizeof(uint32_t) + 1) + 1;
  return std::clamp(kRecordsBytes / frameBytes, kLeastRecordsBehind, kMostRecordsBehind);
}

}  // namespace

FrameEncoder::FrameEncoder(const EncoderSettings& settings, FrameHints& hints, EncoderPorts ports)
    : settings_(settings),
      hints_(hints),
      ports_(std::move(ports)),
      workers_(ports_.workers),
      analyser_(workers_.Pool(), settings.usable),
      schedule_(settings.keyInterval),
      blockCount_(size_t{settings.width / 4} * (settings.height / 4)),
      period_(FramePeriod(settings.input.frameRate)),
      reader_(workers_.Pool(), [input = ports_.input] { return input == nullptr || input->PassOnReports(); }),
      decoded_(blockCount_ * kBlockPixels, 0),
      records_(workers_.Pool()) {
  fetcher_.input = ports_.input;
  fetcher_.everyOther = settings.everyOther;
  if (ports_.output) picture_.resize(size_t{settings.width} * settings.height);
}

FrameEncoder::~FrameEncoder() {
  reader_.Drop();
  for (const std::unique_ptr<ReadFrame>& frame : reading_) {
    if (frame->sizing) workers_.Pool().Drop(frame->sizing);
  }
  records_.Drop();
  for (const std::unique_ptr<ReadFrame>& frame : ahead_) {
    if (frame->job) analyser_.Drop(frame->job);
  }
}

void FrameEncoder::Recycle(std::unique_ptr<ReadFrame>& frame) {
  if (frame) spare_.push_back(std::move(frame));
}

bool FrameEncoder::Fail(const std::string& message) {
  failure_ = toolsupport::Status::Error(message);
  return false;
}

bool FrameEncoder::Start() {
  if (settings_.width == 0 || settings_.height == 0 || settings_.width % 4 != 0 ||
      settings_.height % 4 != 0 || !ports_.input) {
    return Fail("Error: the frame size cannot be encoded.");
  }
  // Shares of the input file become bytes per second once, as the hint file's do.
  for (int64_t* target : {&settings_.regularTarget, &settings_.keyTarget}) {
    if (!IsFileShareTarget(*target)) continue;
    std::optional<int64_t> bytes = FileShareToBytesPerSecond(*target, settings_.input);
    if (!bytes) return Fail(kZeroPeriodMessage);
    *target = *bytes;
  }
  // A share of each frame's size needs a frame period; refuse before anything is encoded.
  bool frameShare = IsFrameShareTarget(settings_.regularTarget) ||
                    IsFrameShareTarget(settings_.keyTarget);
  for (size_t f = 0; f < hints_.hasRate.size(); ++f) {
    frameShare |= hints_.hasRate[f] && IsFrameShareTarget(hints_.rate[f]);
  }
  if (frameShare && period_ == 0) return Fail(kZeroPeriodMessage);
  if (hints_.key.size() < settings_.frames) {
    FrameHints fresh;
    fresh.Reset(settings_.frames);
    hints_ = fresh;
  }
  BeginPass(fetcher_, false);
  return true;
}

// Frames are read in order (the input is one stream), on a helper ahead of those taken here;
// with helpers, a few frames are taken ahead, so that their scores are computed while earlier
// frames are coded, and reads are queued further still, so that reading goes on meanwhile.
void FrameEncoder::ReadAhead(uint32_t f) {
  while (!readEnded_ && nextQueued_ < settings_.frames && nextQueued_ - f < workers_.ReadsAhead()) StartRead(nextQueued_++);
  TakeReadFrames(f, true);
}

// Only the frame coded now is waited for; frames after it start scoring once read.
void FrameEncoder::TakeReadFrames(uint32_t f, bool waitForF) {
  while (!readEnded_ && nextRead_ < settings_.frames && nextRead_ - f < workers_.FramesAhead() &&
         ((waitForF && nextRead_ == f) || reader_.OldestDone())) {
    ReadNext();
  }
}

void FrameEncoder::ReadNext() {
  std::unique_ptr<ReadFrame> frame = std::move(reading_.front());
  reading_.pop_front();
  ++nextRead_;
  if (!reader_.Wait() && frame->status.ok()) frame->status = toolsupport::Status::Stopped();
  if (!frame->status.ok()) {
    readEnded_ = true;
    ahead_.push_back(std::move(frame));
    return;
  }
  frame->job = analyser_.Start(*frame, lastRead_);
  lastRead_ = frame.get();
  ahead_.push_back(std::move(frame));
}

void FrameEncoder::StartRead(uint32_t number) {
  std::unique_ptr<ReadFrame> frame;
  if (spare_.empty()) {
    frame = std::make_unique<ReadFrame>();
    // The system hands a fresh frame's memory out page by page as it is first written: its
    // arrays are sized on a helper, while the frames before are read and coded.
    if (workers_.Pool().Threads() > 1) {
      frame->sizing = workers_.Pool().Submit(1, [f = frame.get(), n = blockCount_](size_t, unsigned) {
        f->blocks.resize(n * kBlockPixels);
        f->analysis.Resize(n);
        f->repeated.resize(n);
        f->values.resize(n);
      });
    }
  } else {
    frame = std::move(spare_.back());
    spare_.pop_back();
  }
  frame->number = number;
  frame->job = nullptr;
  frame->prepared = false;
  frame->status = toolsupport::Status::Stopped();  // until the read has run
  ReadFrame* reading = frame.get();
  reading_.push_back(std::move(frame));
  reader_.Start([this, reading] { ReadInto(*reading); });
}

// On a helper: everything the encoder needs of the frame, taken from the input. Nothing is read
// past a frame that could not be.
void FrameEncoder::ReadInto(ReadFrame& frame) {
  const bool fetched = !inputFailed_ && FetchInto(frame);
  // The frame's own arrays, sized on a helper meanwhile, are written from here on.
  if (frame.sizing) {
    workers_.Pool().Wait(frame.sizing);
    frame.sizing.reset();
  }
  if (!fetched) return;
  frame.blocks.resize(blockCount_ * kBlockPixels);
  const EncoderInput& input = *ports_.input;
  GatherBlocks(input.Pixels(), input.Pitch(), settings_.width, settings_.height,
               settings_.heightScaling != 0, frame.blocks.data());
  inputFailed_ = false;
}

bool FrameEncoder::FetchInto(ReadFrame& frame) {
  inputFailed_ = true;  // until the frame is read whole
  const bool ring = settings_.ringFrame && frame.number + 1 == settings_.frames;
  frame.fetched = FetchEncoderFrame(fetcher_, ring);
  frame.status = frame.fetched.status;
  EncoderInput& input = *ports_.input;
  const size_t rowsNeeded = settings_.heightScaling ? 2 * size_t{settings_.height} - 1 : settings_.height;
  if (frame.status.ok() && (input.Pitch() < settings_.width || input.Rows() < rowsNeeded)) {
    frame.status = toolsupport::Status::Error(kInputTooSmallMessage);
  }
  if (!frame.status.ok()) return false;
  std::copy(input.Palette(), input.Palette() + frame.palette.size(), frame.palette.begin());
  frame.dataSize = input.FrameDataSize();
  if (ports_.output && settings_.mixOriginals) {
    frame.originalPitch = input.Pitch();
    frame.originalRows = input.Rows();
    frame.original.assign(input.Pixels(), input.Pixels() + input.Pitch() * input.Rows());
  }
  return true;
}

bool FrameEncoder::FitToRate(int64_t target, NarrowedBlocks* narrowed) {
  report_.target = target;
  report_.estimatedSize = 0;
  report_.budget = -1;
  if (IsErrorTarget(target)) {
    report_.threshold = ErrorThresholdForPercent(target);
    return true;
  }
  int64_t bytesPerSecond = target;
  if (IsFrameShareTarget(target)) {
    std::optional<int64_t> bytes = FrameShareToBytesPerSecond(target, current_->dataSize, period_);
    if (!bytes) return Fail(kZeroPeriodMessage);
    bytesPerSecond = *bytes;
  }
  report_.budget = FrameBudget(bytesPerSecond, period_, settings_.soundBytesPerFrame);
  const std::vector<BlockScore>& scores = current_->analysis.scores;
  const ThresholdChoice choice =
      narrowed ? SearchThreshold(scores, report_.budget, *narrowed) : SearchThreshold(scores, report_.budget);
  report_.threshold = choice.threshold;
  report_.estimatedSize = choice.size;
  return true;
}

void FrameEncoder::Plan(ReadFrame& frame) {
  frame.key = schedule_.Decide(frame.number, hints_);
  frame.target = hints_.TargetFor(frame.number, frame.key, settings_.keyTarget, settings_.regularTarget);
  if (frame.fetched.firstOfPass || frame.fetched.paletteChanged) distance_.Rebuild(frame.palette.data(), settings_.usable);
}

BlockWork FrameEncoder::UnchangedScoring(ReadFrame& frame) {
  const uint8_t* previous = frame.key ? nullptr : decoded_.data();
  const bool searches = !IsErrorTarget(frame.target);
  narrowed_.Begin(blockCount_, BlockPieces(workers_.Pool()));
  return [this, &frame, previous, searches](size_t first, size_t end) {
    ScoreUnchanged(frame.blocks.data(), previous, first, end, distance_, frame.analysis);
    if (searches) narrowed_.Narrow(frame.analysis.scores, first, end);
  };
}

FrameEncoder::ReadFrame* FrameEncoder::PrepareNext() {
  const uint32_t next = current_->number + 1;
  TakeReadFrames(current_->number, false);
  if (ahead_.empty()) return nullptr;
  ReadFrame& frame = *ahead_.front();
  if (frame.number != next || !frame.status.ok() || !frame.job) return nullptr;
  if (!analyser_.WaitFor(frame.job, [this] { return ports_.progress.Cancelled(); })) return nullptr;
  frame.job = nullptr;
  Plan(frame);
  return &frame;
}

bool FrameEncoder::EncodeFrame(uint32_t f) {
  report_ = FrameReport{};
  if (ports_.progress.Cancelled()) return false;
  ReadAhead(f);
  if (ahead_.empty() || ahead_.front()->number != f) return Fail(kOutOfOrderMessage);
  // The frame before stays until its records are written.
  if (currentQueued_) {
    recording_.push_back(std::move(current_));
    currentQueued_ = false;
  } else {
    Recycle(current_);
  }
  current_ = std::move(ahead_.front());
  ahead_.pop_front();
  ReadFrame& frame = *current_;
  if (!frame.status.ok()) {
    failure_ = frame.status;
    return false;
  }
  if (!frame.prepared) Plan(frame);
  const bool key = frame.key;
  report_.key = key;

  if (ports_.output && settings_.mixOriginals &&
      !ports_.output->WriteFrame(frame.palette.data(), frame.original.data(), frame.originalPitch,
                                 settings_.width, static_cast<uint32_t>(frame.originalRows))) {
    return Fail(ports_.output->FailureText());
  }

  if (!frame.prepared) {
    // The unchanged scores and the search's first pass are taken in the pieces that take the
    // repeated blocks' scores.
    const bool scored = analyser_.Finish(frame.job, frame, [this] { return ports_.progress.Cancelled(); },
                                         UnchangedScoring(frame));
    frame.job = nullptr;
    if (!scored) return false;
  }
  if (!FitToRate(frame.target, &narrowed_)) return false;

  if (!key) {
    // Too much changed: code the frame as a key frame, at the key frames' rate.
    uint64_t limit = AutoKeyLimit(settings_.width, settings_.height, settings_.autoKeyPercent);
    // The blocks changed at threshold 0 bound those changed at any: counted only past the limit.
    if (narrowed_.ChangedAtMost() > limit && CountChangedBlocks(frame.analysis.scores, report_.threshold) > limit) {
      int64_t shown = (settings_.everyOther ? 2 * int64_t{f} + 1 : f) + settings_.firstInputFrame;
      char text[64];
      std::snprintf(text, sizeof text, "Auto-key-framing frame %lld...",
                    static_cast<long long>(shown));
      ports_.progress.Show(toolsupport::ProgressKind::StatusNow, text);
      ForbidUnchanged(frame.analysis);
      schedule_.MakeKey(f, hints_);
      if (!FitToRate(hints_.TargetFor(f, true, settings_.keyTarget, settings_.regularTarget), nullptr)) {
        return false;
      }
      report_.key = report_.autoKey = true;
    }
  }
  return Deliver();
}

bool FrameEncoder::Deliver() {
  ReadFrame& frame = *current_;
  frame.values.resize(blockCount_);
  // The next frame's scores are completed in the same pieces, each block once this frame's
  // decoded block is in: one wait for the helpers a frame instead of two.
  ReadFrame* next = PrepareNext();
  const BlockWork nextWork = next ? analyser_.Completion(*next, UnchangedScoring(*next)) : BlockWork{};
  if (!OverBlocks(workers_.Pool(), blockCount_, [&](size_t first, size_t end) {
        ChooseBlockValues(frame.analysis, report_.threshold, first, end, frame.values.data());
        RebuildDecodedBlocks(frame.values.data(), first, end, frame.blocks.data(), decoded_.data());
        if (nextWork) nextWork(first, end);
      })) {
    return false;
  }
  if (next) next->prepared = true;
  if (ports_.output) {
    ScatterBlocks(decoded_.data(), settings_.width, settings_.height, picture_.data(),
                  settings_.width);
    if (!ports_.output->WriteFrame(frame.palette.data(), picture_.data(), settings_.width,
                                   settings_.width, settings_.height)) {
      return Fail(ports_.output->FailureText());
    }
  }
  if (!ports_.counter && !ports_.blockFile && !ports_.kept) return true;
  // Counting, the block file and the codes kept take the frames in order, a few frames behind
  // this thread.
  const ReadFrame* recorded = current_.get();
  records_.Start([this, recorded] {
    if (!recordsWritten_) return;  // the pass ends at the failed write
    if (ports_.counter) ports_.counter->CountFrame(recorded->values, recorded->blocks.data());
    if (!ports_.blockFile && !ports_.kept) return;
    recordBytes_.clear();
    AppendBlockRecords(recorded->values, recordBytes_);
    if (ports_.blockFile) recordsWritten_ = ports_.blockFile->Append(recordBytes_.data(), recordBytes_.size());
    if (ports_.kept) ports_.kept->Add(recordBytes_, recorded->values, recorded->blocks.data());
  });
  currentQueued_ = true;
  // Without helpers the frame is finished here, as it is coded.
  const uint64_t behind = workers_.Pool().Threads() > 1 ? RecordsBehind(blockCount_) : 0;
  while (records_.Pending() > behind) {
    if (!FinishOldestRecords()) return false;
  }
  return true;
}

bool FrameEncoder::FinishOldestRecords() {
  const bool done = records_.Wait();
  if (recording_.empty()) {
    currentQueued_ = false;
  } else {
    Recycle(recording_.front());
    recording_.pop_front();
  }
  if (!recordsWritten_) return Fail(ports_.blockFile->FailureText());
  return done;
}

bool FrameEncoder::Finish() {
  while (records_.Pending() > 0) {
    if (!FinishOldestRecords()) return false;
  }
  return true;
}

toolsupport::Status EncodePass(const EncoderSettings& settings, FrameHints& hints, const EncoderPorts& ports) {
  FrameEncoder encoder(settings, hints, ports);
  if (!encoder.Start()) return encoder.Failure();
  for (uint32_t f = 0; f < settings.frames; ++f) {
    if (!encoder.EncodeFrame(f)) return encoder.Failure();
  }
  if (!encoder.Finish()) return encoder.Failure();
  return {};
}

}  // namespace compressor
