#include "compressor/rate_control.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <mutex>
#include <optional>
#include <type_traits>

#include "playback/frame_coding.h"

#include "compressor/wide_vectors.h"

namespace compressor {

uint32_t RunPieces(uint32_t n) {
  // Pieces of 1024, 512, 256 and 128: the bits of n from 10 down to 7.
  static constexpr uint8_t kBitCount[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
  uint32_t rest = n % 128;
  return n / 2048 + kBitCount[(n >> 7) & 15] + (rest + 58) / 59;
}

namespace {

// Every run is charged one piece at its first block, and each block its data; a run found long
// enough to need more pieces is charged the rest when it ends. The kinds and the runs are found
// by selects and masks rather than branches: on changing pictures the kinds follow no pattern.
constexpr uint8_t kHead[4] = {1, 1, 1, 2};   // by BlockType: bytes of a piece's head
constexpr uint8_t kData[4] = {4, 16, 0, 0};  // bytes of each block's data
constexpr uint32_t kOnePieceRuns = 59;
constexpr uint32_t kNoRun = UINT32_MAX;      // the run key before the first block

// A run key: the kind, and the colour of a solid block.
uint32_t RunKey(const BlockScore& s, uint32_t t) {
  uint32_t kind = playback::FullBlock;
  kind = s.twoColor <= t ? uint32_t{playback::TwoColorBlock} : kind;
  kind = s.solid <= t ? uint32_t{playback::SolidBlock} : kind;
  kind = s.unchanged <= t ? uint32_t{playback::UnchangedBlock} : kind;
  return kind | (kind == playback::SolidBlock ? uint32_t{s.solidColor} << 2 : 0u);
}

// What a run of this length costs beyond its first piece.
uint64_t MorePieces(uint32_t runKey, uint32_t runLength) {
  return runLength > kOnePieceRuns ? kHead[runKey & 3] * uint64_t{RunPieces(runLength) - 1} : 0;
}

struct RunState {
  uint64_t size = 0;
  uint32_t runKey = kNoRun;
  uint32_t runLength = 0;
};

void EstimateBlocks(const BlockScore* scores, size_t count, uint32_t t, RunState& state) {
  for (size_t i = 0; i < count; ++i) {
    const uint32_t key = RunKey(scores[i], t);
    const bool starts = key != state.runKey;
    if (starts) state.size += MorePieces(state.runKey, state.runLength);
    state.runLength = starts ? 1 : state.runLength + 1;
    state.runKey = key;
    state.size += kData[key & 3] + (starts ? kHead[key & 3] : 0u);
  }
}

#if defined(__SSE2__)
static_assert(sizeof(BlockScore) == 16 && offsetof(BlockScore, unchanged) == 0 && offsetof(BlockScore, solid) == 4 &&
              offsetof(BlockScore, twoColor) == 8 && offsetof(BlockScore, solidColor) == 12);

// The unchanged errors of four blocks side by side.
inline __m128i UnchangedOfFour(const BlockScore* scores) {
  const __m128i* at = reinterpret_cast<const __m128i*>(scores);
  const __m128i pairs01 = _mm_unpacklo_epi32(_mm_loadu_si128(at), _mm_loadu_si128(at + 1));
  const __m128i pairs23 = _mm_unpacklo_epi32(_mm_loadu_si128(at + 2), _mm_loadu_si128(at + 3));
  return _mm_unpacklo_epi64(pairs01, pairs23);
}

// Four blocks at a time: their scores transposed into one register per field, the kinds chosen
// by masks. Lane sums stay below 2^32 for frames of up to 2^28 blocks.
void EstimateBlocksFourAtATime(const BlockScore* scores, size_t groups, uint32_t t, RunState& state) {
  const __m128i sign = _mm_set1_epi32(INT32_MIN);  // unsigned order through signed compares
  const __m128i limit = _mm_xor_si128(_mm_set1_epi32(static_cast<int>(t)), sign);
  const __m128i lowByte = _mm_set1_epi32(0xFF), one = _mm_set1_epi32(1), two = _mm_set1_epi32(2),
                three = _mm_set1_epi32(3), four = _mm_set1_epi32(4), sixteen = _mm_set1_epi32(16);
  __m128i sums = _mm_setzero_si128();
  __m128i keysBefore = _mm_set1_epi32(static_cast<int>(state.runKey));  // its last lane counts
  alignas(16) uint32_t keys[4];
  for (size_t g = 0; g < groups; ++g) {
    const __m128i* at = reinterpret_cast<const __m128i*>(scores + 4 * g);
    const __m128i b0 = _mm_loadu_si128(at), b1 = _mm_loadu_si128(at + 1), b2 = _mm_loadu_si128(at + 2),
                  b3 = _mm_loadu_si128(at + 3);
    const __m128i lo01 = _mm_unpacklo_epi32(b0, b1), hi01 = _mm_unpackhi_epi32(b0, b1);
    const __m128i lo23 = _mm_unpacklo_epi32(b2, b3), hi23 = _mm_unpackhi_epi32(b2, b3);
    const __m128i unchanged = _mm_unpacklo_epi64(lo01, lo23), solid = _mm_unpackhi_epi64(lo01, lo23);
    const __m128i twoColor = _mm_unpacklo_epi64(hi01, hi23);
    const __m128i color = _mm_and_si128(_mm_unpackhi_epi64(hi01, hi23), lowByte);
    const __m128i overU = _mm_cmpgt_epi32(_mm_xor_si128(unchanged, sign), limit);
    const __m128i overS = _mm_cmpgt_epi32(_mm_xor_si128(solid, sign), limit);
    const __m128i overC = _mm_cmpgt_epi32(_mm_xor_si128(twoColor, sign), limit);
    const __m128i isS = _mm_andnot_si128(overS, overU);
    const __m128i notUS = _mm_and_si128(overU, overS);
    const __m128i isT = _mm_andnot_si128(overC, notUS);
    const __m128i isF = _mm_and_si128(overC, notUS);
    // Unchanged 2, solid 3 with its colour, two-colour 0, full 1.
    const __m128i key = _mm_or_si128(_mm_or_si128(_mm_andnot_si128(overU, two), _mm_and_si128(isF, one)),
                                     _mm_and_si128(isS, _mm_or_si128(three, _mm_slli_epi32(color, 2))));
    const __m128i before = _mm_or_si128(_mm_slli_si128(key, 4), _mm_srli_si128(keysBefore, 12));
    const __m128i starts = _mm_andnot_si128(_mm_cmpeq_epi32(key, before), _mm_set1_epi32(-1));
    const __m128i head = _mm_add_epi32(one, _mm_and_si128(isS, one));
    const __m128i data = _mm_or_si128(_mm_and_si128(isT, four), _mm_and_si128(isF, sixteen));
    sums = _mm_add_epi32(sums, _mm_add_epi32(data, _mm_and_si128(starts, head)));
    keysBefore = key;
    // Only the first run that ends in the group can be a long one.
    const auto startMask = static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(starts)));
    if (startMask == 0) {
      state.runLength += 4;
      continue;
    }
    const uint32_t ended = state.runLength + static_cast<uint32_t>(std::countr_zero(startMask));
    if (ended > kOnePieceRuns) state.size += MorePieces(state.runKey, ended);
    const int last = 31 - std::countl_zero(startMask);
    _mm_store_si128(reinterpret_cast<__m128i*>(keys), key);
    state.runKey = keys[last];
    state.runLength = static_cast<uint32_t>(4 - last);
  }
  alignas(16) uint32_t lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), sums);
  state.size += uint64_t{lanes[0]} + lanes[1] + lanes[2] + lanes[3];
}
#endif

