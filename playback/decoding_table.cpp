#include "playback/decoding_table.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace playback {

namespace {

void SetEntry(VideoTree& tree, size_t at, uint8_t bits, uint32_t value) {
  tree.codeBits[at] = bits;
  tree.codeValues[at] = value;
}

// Calls reach(node, code, depth) for every node where the codes from `node` stop within `limit`
// bits: each leaf within them and each inner node `limit` bits down, `code` holding the `depth`
// bits that lead there, the first in bit 0. A table entry then follows from each of them rather
// than from a walk for each entry.
template <class Reach>
void ForEachReach(const std::vector<TreeNode>& nodes, uint32_t node, int limit, Reach& reach, uint32_t code = 0,
                  int depth = 0) {
  while (nodes[node].right != 0 && depth < limit) {
    ForEachReach(nodes, node + 1, limit, reach, code, depth + 1);
    code |= uint32_t{1} << depth;
    node += nodes[node].right;
    ++depth;
  }
  reach(node, code, depth);
}

// Builds the table from the tree's nodes, with the depth of every subtree at hand.
class TableBuilder {
 public:
  explicit TableBuilder(VideoTree& tree)
      : tree_(tree), depth_(tree.nodes.size(), 0), nearestLeaf_(tree.nodes.size(), 0) {
    // Children follow their parent in pre-order.
    uint32_t leaves = 0;
    for (size_t n = tree.nodes.size(); n-- > 0;) {
      const uint32_t right = tree.nodes[n].right;
      if (right == 0) {
        ++leaves;
        continue;
      }
      depth_[n] = 1 + std::max(depth_[n + 1], depth_[n + right]);
      nearestLeaf_[n] = 1 + std::min(nearestLeaf_[n + 1], nearestLeaf_[n + right]);
    }
    // Subtables get at most eight entries a leaf in all; past that, codes go on bit by bit.
    budget_ = 8 * size_t{leaves};
  }

  void Build(int k, bool completeSubtrees) {
    tree_.codeBits.assign(size_t{1} << k, 0);
    tree_.codeValues.assign(size_t{1} << k, 0);
    mayFinishComplete_ = completeSubtrees;
    Fill(0, 0, k, 0);
  }

 private:
  // Fills the 2^bits entries at `offset` for the codes that go on from `node` after `used` bits.
  void Fill(size_t offset, uint32_t node, int bits, uint32_t used) {
    std::vector<std::pair<uint32_t, uint32_t>> further;  // entry and inner node of codes that go on
    auto reach = [&](uint32_t reached, uint32_t code, int depth) {
      if (tree_.nodes[reached].right != 0) {
        further.emplace_back(code, reached);
        return;
      }
      const auto codeBits = static_cast<uint8_t>((used + static_cast<uint32_t>(depth)) | kTableLeaf);
      const uint32_t value = LeafValue(reached);
      for (size_t i = code; i < (size_t{1} << bits); i += size_t{1} << depth) SetEntry(tree_, offset + i, codeBits, value);
    };
    ForEachReach(tree_.nodes, node, bits, reach);
    const bool firstTable = used == 0;
    if (firstTable) {
      // Worth the second read of every code when complete subtrees take a sixteenth of the codes
      // (each entry stands for 2^-bits of them, the tree being built from the symbols' counts).
      const auto complete = std::count_if(further.begin(), further.end(), [this](const auto& f) { return IsComplete(f.second); });
      tree_.completeSubtrees = mayFinishComplete_ && static_cast<size_t>(complete) * 16 >= size_t{1} << bits;
    }
    // Subtables take their room, and the budget for them, in the order of their entries.
    std::sort(further.begin(), further.end());
    for (const auto& [code, inner] : further) {
      Subtable(offset + code, inner, used + static_cast<uint32_t>(bits), firstTable && tree_.completeSubtrees);
    }
  }

  // An inner node whose leaves are all as deep, within one subtable.
  bool IsComplete(uint32_t node) const {
    return tree_.nodes[node].right != 0 && nearestLeaf_[node] == depth_[node] && depth_[node] <= kSubtableBits;
  }

  // A leaf's word: its stored value, or the escape value of its recent value.
  uint32_t LeafValue(uint32_t node) const {
    for (uint32_t i = 0; i < 3; ++i) {
      if (tree_.escape[i] == node) return kEscapeValue + i;
    }
    return tree_.nodes[node].entry & 0xFFFF;
  }

  // Entry `at` for the codes that go on from inner node `node` after `used` bits; with
  // finishComplete, one that finishes them if the subtree is complete.
  void Subtable(size_t at, uint32_t node, uint32_t used, bool finishComplete) {
    const int bits = std::min(static_cast<int>(depth_[node]), kSubtableBits);
    const size_t size = size_t{1} << bits;
    if (used + static_cast<uint32_t>(bits) > kMaxTableCodeBits || size > budget_) {
      return SetEntry(tree_, at, static_cast<uint8_t>(used | kTableDeep), node);
    }
    budget_ -= size;
    const size_t offset = tree_.codeBits.size();
    const auto word = static_cast<uint32_t>(offset | size_t(bits) << 26);
    // A complete subtree under the first table: its codes' length is known from there.
    const bool complete = finishComplete && IsComplete(node);
    SetEntry(tree_, at, static_cast<uint8_t>(complete ? (used + static_cast<uint32_t>(bits)) | kTableLeaf : used | kTableSubtable), word);
    tree_.codeBits.resize(offset + size);
    tree_.codeValues.resize(offset + size);
    Fill(offset, node, bits, used);
  }

  VideoTree& tree_;
  std::vector<uint32_t> depth_;        // of the deepest leaf under each node
  std::vector<uint32_t> nearestLeaf_;  // depth of the nearest leaf under each node
  bool mayFinishComplete_ = false;
  size_t budget_ = 0;
};

}  // namespace

// A tree has at most 65536 leaves, so that table offsets (the first table and at most eight
// entries a leaf) fit in their 26 bits.
void BuildDecodingTable(VideoTree& tree, int k, bool completeSubtrees) { TableBuilder(tree).Build(k, completeSubtrees); }

}  // namespace playback
