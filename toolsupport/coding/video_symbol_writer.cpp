#include "toolsupport/coding/video_symbol_writer.h"

namespace toolsupport {

void ForgetRecentValues(const VideoHuffTrees& trees) {
  for (HuffTree* tree : trees) tree->ResetRecent();
}

void CountFrameSymbols(const VideoHuffTrees& trees, std::span<const playback::BlockCode> blocks) {
  CountWalkedSymbols(trees, [&](auto&& emit) { playback::WalkFrameSymbols(blocks, emit); });
}

bool WriteFrameSymbols(const VideoHuffTrees& trees, std::span<const playback::BlockCode> blocks) {
  bool complete = true;
  WalkFrameSymbols(blocks, [&](playback::VideoTreeIndex tree, uint16_t symbol) {
    if (!trees[tree]->WriteSymbol(symbol)) complete = false;
  });
  ForgetRecentValues(trees);
  return complete;
}

VideoTreeSet::VideoTreeSet()
    : trees_{HuffTree(nullptr, false), HuffTree(nullptr, false), HuffTree(nullptr, false), HuffTree(nullptr, false)} {
  for (size_t t = 0; t < trees_.size(); ++t) pointers_[t] = &trees_[t];
}

void VideoTreeSet::ResetCounts() {
  for (HuffTree& tree : trees_) tree.ResetCounts();
}

std::optional<std::array<uint32_t, playback::kVideoTreeCount>> VideoTreeSet::Build(BitOutput& out) {
  std::array<int, playback::kVideoTreeCount> planned{};
  for (size_t t = 0; t < trees_.size(); ++t) planned[t] = PlanTree(t);
  return WritePlanned(planned, out);
}

std::optional<std::array<uint32_t, playback::kVideoTreeCount>> VideoTreeSet::WritePlanned(
    const std::array<int, playback::kVideoTreeCount>& planned, BitOutput& out) {
  for (int size : planned) {
    if (size < 0) return std::nullopt;
  }
  std::array<uint32_t, playback::kVideoTreeCount> sizes{};
  for (size_t t = 0; t < trees_.size(); ++t) {
    trees_[t].SetOutput(&out);
    trees_[t].WritePlan();
    sizes[t] = static_cast<uint32_t>(planned[t]);
  }
  return sizes;
}

bool VideoTreeSet::WriteFrame(std::span<const playback::BlockCode> blocks, BitOutput& out) {
  for (HuffTree& tree : trees_) tree.SetOutput(&out);
  return WriteFrameSymbols(pointers_, blocks);
}

bool VideoTreeSet::WriteFrameTo(std::span<const playback::BlockCode> blocks, BitOutput& out) const {
  return WriteWalkedTo([&](auto&& emit) { playback::WalkFrameSymbols(blocks, emit); }, out);
}

}  // namespace toolsupport
