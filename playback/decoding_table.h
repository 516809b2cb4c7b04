#pragma once
// The frame decoder's way to a symbol: one table look-up for most codes, a small subtable or
// two for the rest, and a walk bit by bit from a node only for codes past what tables cover.
//
// A tree's tables start with a first table of 2^k entries (k = kTableBits), entry i standing
// for the codes that begin with the k bits of i; subtables follow. Each entry is a byte of
// codeBits and a word of codeValues. The byte holds in bits 0-5 the bits the code takes (so
// far) and in bits 6-7 its kind, which says what the word is:
// - kTableLeaf: the symbol as stored in the file, or for an escape leaf kEscapeValue plus its
//   number: the symbol is that recent value (a value past 16 bits, so that the word alone tells
//   an escape from a symbol, and the byte of a finished code is its length alone). In the first
//   table the codes of a complete subtree (every leaf s bits further down) are finished too: the
//   byte holds their full length and the word names a subtable as below, whose entry at the next
//   s bits holds the symbol;
// - kTableSubtable: the code goes on; its next s bits (s in bits 26-31) index the subtable that
//   starts at entry bits 0-25;
// - kTableDeep: the code goes on bit by bit from that node.
// The bytes alone decide where the next code starts, so that they are all the look-up of one
// code waits for; they stay in the first level cache even where the words do not.
//
// Symbols and recent values are the stored values. Decoded colours may differ from them only
// by the trees' colour map, which the frame decoder applies to the pixels it writes; comparing
// stored values keeps the recent values exactly as the writer kept them.
#include <array>
#include <cstdint>

#include "playback/bit_reader.h"
#include "playback/tree_tables.h"

namespace playback {

constexpr uint8_t kTableLeaf = 0 << 6, kTableSubtable = 2 << 6, kTableDeep = 3 << 6;
constexpr uint8_t kTableKind = 3 << 6;
constexpr uint32_t kEscapeValue = 0x10000;
constexpr uint8_t kTableFurther = 2 << 6;  // a subtable or a walk: the code is not finished
constexpr uint8_t kTableCodeBits = 63;
// Bits of each tree's first table.
constexpr std::array<int, kVideoTreeCount> kTableBits = {11, 10, 14, 8};
// A subtable has at most 16 entries.
constexpr int kSubtableBits = 4;
constexpr uint32_t kSubtableOffsetMask = (uint32_t{1} << 26) - 1;
// Codes are found in the tables up to this length, so that two of them fit in what a refill
// holds; longer ones go on bit by bit.
constexpr int kMaxTableCodeBits = BitReader::kHeldAfterRefill / 2;

// Fills tree.codeBits and tree.codeValues with a first table of k bits. With completeSubtrees
// the first table finishes the codes of complete subtrees below it where they are common enough
// to pay for the second read that every code then takes (tree.completeSubtrees says whether it
// does; such a tree decodes only with Decode<K, Counted, true>).
void BuildDecodingTable(VideoTree& tree, int k, bool completeSubtrees = false);

// A tree's tables and recent values while a frame is decoded, held where the compiler can keep
// them in registers.
struct TableDecoder {
  const uint8_t* codeBits;
  const uint32_t* codeValues;
  const TreeNode* nodes;
  std::array<uint32_t, 3> escapeNodes;
  uint32_t recent0 = 0, recent1 = 0, recent2 = 0;  // stored values; every frame starts at 0
  // Codes decoded with Counted, and how many of them the first table did not finish.
  uint64_t codes = 0, further = 0;

  explicit TableDecoder(const VideoTree& tree)
      : codeBits(tree.codeBits.data()),
        codeValues(tree.codeValues.data()),
        nodes(tree.nodes.data()),
        escapeNodes(tree.escape) {}

  // Decodes one symbol, K being the tree's first table bits, and returns its stored value. At
  // least kMaxTableCodeBits bits must be held; a longer code refills as it goes.
  //
  // Leaves and escape leaves of the first table take one path without branches (see TakeRecent).
  template <int K, bool Counted = false, bool CompleteSubtrees = false>
  [[gnu::always_inline]] uint32_t Decode(BitReader& bits) {
    return DecodeAt<K, Counted, CompleteSubtrees>(bits, bits.PeekHeld(K));
  }

