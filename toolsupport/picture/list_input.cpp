// A list file or a numbered series as one input: the frames of its entries in turn.
#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include "toolsupport/base/file_errors.h"
#include "toolsupport/picture/graphics_inputs.h"
#include "toolsupport/threads/worker_pool.h"

namespace toolsupport {
namespace {

// Lists naming lists are followed only this deep, so a list naming itself ends.
constexpr int kMaxListDepth = 8;
// Reading ahead on helpers opens at most this many entries beyond the one being read, and loads
// their pictures while they take at most this many bytes.
constexpr size_t kEntriesAhead = 4;
constexpr int64_t kBytesAhead = int64_t{64} << 20;
// How deep in lists the opening on this thread is (entries opened ahead open on helpers).
thread_local int listDepth = 0;

struct DepthGuard {
  DepthGuard() { ++listDepth; }
  ~DepthGuard() { --listDepth; }
};

// An entry opened on a helper is as deep as the list that opened it ahead.
struct DepthAt {
  explicit DepthAt(int depth) : saved(listDepth) { listDepth = depth; }
  ~DepthAt() { listDepth = saved; }
  int saved;
};

class ListInput : public FrameInput {
 public:
  ListInput(const Progress& progress, ListWalker walker)
      : progress_(progress), walker_(std::move(walker)) {}
  ~ListInput() override { ReadAheadOn(nullptr, false); }
  ListInput(const ListInput&) = delete;
  ListInput& operator=(const ListInput&) = delete;

  void ReadAheadOn(WorkerPool* pool, bool startNow) override {
    for (std::unique_ptr<OpenedEntry>& opened : opened_) {
      if (opened->job) pool_->Drop(opened->job);
      opened->job.reset();
    }
    pool_ = pool != nullptr && pool->Threads() > 1 ? pool : nullptr;
    // The entries the first reads take load while the reader gets ready (a skip would walk the
    // list itself, from where it stands).
    if (startNow && !entry_) OpenAhead();
  }

  // Opens every entry once to size the list; false when no entry gives a frame.
  bool Measure(InputDescription& description) {
    int64_t frames = 0, fileSize = 0;
    ListEntry entry;
    while (walker_.ParseListEntry(entry)) {
      description.files.Add(entry.name);
      std::unique_ptr<GraphicsSource> source = OpenEntry(entry, entry.start);
      if (!source) continue;
      description.files.Add(source->readFiles);
      description.width = std::max(description.width, source->inputWidth);
      description.height = std::max(description.height, source->inputHeight);
      description.bitsPerPixel = std::max(description.bitsPerPixel, source->inputBitsPerPixel);
      if (description.frameRate == 0) description.frameRate = source->frameRate;
      frames += source->frames;
      fileSize += source->fileSize;
    }
    walker_.Rewind();
    description.frames = static_cast<int32_t>(std::min<int64_t>(frames, INT32_MAX));
    description.fileSize = fileSize;
    blank_.assign(static_cast<size_t>(std::max(description.width, 1)) * std::max(description.height, 1), 0);
    width_ = std::max(description.width, 1);
    height_ = std::max(description.height, 1);
    return frames > 0;
  }

  bool Read(InputFrame& frame, std::array<uint8_t, 768>& palette) override {
    if (entry_ && entry_->atEnd) entry_.reset();
    bool read = false;
    if (!entry_) {
      if (!TakeOpened(read)) {
        walkEnded_ = false;  // the walk goes on from its start
        if (!OpenNextEntry()) {
          frame = {blank_.data(), width_, width_, height_, 8, 0};
          error = "Error reading: the list has no entry left that can be read.";
          return false;
        }
      }
      OpenAhead();
    }
    if (!read) ReadGraphicsFrame(*entry_);
    error = entry_->readErrorText;
    frame.pixels = entry_->currentPixels;
    frame.pitch = entry_->currentPitch;
    frame.width = entry_->inputWidth;
    frame.height = entry_->inputHeight;
    frame.bitsPerPixel = entry_->currentBitsPerPixel;
    frame.dataSize = entry_->frameDataSize;
    palette = entry_->inputPalette;
    return !entry_->readError;
  }