#if defined(VANT_WIDE_VECTORS)
// The scores of a block and of the block four after it.
__attribute__((target("avx2"))) inline __m256i BlocksApart(const __m128i* at) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(at)), _mm_loadu_si128(at + 4), 1);
}

// The same eight blocks at a time, with the wide vector instructions. The two halves of each
// register hold blocks 0-3 and 4-7, so that the same unpacking puts every field in block order.
__attribute__((target("avx2"))) void EstimateBlocksEightAtATime(const BlockScore* scores, size_t groups,
                                                                  uint32_t t, RunState& state) {
  const __m256i sign = _mm256_set1_epi32(INT32_MIN);
  const __m256i limit = _mm256_xor_si256(_mm256_set1_epi32(static_cast<int>(t)), sign);
  const __m256i lowByte = _mm256_set1_epi32(0xFF), one = _mm256_set1_epi32(1), two = _mm256_set1_epi32(2),
                three = _mm256_set1_epi32(3), four = _mm256_set1_epi32(4), sixteen = _mm256_set1_epi32(16);
  const __m256i laneBefore = _mm256_setr_epi32(7, 0, 1, 2, 3, 4, 5, 6);
  __m256i sums = _mm256_setzero_si256();
  uint32_t keyBefore = state.runKey;
  alignas(32) uint32_t keys[8];
  for (size_t g = 0; g < groups; ++g) {
    const __m128i* at = reinterpret_cast<const __m128i*>(scores + 8 * g);
    const __m256i b0 = BlocksApart(at), b1 = BlocksApart(at + 1), b2 = BlocksApart(at + 2), b3 = BlocksApart(at + 3);
    const __m256i lo01 = _mm256_unpacklo_epi32(b0, b1), hi01 = _mm256_unpackhi_epi32(b0, b1);
    const __m256i lo23 = _mm256_unpacklo_epi32(b2, b3), hi23 = _mm256_unpackhi_epi32(b2, b3);
    const __m256i unchanged = _mm256_unpacklo_epi64(lo01, lo23), solid = _mm256_unpackhi_epi64(lo01, lo23);
    const __m256i twoColor = _mm256_unpacklo_epi64(hi01, hi23);
    const __m256i color = _mm256_and_si256(_mm256_unpackhi_epi64(hi01, hi23), lowByte);
    const __m256i overU = _mm256_cmpgt_epi32(_mm256_xor_si256(unchanged, sign), limit);
    const __m256i overS = _mm256_cmpgt_epi32(_mm256_xor_si256(solid, sign), limit);
    const __m256i overC = _mm256_cmpgt_epi32(_mm256_xor_si256(twoColor, sign), limit);
    const __m256i isS = _mm256_andnot_si256(overS, overU);
    const __m256i notUS = _mm256_and_si256(overU, overS);
    const __m256i isT = _mm256_andnot_si256(overC, notUS);
    const __m256i isF = _mm256_and_si256(overC, notUS);
    const __m256i key = _mm256_or_si256(
        _mm256_or_si256(_mm256_andnot_si256(overU, two), _mm256_and_si256(isF, one)),
        _mm256_and_si256(isS, _mm256_or_si256(three, _mm256_slli_epi32(color, 2))));
    const __m256i before = _mm256_blend_epi32(_mm256_permutevar8x32_epi32(key, laneBefore),
                                              _mm256_set1_epi32(static_cast<int>(keyBefore)), 1);
    const __m256i starts = _mm256_xor_si256(_mm256_cmpeq_epi32(key, before), _mm256_set1_epi32(-1));
    const __m256i head = _mm256_add_epi32(one, _mm256_and_si256(isS, one));
    const __m256i data = _mm256_or_si256(_mm256_and_si256(isT, four), _mm256_and_si256(isF, sixteen));
    sums = _mm256_add_epi32(sums, _mm256_add_epi32(data, _mm256_and_si256(starts, head)));
    _mm256_store_si256(reinterpret_cast<__m256i*>(keys), key);
    keyBefore = keys[7];
    const auto startMask = static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(starts)));
    if (startMask == 0) {
      state.runLength += 8;
      continue;
    }
    const uint32_t ended = state.runLength + static_cast<uint32_t>(std::countr_zero(startMask));
    if (ended > kOnePieceRuns) state.size += MorePieces(state.runKey, ended);
    const int last = 31 - std::countl_zero(startMask);
    state.runKey = keys[last];
    state.runLength = static_cast<uint32_t>(8 - last);
  }
  alignas(32) uint32_t lanes[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), sums);
  for (uint32_t lane : lanes) state.size += lane;
}
#endif

}  // namespace

