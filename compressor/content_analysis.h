#pragma once
// The one- and two-colour scores of whole frames, computed on the worker threads: a frame's
// blocks are split into pieces, and each thread scores with a distance table of its own made for
// the frame's palette. The scores depend on the blocks and the palette alone, so they are the
// same whichever thread computes them and however many there are.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "compressor/block_analysis.h"
#include "compressor/colour_distance.h"
#include "toolsupport/threads/worker_pool.h"

namespace compressor {

// A frame's blocks (in block order) and palette, and its scores as they are computed.
struct AnalysedFrame {
  std::vector<uint8_t> blocks;
  RgbPalette palette{};
  FrameAnalysis analysis;
  // Blocks equal to those of the earlier frame (of the same palette): their scores are that
  // frame's, taken once both are scored.
  const AnalysedFrame* earlier = nullptr;
  std::vector<uint8_t> repeated;
};

// Work on the blocks from first to end; what it does for a block depends on that block alone.
using BlockWork = std::function<void(size_t first, size_t end)>;

// Runs work over blocks 0 to count, in pieces on the pool's threads ahead of the work queued
// before (on this thread alone with a pool of one), and waits for it: false when the stop query
// stopped the pool first.
bool OverBlocks(toolsupport::WorkerPool& pool, size_t count, const BlockWork& work,
                const toolsupport::WorkerPool::StopQuery& stop = {});
// The pieces OverBlocks cuts the blocks into, at most.
size_t BlockPieces(const toolsupport::WorkerPool& pool);

class ContentAnalyser {
 public:
  using Job = toolsupport::WorkerPool::BatchHandle;

  ContentAnalyser(toolsupport::WorkerPool& pool, UsableRange usable);

  // Starts scoring a frame (its analysis is sized here). With an earlier frame whose job was
  // started before, of the same palette, blocks equal to its blocks are not scored again. The
  // blocks and palettes of both frames must stay as they are, and the frame's analysis untouched,
  // until the job is finished or dropped.
  Job Start(AnalysedFrame& frame, const AnalysedFrame* earlier);
  // Waits for the job, taking part in it, and takes the repeated blocks' scores from the earlier
  // frame, whose job must have been finished: true when every score is in; false when the stop
  // query stopped the pool first. `then`, when given, runs on the blocks from first to end once
  // their scores are in, in the same pieces (so that one pass over the scores does both).
  bool Finish(const Job& job, AnalysedFrame& frame, const toolsupport::WorkerPool::StopQuery& stop,
              const BlockWork& then = {});
  // Finish in two steps, for a caller that runs the second in pieces of its own: waiting for the
  // job (false when the stop query stopped the pool first), then the work that completes the
  // frame's scores on blocks first to end, followed by `then`, to be run once over every block.
  bool WaitFor(const Job& job, const toolsupport::WorkerPool::StopQuery& stop) { return pool_.Wait(job, stop); }
  BlockWork Completion(AnalysedFrame& frame, const BlockWork& then);
  // Gives up a job: returns once nothing works on its frame any more.
  void Drop(const Job& job) { pool_.Drop(job); }

 private:
  // A thread's own table, kept while frames keep their palette.
  struct ThreadTable {
    ColorDistanceTable table;
    RgbPalette palette{};
    bool made = false;
  };
  ColorDistanceTable& TableFor(unsigned thread, const RgbPalette& palette);

  toolsupport::WorkerPool& pool_;
  UsableRange usable_;
  std::vector<std::unique_ptr<ThreadTable>> tables_;  // by thread number; each thread makes its own
};

}  // namespace compressor