  // Whole entries are dropped; the entry where skipping ends opens further in.
  bool Skip(int32_t count, const Progress&, std::array<uint8_t, 768>&) override {
    int64_t remaining = count;
    // Skipping comes before the first read (or after a rewind), when nothing is opened ahead.
    ListEntry entry;
    int misses = 0;
    while (remaining > 0) {
      if (!walker_.ParseListEntry(entry)) {
        if (++misses > 1) return true;
        continue;
      }
      std::unique_ptr<GraphicsSource> source = OpenEntry(entry, entry.start);
      if (!source) continue;
      if (source->frames <= remaining) {
        remaining -= source->frames;
        continue;
      }
      // The entry's own first frame counts from 1 (0 meaning 1).
      int64_t start = std::max<int64_t>(entry.start, 1) + remaining;
      entry_ = OpenEntry(entry, static_cast<int32_t>(std::min<int64_t>(start, INT32_MAX)));
      remaining = 0;
    }
    return true;
  }

  void Rewind() override {
    ReadAheadOn(pool_, false);
    opened_.clear();
    bytesAhead_ = 0;
    walkEnded_ = false;
    entry_.reset();
    walker_.Rewind();
  }

 private:
  // An entry opened before its turn, on a helper, which also reads it when it is a single picture
  // that fits in what may be loaded ahead.
  // What an entry opened ahead has to say while it opens waits for its turn; later it speaks
  // for itself.
  struct HeldLines {
    std::mutex mutex;
    bool holding = true;  // guarded by mutex
    std::vector<std::pair<ProgressKind, std::string>> lines;  // guarded by mutex
  };

  struct OpenedEntry {
    ListEntry entry;
    std::shared_ptr<HeldLines> held = std::make_shared<HeldLines>();
    std::unique_ptr<GraphicsSource> source;  // none: it did not open
    std::vector<std::string> reasons;        // why it did not, shown in its turn
    WorkerPool::BatchHandle job;             // none: opened and read when its turn comes
    bool ran = false;                        // the job ran (seen once the job is waited for)
    bool loaded = false;                     // and read the picture
    int64_t loadedBytes = 0;                 // what that holds of kBytesAhead
  };

  // The first entry opened ahead that opened becomes the one read, the reasons of those that did
  // not shown in their turn: true when there was one; `read` when its frame is read already.
  bool TakeOpened(bool& read) {
    while (!opened_.empty()) {
      std::unique_ptr<OpenedEntry> opened = std::move(opened_.front());
      opened_.pop_front();
      // A stopped pool runs no job any more: then the entry is opened here.
      if (opened->job) pool_->Wait(opened->job);
      bytesAhead_ -= opened->loadedBytes;
      if (!opened->ran) opened->source = OpenEntry(opened->entry, opened->entry.start);
      {
        const std::lock_guard<std::mutex> lock(opened->held->mutex);
        opened->held->holding = false;
        for (const auto& [kind, text] : opened->held->lines) progress_.Show(kind, text);
      }
      ShowReasons(opened->entry.name, opened->reasons);
      if (!opened->source) continue;
      entry_ = std::move(opened->source);
      read = opened->loaded;
      return true;
    }
    return false;
  }

  // With a pool, the entries after the one read open on its helpers, which read single pictures
  // too: their opening, loading and converting need nothing of the entries before them.
  void OpenAhead() {
    if (pool_ == nullptr) return;
    while (!walkEnded_ && opened_.size() < kEntriesAhead) {
      auto opened = std::make_unique<OpenedEntry>();
      // The end of the walk stops the reading ahead (the walk rewinds): reading on from there
      // starts it over.
      if (!walker_.ParseListEntry(opened->entry)) {
        walkEnded_ = true;
        return;
      }
      OpenedEntry* ahead = opened.get();
      opened->job = pool_->Submit(1, [this, ahead, depth = listDepth](size_t, unsigned) { OpenAndLoad(*ahead, depth); });
      opened_.push_back(std::move(opened));
    }
  }