uint64_t EstimateFrameSize(const std::vector<BlockScore>& scores, uint32_t t) {
  RunState state;
  size_t done = 0;
  // In slices whose lane sums cannot overflow.
  constexpr size_t kSliceGroups = size_t{1} << 24;
#if defined(VANT_WIDE_VECTORS)
  if (WideVectorsInUse()) {
    const size_t groups = scores.size() / 8;
    for (size_t g = 0; g < groups; g += kSliceGroups) {
      EstimateBlocksEightAtATime(scores.data() + 8 * g, std::min(kSliceGroups, groups - g), t, state);
    }
    done = 8 * groups;
  }
#endif
#if defined(__SSE2__)
  const size_t groups = (scores.size() - done) / 4;
  for (size_t g = 0; g < groups; g += kSliceGroups) {
    EstimateBlocksFourAtATime(scores.data() + done + 4 * g, std::min(kSliceGroups, groups - g), t, state);
  }
  done += 4 * groups;
#endif
  EstimateBlocks(scores.data() + done, scores.size() - done, t, state);
  return state.size + MorePieces(state.runKey, state.runLength);
}

namespace {

// Blocks in a row that code alike at every threshold the search has left to probe, as one entry:
// a field at or below the lowest such threshold reads 0, one above the highest reads kNoError, a
// field that an earlier kind always wins over reads kNoError too, and so does the colour of a
// solid block that never is one. Long stretches of a still or flat picture become one entry, and
// as the search closes in, so does most of a busy one.
struct ScoreRun {
  uint32_t unchanged, solid, twoColor, solidColor;
  uint32_t count;  // blocks
};

// Adds `r` as the last of the n entries in `to`; entries whose blocks code alike at every
// threshold left are one entry.
void AppendEntry(ScoreRun* to, size_t& n, const ScoreRun& r) {
  ScoreRun* last = n > 0 ? &to[n - 1] : nullptr;
  if (last && last->unchanged == r.unchanged && last->solid == r.solid && last->twoColor == r.twoColor &&
      last->solidColor == r.solidColor) {
    last->count += r.count;
  } else {
    to[n++] = r;
  }
}

// All ones when the condition holds: the narrowing and the estimates take their choices by masks,
// since on a busy frame the choices follow no pattern a branch could foresee.
constexpr uint32_t AllOnesIf(bool condition) { return 0u - static_cast<uint32_t>(condition); }

template <class Score>
ScoreRun Canonical(const Score& s, uint32_t low, uint32_t high) {
  // At or below low: 0; above high: kNoError.
  auto clamp = [low, high](uint32_t error) {
    error |= AllOnesIf(error > high);
    return error & AllOnesIf(error > low);
  };
  ScoreRun r{clamp(s.unchanged), clamp(s.solid), clamp(s.twoColor), uint32_t{s.solidColor}, 0};
  r.solid |= AllOnesIf(r.solid >= r.unchanged);
  r.twoColor |= AllOnesIf(r.twoColor >= std::min(r.unchanged, r.solid));
  r.solidColor &= AllOnesIf(r.solid != kNoError);
  return r;
}

// What a narrowing found: the errors still between the range's ends, and whether an entry it
// took had an error equal to the new low or to the new high + 1 (the thresholds just outside the
// range that the search probed), which its entries no longer show.
struct ErrorSpread {
  uint32_t least = kNoError;  // kNoError when no error is left between
  uint32_t largest = 0;
  bool atLow = false;
  bool atHighPlus1 = false;
  bool Any() const { return least != kNoError; }
  void Add(uint32_t error) {
    const uint32_t between = AllOnesIf(error - 1u < kNoError - 1u);  // neither 0 nor kNoError
    least = std::min(least, error | ~between);
    largest = std::max(largest, error & between);
  }
};

// Where a narrowing stands: its entries so far, and what they hold.
struct NarrowState {
  size_t n = 0;
  ErrorSpread spread;
  bool stillBefore = false;  // the last entry is of blocks unchanged at every threshold left
};

// Adds the entries of `from` for thresholds from low to high to those of the state in `to`
// (which may be `from` itself, from entry n on); stops once they are past `most`.
template <class Score>
void NarrowOn(const Score* from, size_t count, uint32_t low, uint32_t high, ScoreRun* to, size_t most,
              NarrowState& state) {
  size_t n = state.n;
  ErrorSpread& spread = state.spread;
  bool stillBefore = state.stillBefore;
  for (size_t i = 0; i < count && n <= most; ++i) {
#if defined(__SSE2__)
    // Blocks that stay as they were, four at a time: their unchanged errors are 0.
    if constexpr (std::is_same_v<Score, BlockScore>) {
      if (stillBefore && low == 0 && i + 4 <= count) {
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(UnchangedOfFour(from + i), _mm_setzero_si128())) == 0xFFFF) {
          to[n - 1].count += 4;
          i += 3;
          continue;
        }
      }
    }
#endif
    uint32_t blocks = 1;
    if constexpr (std::is_same_v<Score, ScoreRun>) {
      blocks = from[i].count;
      // Entries of the range before: only their errors between its ends are not 0 or kNoError.
      const ScoreRun& e = from[i];
      spread.atLow = spread.atLow || e.unchanged == low || e.solid == low || e.twoColor == low;
      const uint32_t above = high + 1;
      spread.atHighPlus1 = spread.atHighPlus1 || e.unchanged == above || e.solid == above || e.twoColor == above;
    }
    // Most blocks of a still picture: quickly.
    if (from[i].unchanged <= low) {
      if (stillBefore) {
        to[n - 1].count += blocks;
      } else {
        to[n++] = {0, kNoError, kNoError, 0, blocks};
        stillBefore = true;
      }
      continue;
    }
    stillBefore = false;
    ScoreRun r = Canonical(from[i], low, high);
    spread.Add(r.unchanged);
    spread.Add(r.solid);
    spread.Add(r.twoColor);
    r.count = blocks;
    AppendEntry(to, n, r);
  }
  state.n = n;
  state.stillBefore = stillBefore;
}

