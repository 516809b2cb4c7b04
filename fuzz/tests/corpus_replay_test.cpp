// Every file of every target's corpus (the generated seeds and the kept regression inputs)
// through the target's entry, as the fuzzer would give it; run under the sanitizers this is the
// fuzzing of CI.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_targets.h"
#include "platform/image/picture_formats.h"
#include "testsupport/file_contents.h"

namespace {

namespace fs = std::filesystem;

class CorpusReplay : public testing::TestWithParam<fuzz::FuzzTarget> {};

TEST_P(CorpusReplay, EveryCorpusFileRunsThroughTheEntry) {
  const fs::path folder = fs::path(VANT_FUZZ_CORPUS_DIR) / GetParam().name;
  ASSERT_TRUE(fs::is_directory(folder)) << folder << " holds no seeds";
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::vector<uint8_t> bytes = testsupport::ReadFileBytes(entry.path());
    SCOPED_TRACE(entry.path().string());
    EXPECT_EQ(GetParam().entry(bytes.data(), bytes.size()), 0);
    ++files;
  }
  EXPECT_GT(files, 0);
  // The empty input and a single byte reach every reader's first refusal.
  const uint8_t byte = 0;
  EXPECT_EQ(GetParam().entry(nullptr, 0), 0);
  EXPECT_EQ(GetParam().entry(&byte, 1), 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay,
                         testing::ValuesIn(fuzz::FuzzTargets().begin(), fuzz::FuzzTargets().end()),
                         [](const testing::TestParamInfo<fuzz::FuzzTarget>& target) {
                           return std::string(target.param.name);
                         });

// The picture seeds reach their readers: the first byte names the format that wrote the rest, and
// every format read has seeds.
TEST(PictureSeeds, EachPicksTheFormatThatReadsIt) {
  const auto formats = platform::PictureFormats();
  std::vector<int> seeds(formats.size());
  for (const auto& entry : fs::directory_iterator(fs::path(VANT_FUZZ_CORPUS_DIR) / "picture")) {
    const std::vector<uint8_t> bytes = testsupport::ReadFileBytes(entry.path());
    ASSERT_FALSE(bytes.empty());
    ASSERT_LT(bytes[0], formats.size()) << entry.path();
    const platform::PictureFormat& format = formats[bytes[0]];
    EXPECT_EQ(entry.path().extension().string(), std::string(".") + format.extension);
    const fs::path copy = fs::path(testing::TempDir()) / ("seed." + std::string(format.extension));
    std::ofstream(copy, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data() + 1),
                                                static_cast<std::streamsize>(bytes.size() - 1));
    platform::ImageInfo info;
    EXPECT_EQ(platform::ReadImageInfo(format.format, copy.string(), info), platform::ImageStatus::Ok) << entry.path();
    ++seeds[bytes[0]];
  }
  for (size_t i = 0; i < formats.size(); ++i) {
    if (formats[i].Read() && formats[i].Written()) {
      EXPECT_GT(seeds[i], 0) << formats[i].name;
    }
  }
}

// A regression input in a folder no target has would never be replayed.
TEST(Regressions, EveryFolderNamesATarget) {
  const fs::path regressions = fs::path(VANT_FUZZ_SOURCE_DIR) / "regressions";
  for (const auto& entry : fs::directory_iterator(regressions)) {
    if (entry.is_directory()) {
      EXPECT_NE(fuzz::FindFuzzTarget(entry.path().filename().string()), nullptr) << entry.path();
    }
  }
}

}  // namespace
