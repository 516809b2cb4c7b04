// The encoder on worker threads: the same bytes for any number of threads, and a stop that ends
// the work on the frames read ahead. A program of its own, so that the thread sanitizer's build
// makes it with the compressor's library alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "compressor/block_file.h"
#include "compressor/content_analysis.h"
#include "compressor/encode_pass.h"
#include "compressor/serial_jobs.h"
#include "compressor/tests/test_frames.h"
#include "compressor/video_writer.h"
#include "testsupport/file_contents.h"
#include "testsupport/scratch_directory.h"
#include "toolsupport/picture/graphics_source.h"
#include "toolsupport/picture/image_calls.h"
#include "toolsupport/threads/worker_pool.h"

namespace compressor {
namespace {

using testing::MemoryInput;

constexpr uint32_t kW = 160, kH = 120, kFrames = 12;

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 0x9E3779B1u ^ (y + seed * 0x632BE5ABu) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  return h ^ (h >> 13);
}

// A colour cube of 6 levels and 40 greys.
RgbPalette CubePalette(int brightness = 255) {
  RgbPalette p{};
  for (int i = 0; i < 216; ++i) {
    p[3 * i] = static_cast<uint8_t>(i / 36 * brightness / 5);
    p[3 * i + 1] = static_cast<uint8_t>(i / 6 % 6 * brightness / 5);
    p[3 * i + 2] = static_cast<uint8_t>(i % 6 * brightness / 5);
  }
  for (int i = 216; i < 256; ++i) p[3 * i] = p[3 * i + 1] = p[3 * i + 2] = static_cast<uint8_t>((i - 216) * brightness / 39);
  return p;
}

enum class Clip { kPanningNoise, kFadingPalette, kCutsAndFlats };

// Clips of different statistics: noise of a few levels panning under a box (blocks of many
// colours, nearly all changed); a picture whose palette darkens every other frame (each thread
// makes its tables anew); flat areas with a scene cut half way (unchanged and solid blocks, and
// an automatic key frame).
void FillClip(Clip clip, MemoryInput& input) {
  for (uint32_t f = 0; f < kFrames; ++f) {
    std::vector<uint8_t> pixels(size_t{kW} * kH);
    RgbPalette palette = CubePalette();
    for (uint32_t y = 0; y < kH; ++y) {
      for (uint32_t x = 0; x < kW; ++x) {
        uint32_t value = 0;
        switch (clip) {
          case Clip::kPanningNoise: {
            const uint32_t h = Hash(x + 3 * f, y, 1);
            value = h % 3 * 36 + (h >> 8) % 4 * 6 + (h >> 16) % 3 + (x / 40) * 43;
            if (x >= 20 + 6 * f && x < 60 + 6 * f && y >= 30 && y < 70) value = 216 + (x + y) % 40;
            break;
          }
          case Clip::kFadingPalette:
            value = (x / 8 + y / 8 * 3 + Hash(x, y, 2) % 5) % 256;
            palette = CubePalette(255 - 12 * static_cast<int>(f / 2));
            break;
          case Clip::kCutsAndFlats:
            value = f < kFrames / 2 ? (x / 32 + y / 24 * 5) * 7 % 216 : (x * y / 64 + f) % 216;
            if (y / 4 == f % (kH / 4)) value = 230;
            break;
        }
        pixels[size_t{y} * kW + x] = static_cast<uint8_t>(value);
      }
    }
    input.Add(pixels, palette);
  }
}

// Both passes, as the compressor runs them; the video file's bytes, empty when a pass failed.
// With keepCodes the second pass takes the first pass's codes from memory.
std::string EncodeWithThreads(Clip clip, const EncoderSettings& settings, unsigned threads,
                              const std::string& folder, bool keepCodes = false) {
  MemoryInput input(kW, kH);
  FillClip(clip, input);
  FrameHints hints;
  hints.Reset(settings.frames);
  const std::string path = folder + "/t" + std::to_string(threads) + ".vnt";
  toolsupport::BufferedFile blockFile(-65536), file(-65536);
  if (!blockFile.Create((path + ".blocks").c_str()) || !file.Create(path.c_str())) return {};
  BufferedBlockFile blocks(blockFile, path);
  VideoTrees trees;
  toolsupport::WorkerPool workers(threads);
  EncoderPorts ports;
  ports.input = &input;
  ports.blockFile = &blocks;
  ports.counter = &trees;
  ports.workers = &workers;
  KeptCodes kept(uint64_t{64} << 20);
  if (keepCodes) ports.kept = &kept;
  if (!EncodePass(settings, hints, ports).ok()) return {};
  blockFile.Seek(0);
  VideoWriterPorts writer;
  writer.input = &input;
  writer.blockFile = &blocks;
  writer.output = &file;
  writer.workers = &workers;
  if (keepCodes) writer.kept = &kept;
  const bool written = WriteVideoFile(settings, hints, trees, writer).ok();
  file.Close();
  blockFile.Close();
  std::remove((path + ".blocks").c_str());
  return written ? testsupport::ReadFileText(path) : std::string();
}

TEST(EncoderThreads, AnyNumberOfThreadsWritesTheSameBytes) {
  testsupport::ScratchDirectory folder;
  struct Case {
    Clip clip;
    int64_t regularTarget, keyTarget;
  };
  // A data rate for the regular frames (the threshold search), and error targets.
  const Case cases[] = {
      {Clip::kPanningNoise, 200000, 20},
      {Clip::kFadingPalette, 30, 10},
      {Clip::kCutsAndFlats, 60000, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.clip));
    EncoderSettings settings;
    settings.width = kW;
    settings.height = kH;
    settings.frames = kFrames;
    settings.input = {uint64_t{kW} * kH * kFrames, kFrames, -10000};
    settings.regularTarget = c.regularTarget;
    settings.keyTarget = c.keyTarget;
    const std::string one = EncodeWithThreads(c.clip, settings, 1, folder.path());
    ASSERT_GT(one.size(), 1000u);
    for (unsigned threads : {1u, 2u, 8u}) {
      for (bool keepCodes : {false, true}) {
        if (threads == 1 && !keepCodes) continue;
        const std::string many = EncodeWithThreads(c.clip, settings, threads, folder.path(), keepCodes);
        EXPECT_EQ(many.size(), one.size()) << threads << " threads, codes kept " << keepCodes;
        EXPECT_TRUE(many == one) << threads << " threads, codes kept " << keepCodes;
      }
    }
  }
}