// Writes the entries of `from` for thresholds from low to high into `to` (which may be `from`
// itself); returns how many there are, or stops past `most` of them and returns more.
template <class Score>
size_t Narrow(const Score* from, size_t count, uint32_t low, uint32_t high, ScoreRun* to, size_t most,
              ErrorSpread& spread) {
  NarrowState state;
  NarrowOn(from, count, low, high, to, most, state);
  spread = state.spread;
  return state.n;
}

// The largest error of the search's range.
template <class Score>
uint32_t Ceiling(const Score* scores, size_t count) {
  uint32_t ceiling = 0;
  auto inRange = [](uint32_t error) { return error <= kMaxThreshold ? error : 0u; };
  for (size_t i = 0; i < count; ++i) {
    const Score& s = scores[i];
    ceiling = std::max(ceiling, std::max(inRange(s.unchanged), std::max(inRange(s.solid), inRange(s.twoColor))));
  }
  return ceiling;
}

// The kind a block takes at a threshold, by which of its unchanged, solid and two-colour errors
// (bits 0, 1 and 2) are within it: the first kind that is.
constexpr uint8_t kKindWithin[8] = {playback::FullBlock,  playback::UnchangedBlock, playback::SolidBlock,
                                    playback::UnchangedBlock, playback::TwoColorBlock, playback::UnchangedBlock,
                                    playback::SolidBlock, playback::UnchangedBlock};