  // On a helper. Pictures load ahead while they take at most kBytesAhead together; a larger one,
  // or an entry of many frames, is read in its turn.
  void OpenAndLoad(OpenedEntry& opened, int depth) {
    const DepthAt at(depth);
    const Progress& progress = progress_;
    const Progress held(
        [lines = opened.held, progress](ProgressKind kind, const std::string& text) {
          std::unique_lock<std::mutex> lock(lines->mutex);
          if (lines->holding) {
            lines->lines.emplace_back(kind, text);
            return;
          }
          lock.unlock();
          progress.Show(kind, text);
        },
        [progress] { return progress.Cancelled(); });
    opened.source = OpenEntry(opened.entry, opened.entry.start, &opened.reasons, held);
    opened.ran = true;
    if (!opened.source || opened.source->frames != 1 || opened.source->framesToSkip != 0) return;
    const int64_t size = PictureBytes(*opened.source);
    if (bytesAhead_.fetch_add(size) + size > kBytesAhead) {
      bytesAhead_ -= size;
      return;
    }
    opened.loadedBytes = size;
    ReadGraphicsFrame(*opened.source);
    opened.loaded = true;
  }

  // Every walk of the list meets a failing entry again; its reasons are shown the first time,
  // each as one sentence: "Error opening: x.bmp (No such file or directory) - skipped."
  void ShowReasons(const std::string& name, const std::vector<std::string>& reasons) {
    if (reasons.empty() || !reported_.insert(name).second) return;
    for (const std::string& reason : reasons) progress_.Show(ProgressKind::StatusNow, SkippedText(reason));
  }

  static int64_t PictureBytes(const GraphicsSource& source) {
    return int64_t{std::max(source.inputWidth, 1)} * std::max(source.inputHeight, 1) * 4;
  }

  // An entry that cannot be opened is skipped: its reasons become status lines, not an error
  // that would end the run (shown here, or put in `reasons` to be shown in the entry's turn).
  std::unique_ptr<GraphicsSource> OpenEntry(const ListEntry& entry, int32_t start,
                                            std::vector<std::string>* reasons = nullptr,
                                            const std::optional<Progress>& reporting = std::nullopt) {
    GraphicsSwitches switches;
    switches.start = start;
    switches.end = entry.end;
    switches.halftone = 2;
    switches.firstIndex = 0;
    switches.interval = 65536;
    DepthGuard depth;
    if (listDepth > kMaxListDepth) return nullptr;
    Result<std::unique_ptr<GraphicsSource>> opened = OpenGraphicsEntry(reporting.value_or(progress_), switches, entry.name);
    if (!opened.ok()) {
      const std::vector<std::string>& messages = opened.status().messages();
      if (reasons) {
        reasons->insert(reasons->end(), messages.begin(), messages.end());
      } else {
        ShowReasons(entry.name, messages);
      }
      return nullptr;
    }
    std::unique_ptr<GraphicsSource> source = opened.Take();
    if (source->frames <= 0) source.reset();
    return source;
  }

  // The next entry that opens; an ended walk is tried once more from its start.
  bool OpenNextEntry() {
    ListEntry entry;
    int misses = 0;
    while (misses < 2) {
      if (!walker_.ParseListEntry(entry)) {
        ++misses;
        continue;
      }
      entry_ = OpenEntry(entry, entry.start);
      if (entry_) return true;
    }
    return false;
  }

  // The owning source's: whatever reports its reading reports this input's too.
  const Progress& progress_;
  ListWalker walker_;
  std::unique_ptr<GraphicsSource> entry_;
  WorkerPool* pool_ = nullptr;
  std::deque<std::unique_ptr<OpenedEntry>> opened_;  // entries after entry_, opened ahead
  std::atomic<int64_t> bytesAhead_{0};  // pictures loaded ahead and not yet taken
  bool walkEnded_ = false;  // reading ahead reached the end of the walk
  std::set<std::string> reported_;  // entries whose failure has been shown
  std::vector<uint8_t> blank_;
  int32_t width_ = 1, height_ = 1;
};

}  // namespace

Result<std::unique_ptr<FrameInput>> OpenListInput(const Progress& progress, ListWalker walker,
                                                  InputDescription& description) {
  progress.Show(ProgressKind::Status, "Opening the files in the list...");
  auto input = std::make_unique<ListInput>(progress, std::move(walker));
  description.kind = kGraphicsList;
  description.frameRate = 0;
  description.bitsPerPixel = 8;
  if (!input->Measure(description)) return Status::Error("No files in the list file.");
  return std::unique_ptr<FrameInput>(std::move(input));
}

}  // namespace toolsupport
