// What the "Symmetry Editor" page knows about symmetry groups: the 33 symmetry types of its
// type box (and the two extra reflection subgroups used only as anti-symmetry subgroups) with
// their order, the number of cubes of each type, the buttons that generate them and their
// subgroups of index 2; the 29 element buttons; and the group arithmetic on 48-bit sets
// (closure under products, normalizer). Plain data and functions, no state.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qd {

// Symmetry set: bit s = symmetry s (numbering of the cube's 48 symmetries).
using SymSet = uint64_t;
inline constexpr SymSet symBit(int s) { return SymSet{1} << s; }
inline constexpr bool hasSym(SymSet set, int s) { return (set >> s & 1) != 0; }

constexpr int kSymmetryTypes = 33;    // entries 0..32 of the type box
constexpr int kSymmetryEntries = 35;  // with the two extra subgroups 33 = {0, 1}, 34 = {0, 3}
constexpr int kSymmetryButtons = 29;
constexpr int kMaxIndex2Subgroups = 9;

struct SymmetryButton {
  std::string_view name;  // the control's name, e.g. "SBr2e1"
  int tag;                // the symmetry it stands for
  std::string_view hint;
};

struct SymmetryType {
  std::string_view itemText;         // as the type box shows it ("Th " keeps its blank)
  std::string_view order;            // "Symmetries:" text
  std::string_view size;             // "Size:" text
  std::array<int, 3> generatorTags;  // buttons pressed when the type is chosen; -1 unused
  std::array<int, kMaxIndex2Subgroups> index2;  // lower-box entries as table entries; -1 unused
};

extern const std::array<SymmetryButton, kSymmetryButtons> symmetryButtons;
// Entries 0..32 are the types; 33 and 34 have texts only ("Cs (a)", "Cs (b)").
extern const std::array<SymmetryType, kSymmetryEntries> symmetryTypes;

// The element set of table entry 0..34 (the named subgroups of the cube's symmetries).
SymSet typeElements(int entry);
// The button standing for symmetry tag, or -1 when no button does.
int buttonOfTag(int tag);
// The lower-box entries of type 0..32 (table entries), in table order.
std::vector<int> index2Subgroups(int type);
// The type (0..32) whose item text is `text`, blanks at either end ignored; none when unknown.
std::optional<int> typeByItemText(std::string_view text);
// Every item text, one per line with order and size, for listings.
std::string typeListing();

// Closes H and A under products: i, j in H gives ij in H; i, j in A gives ij in H; one in A
// and one in H gives the product in A. Repeats full passes until nothing changes.
void closeSymmetries(SymSet& h, SymSet& a);
// Every s with s^-1 h s in H for all h in H.
SymSet normalizerOf(SymSet h);
// Number of elements of a set.
int symCount(SymSet set);

}  // namespace qd
