#include "compressor/video_trees.h"

namespace compressor {

VideoTrees::VideoTrees() : counter_(trees_.Trees()) {}

void VideoTrees::CountFrame(const std::vector<uint32_t>& values, const uint8_t* frameBlocks) {
  counter_.CountFrame(values, frameBlocks);
}

std::optional<std::array<uint32_t, playback::kVideoTreeCount>> VideoTrees::Build(toolsupport::BitOutput& out,
                                                                                 toolsupport::WorkerPool* pool) {
  if (!pool || pool->Threads() < 2) return trees_.Build(out);
  std::array<int, playback::kVideoTreeCount> planned{};
  // A stopped pool plans nothing more: the trees are then planned here.
  if (!pool->Wait(pool->Submit(planned.size(), [&](size_t t, unsigned) { planned[t] = trees_.PlanTree(t); },
                               toolsupport::WorkerPool::Place::Ahead))) {
    return trees_.Build(out);
  }
  return trees_.WritePlanned(planned, out);
}

bool VideoTrees::WriteFrameTo(const std::vector<uint32_t>& values, const uint8_t* frameBlocks,
                              toolsupport::BitOutput& out) const {
  return trees_.WriteWalkedTo([&](auto&& emit) { WalkValueSymbols(values, frameBlocks, emit); }, out);
}

}  // namespace compressor