TEST(EncoderThreads, EachFrameIsScoredWithItsOwnPaletteAndRepeatsTakeTheirScores) {
  // Frames of two palettes queued together: a thread that goes from one to the other must not
  // score with the table of the palette before. Frames 2 and 3 repeat 0 with one block changed,
  // and 3 is 2 again: their blocks, scored or taken from the frame before, score alike.
  MemoryInput input(kW, kH);
  FillClip(Clip::kPanningNoise, input);
  const RgbPalette cube = CubePalette(), dark = CubePalette(120);
  const size_t count = size_t{kW / 4} * (kH / 4);
  std::vector<AnalysedFrame> frames(6);
  for (size_t f = 0; f < frames.size(); ++f) {
    ASSERT_TRUE(input.NextFrame().ok());
    frames[f].blocks.resize(size_t{kW} * kH);
    GatherBlocks(input.Pixels(), kW, kW, kH, false, frames[f].blocks.data());
    frames[f].palette = f % 4 == 1 ? dark : cube;
  }
  frames[2].blocks = frames[0].blocks;
  frames[2].blocks[5 * kBlockPixels + 3] ^= 1;
  frames[3].blocks = frames[2].blocks;
  for (unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    toolsupport::WorkerPool workers(threads);
    ContentAnalyser analyser(workers, {});
    std::vector<ContentAnalyser::Job> jobs;
    for (size_t f = 0; f < frames.size(); ++f) jobs.push_back(analyser.Start(frames[f], f > 0 ? &frames[f - 1] : nullptr));
    for (size_t f = 0; f < frames.size(); ++f) {
      ASSERT_TRUE(analyser.Finish(jobs[f], frames[f], {}));
      ColorDistanceTable table;
      table.Rebuild(frames[f].palette.data());
      FrameAnalysis expected;
      AnalyseFrame(frames[f].blocks.data(), nullptr, count, table, expected);
      ASSERT_EQ(frames[f].analysis.twoColorValues, expected.twoColorValues) << "frame " << f;
      for (size_t i = 0; i < count; ++i) {
        const BlockScore &got = frames[f].analysis.scores[i], &want = expected.scores[i];
        ASSERT_EQ(got.solid, want.solid) << "frame " << f << " block " << i;
        ASSERT_EQ(got.solidColor, want.solidColor) << "frame " << f << " block " << i;
        ASSERT_EQ(got.twoColor, want.twoColor) << "frame " << f << " block " << i;
      }
    }
    EXPECT_EQ(std::count(frames[3].repeated.begin(), frames[3].repeated.end(), 1), static_cast<long>(count));
  }
}