// EstimateFrameSize over entries of several blocks each.
uint64_t EstimateRuns(const ScoreRun* runs, size_t count, uint32_t t) {
  uint64_t size = 0;
  uint32_t runKey = kNoRun, runLength = 0;
  for (size_t i = 0; i < count; ++i) {
    const ScoreRun& r = runs[i];
    const uint32_t kind = kKindWithin[(r.unchanged <= t) | (r.solid <= t) << 1 | (r.twoColor <= t) << 2];
    const uint32_t key = kind | ((r.solidColor << 2) & AllOnesIf(kind == playback::SolidBlock));
    const bool starts = key != runKey;
    // Only a long run costs more than its first piece: rare, and a branch the processor foresees.
    if (starts & (runLength > kOnePieceRuns)) size += MorePieces(runKey, runLength);
    runLength = (runLength & ~AllOnesIf(starts)) + r.count;
    runKey = key;
    size += uint64_t{kData[kind]} * r.count + (kHead[kind] & AllOnesIf(starts));
  }
  return size + MorePieces(runKey, runLength);
}

#if defined(VANT_WIDE_VECTORS)
static_assert(offsetof(ScoreRun, unchanged) == 0 && offsetof(ScoreRun, solid) == 4 && offsetof(ScoreRun, twoColor) == 8 &&
              offsetof(ScoreRun, solidColor) == 12 && offsetof(ScoreRun, count) == 16);

// a >= b, unsigned, in every lane.
__attribute__((target("avx2"))) inline __m256i AtLeast(__m256i a, __m256i b) {
  return _mm256_cmpeq_epi32(_mm256_max_epu32(a, b), a);
}