  // Decode with the first table's index (the next K bits) taken beforehand, as the caller may
  // before a refill: the look-up then does not wait for the refill's new bits.
  template <int K, bool Counted = false, bool CompleteSubtrees = false>
  [[gnu::always_inline]] uint32_t DecodeAt(BitReader& bits, uint32_t index) {
    uint8_t found = codeBits[index];
    uint32_t value = codeValues[index];
    if constexpr (Counted) {
      ++codes;
      further += (found & kTableFurther) != 0;
    }
    if (found & kTableFurther) [[unlikely]] {
      Resolve(bits, found, value);
      return TakeRecent(value);
    }
    if constexpr (CompleteSubtrees) {
      // The symbol of a complete subtree's code is in its subtable; every other leaf's word is
      // its symbol, and its entry is read again. No branch: on noisy pictures a tenth of the codes
      // run past the first table, most of them in complete subtrees, and a branch on each went
      // either way.
      const uint32_t subBits = value >> 26;
      const uint32_t inSubtable = (value & kSubtableOffsetMask) + (bits.PeekHeld(K + static_cast<int>(subBits)) >> K);
      TakeIfNonZero(subBits, inSubtable, index);
      value = codeValues[index];
    }
    bits.SkipBits(found);  // a leaf's byte is its length
    return TakeRecent(value);
  }

 private:
  // The symbol of a word (a stored value, or kEscapeValue + i for recent value i), with the
  // recent values moved on. Every choice here is a coin toss to the branch predictor: on noisy
  // pictures pixel pairs repeat the recent ones about as often as not. So conditional moves, in
  // one block, each on the flags of one comparison: the compiler would turn plain choices into
  // branches whatever it is told of the odds, or set and test a flag for each.
  [[gnu::always_inline]] uint32_t TakeRecent(uint32_t value) {
#if defined(__x86_64__)
    asm("cmp %[escape0], %[value]\n\t"
        "cmove %[recent0], %[value]\n\t"
        "cmp %[escape1], %[value]\n\t"
        "cmove %[recent1], %[value]\n\t"
        "cmp %[escape2], %[value]\n\t"
        "cmove %[recent2], %[value]\n\t"
        "cmp %[recent0], %[value]\n\t"
        "cmovne %[recent1], %[recent2]\n\t"
        "cmovne %[recent0], %[recent1]\n\t"
        "mov %[value], %[recent0]"
        : [value] "+r"(value), [recent0] "+r"(recent0), [recent1] "+r"(recent1), [recent2] "+r"(recent2)
        : [escape0] "i"(kEscapeValue), [escape1] "i"(kEscapeValue + 1), [escape2] "i"(kEscapeValue + 2)
        : "cc");
#else
    if (value >= kEscapeValue) value = value == kEscapeValue ? recent0 : value == kEscapeValue + 1 ? recent1 : recent2;
    if (value != recent0) recent2 = recent1, recent1 = recent0, recent0 = value;
#endif
    return value;
  }

  // to = from where flag is not 0, by a conditional move: the compiler would branch.
  [[gnu::always_inline]] static void TakeIfNonZero(uint32_t flag, uint32_t from, uint32_t& to) {
#if defined(__x86_64__)
    asm("test %[flag], %[flag]\n\t"
        "cmovne %[from], %[to]"
        : [to] "+r"(to)
        : [flag] "r"(flag), [from] "r"(from)
        : "cc");
#else
    if (flag != 0) to = from;
#endif
  }

  // A code that goes on past the first table: through subtables, then bit by bit past them.
  // Consumes the code and leaves the leaf's or escape leaf's entry in found and value.
  [[gnu::always_inline]] void Resolve(BitReader& bits, uint8_t& found, uint32_t& value) const {
    uint32_t index = 0;
    while ((found & kTableKind) == kTableSubtable) {
      const int used = found & kTableCodeBits, subBits = static_cast<int>(value >> 26);
      index = (value & kSubtableOffsetMask) + (bits.PeekHeld(used + subBits) >> used);
      found = codeBits[index];
      value = codeValues[index];
    }
    bits.SkipBits(found & kTableCodeBits);
    if ((found & kTableKind) != kTableDeep) return;
    uint32_t node = value;
    while (nodes[node].right != 0) node += bits.ReadBit() ? nodes[node].right : 1;
    bits.Refill();  // the walk may have left fewer bits than the next symbol needs
    found = kTableLeaf;
    value = nodes[node].entry & 0xFFFF;
    for (uint32_t i = 0; i < 3; ++i) {
      if (node == escapeNodes[i]) value = kEscapeValue + i;
    }
  }
};

}  // namespace playback