TEST(EncoderThreads, AStopEndsTheWorkOnTheFramesReadAhead) {
  for (unsigned threads : {1u, 8u}) {
    SCOPED_TRACE(threads);
    MemoryInput input(kW, kH);
    FillClip(Clip::kPanningNoise, input);
    EncoderSettings settings;
    settings.width = kW;
    settings.height = kH;
    settings.frames = kFrames;
    settings.input = {uint64_t{kW} * kH * kFrames, kFrames, -10000};
    FrameHints hints;
    hints.Reset(kFrames);
    toolsupport::WorkerPool workers(threads);
    int asked = 0;
    EncoderPorts ports;
    ports.input = &input;
    ports.workers = &workers;
    // The user stops while the third frame is coded.
    ports.progress = toolsupport::Progress({}, [&asked] { return ++asked > 2; });
    const toolsupport::Status status = EncodePass(settings, hints, ports);
    EXPECT_TRUE(status.stopped());
    EXPECT_LT(input.Reads(), static_cast<int>(kFrames));
  }
}

// Jobs queued ahead run one at a time in their order, each wait ends once its own job has run,
// a job that throws reaches the waiting thread, and dropping jobs still queued leaves none
// running.
TEST(EncoderThreads, SerialJobsRunOneAtATimeInOrder) {
  for (unsigned threads : {1u, 2u, 8u}) {
    SCOPED_TRACE(threads);
    toolsupport::WorkerPool workers(threads);
    std::vector<int> order;
    std::atomic<size_t> started{0};  // what the waiting thread may look at while later jobs run
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    size_t droppedAt = 0;
    {
      SerialJobs reading(workers);
      auto read = [&](int number) {
        return [&, number] {
          overlapped = overlapped || running.fetch_add(1) != 0;
          order.push_back(number);  // one read at a time: no lock needed
          ++started;
          if (number == 5) throw std::runtime_error("unreadable");
          running.fetch_sub(1);
        };
      };
      for (int number = 0; number < 5; ++number) reading.Start(read(number));
      for (int waits = 0; waits < 5; ++waits) {
        ASSERT_TRUE(reading.Wait());
        EXPECT_GE(started.load(), static_cast<size_t>(waits + 1));
      }
      EXPECT_EQ(reading.Pending(), 0u);
      EXPECT_TRUE(reading.Wait());  // nothing to wait for
      // Whether a wait would wait: yes while the oldest job has not run to its end (a pool of one
      // runs it only when it is waited for), no once it has.
      std::atomic<bool> open{false};
      reading.Start([&] {
        while (!open) std::this_thread::yield();
      });
      EXPECT_FALSE(reading.OldestDone());
      open = true;
      if (threads > 1) {
        while (!reading.OldestDone()) std::this_thread::yield();
      } else {
        EXPECT_FALSE(reading.OldestDone());
      }
      ASSERT_TRUE(reading.Wait());
      EXPECT_FALSE(reading.OldestDone());
      reading.Start(read(5));
      reading.Start(read(6));
      EXPECT_THROW(reading.Wait(), std::runtime_error);
      running = 0;
      for (int more = 0; more < 5; ++more) reading.Start(read(7));
      // The jobs queued behind the one that threw run on in their order until the drop (a
      // helper may have started them already); none after it.
      reading.Drop();
      droppedAt = order.size();
    }
    const std::vector<int> waitedFor = {0, 1, 2, 3, 4, 5};
    ASSERT_GE(order.size(), waitedFor.size());
    EXPECT_TRUE(std::equal(waitedFor.begin(), waitedFor.end(), order.begin()));
    const std::vector<int> queuedAfter = {6, 7, 7, 7, 7, 7};
    ASSERT_LE(order.size(), waitedFor.size() + queuedAfter.size());
    EXPECT_TRUE(std::equal(order.begin() + waitedFor.size(), order.end(), queuedAfter.begin()));
    EXPECT_EQ(order.size(), droppedAt);
    EXPECT_FALSE(overlapped);
  }
}