// Narrow over the search's own entries, in place, two entries at a time with each one's errors
// and colour side by side in a half of one register: a still entry comes out of the canonical
// form as the one Narrow makes for it.
__attribute__((target("avx2"))) size_t NarrowEntriesWide(ScoreRun* runs, size_t count, uint32_t low, uint32_t high,
                                                        ErrorSpread& spread) {
  if (count == 0) return 0;
  const __m256i lows = _mm256_set1_epi32(static_cast<int>(low)), highs = _mm256_set1_epi32(static_cast<int>(high));
  const __m256i aboves = _mm256_set1_epi32(static_cast<int>(high + 1)), ones = _mm256_set1_epi32(-1);
  const __m256i errorLanes = _mm256_setr_epi32(-1, -1, -1, 0, -1, -1, -1, 0);
  const __m256i solidLanes = _mm256_setr_epi32(0, -1, 0, 0, 0, -1, 0, 0);
  const __m256i twoColorLanes = _mm256_setr_epi32(0, 0, -1, 0, 0, 0, -1, 0);
  const __m256i colorLanes = _mm256_setr_epi32(0, 0, 0, -1, 0, 0, 0, -1);
  __m256i atLow = _mm256_setzero_si256(), atHighPlus1 = _mm256_setzero_si256();
  __m256i least = ones, largest = _mm256_setzero_si256();
  size_t n = 0;
  __m128i last = _mm_setzero_si128();
  uint32_t lastCount = 0;
  // Joins an entry to the one before when they code alike; the one before is written either way
  // (over entries already read), and counts only once this one starts anew.
  auto join = [&](__m128i r, uint32_t blocks, bool first) {
    const bool same = !first && _mm_movemask_epi8(_mm_cmpeq_epi32(r, last)) == 0xFFFF;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(runs + n), last);
    runs[n].count = lastCount;
    n += !first && !same;
    lastCount = blocks + (lastCount & AllOnesIf(same));
    last = r;
  };
  for (size_t i = 0; i < count; i += 2) {
    // An odd last entry is taken in both halves and joined once.
    const size_t second = std::min(i + 1, count - 1);
    const __m256i e = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(runs + i))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(runs + second)), 1);
    const uint32_t blocks = runs[i].count, secondBlocks = runs[second].count;
    atLow = _mm256_or_si256(atLow, _mm256_cmpeq_epi32(e, lows));
    atHighPlus1 = _mm256_or_si256(atHighPlus1, _mm256_cmpeq_epi32(e, aboves));
    // Canonical: errors at or below low 0, above high kNoError; then a solid no better than
    // unchanged and a two-colour no better than either never chosen, and no colour for the
    // solid block that never is one.
    __m256i r = _mm256_or_si256(e, _mm256_andnot_si256(AtLeast(highs, e), ones));
    r = _mm256_and_si256(r, _mm256_andnot_si256(AtLeast(lows, r), ones));
    r = _mm256_blend_epi32(r, e, 0b10001000);
    const __m256i unchanged = _mm256_shuffle_epi32(r, 0b00000000);
    r = _mm256_or_si256(r, _mm256_and_si256(AtLeast(r, unchanged), solidLanes));
    const __m256i solid = _mm256_shuffle_epi32(r, 0b01010101);
    r = _mm256_or_si256(r, _mm256_and_si256(AtLeast(r, _mm256_min_epu32(unchanged, solid)), twoColorLanes));
    r = _mm256_andnot_si256(_mm256_and_si256(_mm256_cmpeq_epi32(solid, ones), colorLanes), r);
    // The errors left between the range's ends.
    const __m256i between = _mm256_andnot_si256(
        _mm256_or_si256(_mm256_cmpeq_epi32(r, _mm256_setzero_si256()), _mm256_cmpeq_epi32(r, ones)), errorLanes);
    least = _mm256_min_epu32(least, _mm256_or_si256(r, _mm256_andnot_si256(between, ones)));
    largest = _mm256_max_epu32(largest, _mm256_and_si256(r, between));
    join(_mm256_castsi256_si128(r), blocks, i == 0);
    if (second != i) join(_mm256_extracti128_si256(r, 1), secondBlocks, false);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(runs + n), last);
  runs[n++].count = lastCount;
  spread.atLow = _mm256_movemask_epi8(_mm256_and_si256(atLow, errorLanes)) != 0;
  spread.atHighPlus1 = _mm256_movemask_epi8(_mm256_and_si256(atHighPlus1, errorLanes)) != 0;
  alignas(32) uint32_t lanes[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), least);
  spread.least = std::min({lanes[0], lanes[1], lanes[2], lanes[4], lanes[5], lanes[6]});
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), largest);
  spread.largest = std::max({lanes[0], lanes[1], lanes[2], lanes[4], lanes[5], lanes[6]});
  return n;
}
#endif

// The search's entries narrowed in place to the range left.
size_t NarrowInPlace(ScoreRun* runs, size_t count, uint32_t low, uint32_t high, ErrorSpread& spread) {
#if defined(VANT_WIDE_VECTORS)
  if (WideVectorsInUse()) return NarrowEntriesWide(runs, count, low, high, spread);
#endif
  return Narrow(runs, count, low, high, runs, count, spread);
}

