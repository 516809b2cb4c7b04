#include "compressor/content_analysis.h"

#include <algorithm>
#include <cstring>

namespace compressor {
namespace {

// Blocks a piece scores: short enough that the threads share a frame's end evenly and a stop
// is heard soon, long enough that taking a piece costs little next to scoring it. Blocks equal
// to the earlier frame's are only compared, a few nanoseconds each: on a recording that barely
// changes, pieces of 256 took the pool's lock more often than they scored.
constexpr size_t kPieceBlocks = 1024;

// Pieces a run over the blocks is cut into, at most.
constexpr size_t kMostBlockPieces = 8;

}  // namespace

size_t BlockPieces(const toolsupport::WorkerPool& pool) { return std::min<size_t>(pool.Threads(), kMostBlockPieces); }

bool OverBlocks(toolsupport::WorkerPool& pool, size_t count, const BlockWork& work,
                const toolsupport::WorkerPool::StopQuery& stop) {
  const size_t pieces = BlockPieces(pool);
  if (pieces < 2) {
    work(0, count);
    return true;
  }
  return pool.Wait(pool.Submit(pieces, [&](size_t piece, unsigned) {
    work(count * piece / pieces, count * (piece + 1) / pieces);
  }, toolsupport::WorkerPool::Place::Ahead), stop);
}

ContentAnalyser::ContentAnalyser(toolsupport::WorkerPool& pool, UsableRange usable)
    : pool_(pool), usable_(usable), tables_(pool.Threads()) {}

ColorDistanceTable& ContentAnalyser::TableFor(unsigned thread, const RgbPalette& palette) {
  // Made by the thread that uses it, when it first scores: the program's thread does not clear
  // every thread's table before the first frame.
  if (!tables_[thread]) tables_[thread] = std::make_unique<ThreadTable>();
  ThreadTable& own = *tables_[thread];
  if (!own.made || own.palette != palette) {
    own.table.Rebuild(palette.data(), usable_);
    own.palette = palette;
    own.made = true;
  }
  return own.table;
}

ContentAnalyser::Job ContentAnalyser::Start(AnalysedFrame& frame, const AnalysedFrame* earlier) {
  const size_t blockCount = frame.blocks.size() / kBlockPixels;
  frame.analysis.Resize(blockCount);
  frame.earlier = earlier != nullptr && earlier->palette == frame.palette &&
                          earlier->blocks.size() == frame.blocks.size()
                      ? earlier
                      : nullptr;
  frame.repeated.assign(blockCount, 0);
  const size_t pieces = (blockCount + kPieceBlocks - 1) / kPieceBlocks;
  return pool_.Submit(pieces, [this, &frame, blockCount](size_t piece, unsigned thread) {
    const size_t first = piece * kPieceBlocks, end = std::min(blockCount, first + kPieceBlocks);
    ColorDistanceTable& distance = TableFor(thread, frame.palette);
    for (size_t i = first; i < end; ++i) {
      const uint8_t* block = frame.blocks.data() + i * kBlockPixels;
      if (frame.earlier != nullptr && std::memcmp(block, frame.earlier->blocks.data() + i * kBlockPixels, kBlockPixels) == 0) {
        frame.repeated[i] = 1;
        continue;
      }
      EvaluateBlockContent(block, distance, frame.analysis.scores[i], frame.analysis.twoColorValues[i]);
    }
  });
}

bool ContentAnalyser::Finish(const Job& job, AnalysedFrame& frame, const toolsupport::WorkerPool::StopQuery& stop,
                             const BlockWork& then) {
  if (!WaitFor(job, stop)) return false;
  if (frame.earlier == nullptr && !then) return true;
  // On a recording that barely changes most blocks repeat: their scores are taken in pieces on
  // every thread, so that the thread coding the frames does not take them all.
  return OverBlocks(pool_, frame.repeated.size(), Completion(frame, then), stop);
}

BlockWork ContentAnalyser::Completion(AnalysedFrame& frame, const BlockWork& then) {
  const AnalysedFrame* earlier = frame.earlier;
  frame.earlier = nullptr;
  return [&frame, earlier, then](size_t first, size_t end) {
    if (earlier != nullptr) {
      for (size_t i = first; i < end; ++i) {
        if (!frame.repeated[i]) continue;
        frame.analysis.scores[i] = earlier->analysis.scores[i];
        frame.analysis.twoColorValues[i] = earlier->analysis.twoColorValues[i];
      }
    }
    if (then) then(first, end);
  };
}

}  // namespace compressor