// A job that threw on a helper before the next one was queued: the wait for it still throws,
// and the job queued after it does not pass for it.
TEST(EncoderThreads, AJobThatThrewBeforeTheNextWasQueuedIsStillReported) {
  toolsupport::WorkerPool workers(4);
  SerialJobs reading(workers);
  std::atomic<bool> threw{false}, laterRan{false};
  reading.Start([&] {
    threw = true;
    throw std::runtime_error("unreadable");
  });
  while (!threw) std::this_thread::yield();
  // Time for the helper to end its run, which the bug needed; the fix does not depend on it.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  reading.Start([&] { laterRan = true; });
  EXPECT_THROW(reading.Wait(), std::runtime_error);
  EXPECT_FALSE(laterRan);
  reading.Drop();
}

// A series of pictures read on a helper, as the compressor reads it, loads its next pictures on
// the other helpers: the frames come in the series' order, as without helpers.
TEST(EncoderThreads, APictureSeriesLoadsAheadInItsOrder) {
  testsupport::ScratchDirectory folder;
  constexpr int kPictures = 24;
  for (int i = 1; i <= kPictures; ++i) {
    toolsupport::ImageRecord image;
    ASSERT_EQ(toolsupport::allocimage(&image, 64, 48, 8), 0);
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 64; ++x) image.RowFromTop(y)[x] = static_cast<uint8_t>(Hash(x, y, i) % 200);
    }
    for (int c = 0; c < 256; ++c) image.palette[c * 4 + 1] = static_cast<uint8_t>(c);
    char name[32];
    std::snprintf(name, sizeof name, "/f%02d.bmp", i);
    ASSERT_EQ(toolsupport::savebmp((folder.path() + name).c_str(), &image, 0), 0);
  }
  // The same pictures through a list with an entry that is not there and a list in the list.
  std::string list, inner;
  for (int i = 1; i <= kPictures; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/f%02d.bmp\n", i);
    (i > 10 && i <= 14 ? inner : list) += folder.path() + name;
    if (i == 5) list += folder.path() + "/gone.bmp\n";
    if (i == 10) list += folder.path() + "/inner.lst\n";
  }
  inner += folder.path() + "/also-gone.bmp\n";
  for (const auto& [name, text] : {std::pair{"/all.lst", list}, std::pair{"/inner.lst", inner}}) {
    FILE* file = std::fopen((folder.path() + name).c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(text.c_str(), file);
    std::fclose(file);
  }
  std::vector<std::string> said;
  const toolsupport::Progress progress([&](toolsupport::ProgressKind, const std::string& text) { said.push_back(text); },
                                       {});
  auto readAll = [&](unsigned threads, const std::string& input) {
    std::vector<std::vector<uint8_t>> frames;
    said.clear();
    auto opened = toolsupport::OpenGraphicsInput(progress, "", {}, input);
    if (!opened.ok()) return frames;
    std::unique_ptr<toolsupport::GraphicsSource> source = opened.Take();
    toolsupport::WorkerPool workers(threads);
    toolsupport::ReadAheadOn(*source, &workers);
    {
      SerialJobs reading(workers);
      for (int f = 0; f < kPictures; ++f) {
        reading.Start([&] {
          if (toolsupport::NextGraphicsFrame(*source).ok()) frames.push_back(source->outputFrame);
        });
        if (f >= 2) reading.Wait();
      }
      while (reading.Pending() > 0) reading.Wait();
    }
    toolsupport::ReadAheadOn(*source, nullptr);
    return frames;
  };
  const std::string series = folder.path() + "/f??.bmp*1-24";
  const std::vector<std::vector<uint8_t>> inTurn = readAll(1, series);
  ASSERT_EQ(inTurn.size(), size_t{kPictures});
  EXPECT_NE(inTurn[0], inTurn[1]);
  EXPECT_TRUE(readAll(8, series) == inTurn);
  EXPECT_TRUE(readAll(1, folder.path() + "/all.lst") == inTurn);
  const std::vector<std::string> saidInTurn = said;
  for (const char* gone : {"/gone.bmp (No such file or directory) - skipped.",
                           "/also-gone.bmp (No such file or directory) - skipped."}) {
    EXPECT_GE(std::count(saidInTurn.begin(), saidInTurn.end(), "Error opening: " + folder.path() + gone), 1) << gone;
  }
  EXPECT_TRUE(readAll(8, folder.path() + "/all.lst") == inTurn);
  EXPECT_EQ(said, saidInTurn);
}

}  // namespace
}  // namespace compressor