// The blocks as entries for what is left of the search, when there are at most this many.
size_t MostEntries(size_t blocks) { return blocks / 4; }

// The search once the first narrowing made `entries` entries in `runs` (past MostEntries: the
// blocks themselves are estimated, eight at a time).
ThresholdChoice SearchFrom(const std::vector<BlockScore>& scores, int64_t budget, ScoreRun* runs, size_t entries,
                           ErrorSpread spread) {
  const bool fewRuns = entries <= MostEntries(scores.size());
  // Every threshold from the largest error within the search's range up codes the frame alike:
  // the frame's size there is estimated once. The entries code as the blocks do, so theirs do.
  // The entries' largest error within the range is what the first narrowing's spread found.
  const uint32_t ceiling = fewRuns ? (spread.Any() ? spread.largest : 0u) : Ceiling(scores.data(), scores.size());
  // The sizes at low - 1 and high + 1, once probed: where no error lies between a threshold and
  // one of them, the frame codes alike at both.
  std::optional<uint64_t> sizeFromCeiling, sizeBelow, sizeAbove;
  ThresholdChoice fit, smallest;
  bool anyFit = false, anyOver = false;
  int64_t low = 0, high = kMaxThreshold;
  while (low <= high) {
    uint32_t t = static_cast<uint32_t>(low + (high - low) / 2);
    auto estimate = [&](uint32_t at) { return fewRuns ? EstimateRuns(runs, entries, at) : EstimateFrameSize(scores, at); };
    const bool likeAbove = fewRuns && sizeAbove && !spread.atHighPlus1 && (!spread.Any() || t >= spread.largest);
    const bool likeBelow = fewRuns && sizeBelow && !spread.atLow && (!spread.Any() || t < spread.least);
    uint64_t size = 0;
    if (likeAbove) {
      size = *sizeAbove;
    } else if (likeBelow) {
      size = *sizeBelow;
    } else if (t >= ceiling) {
      if (!sizeFromCeiling) sizeFromCeiling = estimate(t);
      size = *sizeFromCeiling;
    } else {
      size = estimate(t);
    }
    const bool fits = budget >= 0 && size <= static_cast<uint64_t>(budget);
    if (fits) {
      // Within the budget: try finer thresholds. Equal sizes favour the finer one.
      if (!anyFit || size >= fit.size) fit = {t, size, true};
      anyFit = true;
      high = int64_t{t} - 1;
      sizeAbove = size;
    } else {
      if (!anyOver || size < smallest.size) smallest = {t, size, false};
      anyOver = true;
      low = int64_t{t} + 1;
      sizeBelow = size;
    }
    if (!fewRuns || low > high) continue;
    // The entries for the range left; the flag of the end that stayed stays.
    if (spread.Any() && (spread.least <= low || spread.largest > high)) {
      const ErrorSpread before = spread;
      entries = NarrowInPlace(runs, entries, static_cast<uint32_t>(low), static_cast<uint32_t>(high), spread);
      if (fits) {
        spread.atLow = before.atLow;
      } else {
        spread.atHighPlus1 = before.atHighPlus1;
      }
    } else if (fits) {
      // Every error left lies within the range left (none at the end that moved): the entries stand.
      spread.atHighPlus1 = false;
    } else {
      spread.atLow = false;
    }
  }
  return anyFit ? fit : smallest;
}

}  // namespace

ThresholdChoice SearchThreshold(const std::vector<BlockScore>& scores, int64_t budget) {
  thread_local std::vector<ScoreRun> runs;
  runs.resize(scores.size());
  ErrorSpread spread;
  // On a busy frame the narrowing stops once the entries pass a quarter of the blocks.
  const size_t entries =
      Narrow(scores.data(), scores.size(), 0, kMaxThreshold, runs.data(), MostEntries(scores.size()), spread);
  return SearchFrom(scores, budget, runs.data(), entries, spread);
}

struct NarrowedBlocks::State {
  struct Piece {
    size_t first = 0, end = 0;  // its blocks
    NarrowState narrowed;       // its entries, from runs[first] on
  };
  std::vector<ScoreRun> runs;  // the frame's entries, each piece's where its blocks start
  std::mutex mutex;
  std::vector<Piece> pieces;  // guarded by mutex
  // The pieces stop once their entries together are so many that, joined, they must be more
  // than the search takes.
  size_t enough = 0;
  std::atomic<size_t> entries{0};
  std::atomic<bool> tooMany{false};
  size_t changedAtMost = SIZE_MAX;
};

