#include "compressor/graphics_input.h"

#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace compressor {

struct GraphicsSourceInput::HeldReports {
  std::mutex mutex;
  std::vector<std::pair<toolsupport::ProgressKind, std::string>> lines;  // guarded by mutex
  std::atomic<bool> stop{false};
  std::atomic<bool> holding{true};  // else reports go straight to own
  toolsupport::Progress own;
};

GraphicsSourceInput::GraphicsSourceInput(toolsupport::GraphicsSource& source)
    : source_(source), own_(source.progress), held_(std::make_shared<HeldReports>()) {
  held_->own = own_;
  std::shared_ptr<HeldReports> held = held_;
  source_.progress = toolsupport::Progress(
      [held](toolsupport::ProgressKind kind, const std::string& text) {
        if (!held->holding) return held->own.Show(kind, text);
        std::lock_guard<std::mutex> lock(held->mutex);
        held->lines.emplace_back(kind, text);
      },
      [held] { return held->holding ? held->stop.load() : held->own.Cancelled(); });
}

// The source may be gone already: only what is shared with its progress is touched.
GraphicsSourceInput::~GraphicsSourceInput() {
  PassOnReports();
  held_->holding = false;
}

bool GraphicsSourceInput::PassOnReports() {
  std::vector<std::pair<toolsupport::ProgressKind, std::string>> lines;
  {
    std::lock_guard<std::mutex> lock(held_->mutex);
    lines.swap(held_->lines);
  }
  for (const auto& [kind, text] : lines) own_.Show(kind, text);
  if (own_.Cancelled()) held_->stop = true;
  return !held_->stop;
}

}  // namespace compressor