NarrowedBlocks::NarrowedBlocks() : state_(std::make_unique<State>()) {}
NarrowedBlocks::~NarrowedBlocks() = default;

void NarrowedBlocks::Begin(size_t blockCount, size_t pieces) {
  State& s = *state_;
  s.runs.resize(blockCount);
  s.pieces.clear();
  // Joining pieces merges at most one entry at each of the pieces - 1 joints.
  s.enough = MostEntries(blockCount) + std::max<size_t>(pieces, 1);
  s.entries = 0;
  s.tooMany = false;
  s.changedAtMost = SIZE_MAX;
}

size_t NarrowedBlocks::ChangedAtMost() const { return state_->changedAtMost; }

void NarrowedBlocks::Narrow(const std::vector<BlockScore>& scores, size_t first, size_t end) {
  State& s = *state_;
  // In steps, so that a busy frame's pieces hear soon that together they have enough.
  constexpr size_t kStep = 512;
  NarrowState narrowed;
  for (size_t at = first; at < end && !s.tooMany.load(std::memory_order_relaxed); at += kStep) {
    const size_t before = narrowed.n;
    NarrowOn(scores.data() + at, std::min(kStep, end - at), 0, kMaxThreshold, s.runs.data() + first, SIZE_MAX,
             narrowed);
    if (s.entries.fetch_add(narrowed.n - before) + (narrowed.n - before) >= s.enough) s.tooMany = true;
  }
  const std::lock_guard<std::mutex> lock(s.mutex);
  s.pieces.push_back({first, end, narrowed});
}

ThresholdChoice SearchThreshold(const std::vector<BlockScore>& scores, int64_t budget, NarrowedBlocks& narrowed) {
  NarrowedBlocks::State& s = *narrowed.state_;
  std::sort(s.pieces.begin(), s.pieces.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  size_t covered = 0;
  for (const NarrowedBlocks::State::Piece& piece : s.pieces) {
    if (piece.first != covered) break;
    covered = piece.end;
  }
  if (covered != scores.size() || s.runs.size() != scores.size()) return SearchThreshold(scores, budget);
  if (s.tooMany) return SearchFrom(scores, budget, s.runs.data(), SIZE_MAX, {});
  // The pieces' entries one after another, each joined to the one before as the narrowing
  // would have: only the first entry of a piece can code alike with the last before it.
  size_t n = 0;
  ErrorSpread spread;
  for (const NarrowedBlocks::State::Piece& piece : s.pieces) {
    const ScoreRun* from = s.runs.data() + piece.first;
    for (size_t k = 0; k < piece.narrowed.n; ++k) {
      if (k == 0) {
        AppendEntry(s.runs.data(), n, from[0]);
      } else {
        s.runs[n++] = from[k];
      }
    }
    spread.least = std::min(spread.least, piece.narrowed.spread.least);
    spread.largest = std::max(spread.largest, piece.narrowed.spread.largest);
  }
  // The entries of blocks unchanged at threshold 0 are those whose unchanged error reads 0.
  size_t still = 0;
  for (size_t k = 0; k < n; ++k) still += s.runs[k].unchanged == 0 ? s.runs[k].count : 0;
  s.changedAtMost = scores.size() - still;
  return SearchFrom(scores, budget, s.runs.data(), n, spread);
}

uint32_t CountChangedBlocks(const std::vector<BlockScore>& scores, uint32_t threshold) {
  uint32_t count = 0;
  size_t i = 0;
#if defined(__SSE2__)
  // Four blocks at a time (every frame that may keep blocks asks, on the coding thread): their
  // unchanged errors side by side, compared unsigned through signed compares.
  const __m128i sign = _mm_set1_epi32(INT32_MIN);
  const __m128i limit = _mm_xor_si128(_mm_set1_epi32(static_cast<int>(threshold)), sign);
  __m128i over = _mm_setzero_si128();
  for (; i + 4 <= scores.size(); i += 4) {
    const __m128i unchanged = _mm_xor_si128(UnchangedOfFour(scores.data() + i), sign);
    over = _mm_sub_epi32(over, _mm_cmpgt_epi32(unchanged, limit));
  }
  alignas(16) uint32_t lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), over);
  count = lanes[0] + lanes[1] + lanes[2] + lanes[3];
#endif
  for (; i < scores.size(); ++i) count += scores[i].unchanged > threshold;
  return count;
}

}  // namespace compressor
