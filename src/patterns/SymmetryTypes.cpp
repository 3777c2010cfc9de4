/*
 * Holds two constant tables, the element buttons and the symmetry groups, with lookups over them
 * and group arithmetic on 48-bit element sets. The row number of a group links the parts: it
 * indexes symmetryTypes, selects the element set in typeElements and is what index2 stores.
 * Generator tags lead through buttonOfTag to button numbers. closeSymmetries grows a few elements
 * into full groups, and normalizerOf gives a true normalizer for a set closed that way.
 */
#include "patterns/SymmetryTypes.h"

#include <bit>

#include "cube/Symmetries.h"

namespace qd {

namespace {

constexpr std::string_view kR2e = "r2e: 1/2 Rotation around an edge";
constexpr std::string_view kMe = "me: Reflection through a plane";
constexpr std::string_view kR2f = "r2f: 1/2 Rotation around a face";
constexpr std::string_view kR4 = "r4: 1/4 Rotation around a face";
constexpr std::string_view kMf = "mf: Reflection through a plane";
constexpr std::string_view kM4 = "m4: 1/4 Rotation + Reflection through the center";
constexpr std::string_view kR3 = "r3: 1/3 Rotation around a corner";
constexpr std::string_view kMc = "mc: Reflection through the center";

// Tags of the generator buttons, by button name.
constexpr int mc = 13, r31 = 16, r41 = 2, r2e1 = 14, r2e2 = 10, me1 = 7, me2 = 3, mf1 = 9, mf2 = 1,
              r2f1 = 4, r2f2 = 12, m41 = 11;
constexpr int no = -1;

// Narrows the view without copying, so the result must not outlive the caller's characters.
// All-blank text gives an empty view.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

// The position here is the button number, which is unrelated to the tag: mc has tag 13 but is
// button 28, r31 has tag 16 but is button 24.
const std::array<SymmetryButton, kSymmetryButtons> symmetryButtons = {{
    {"SBr2e1", 14, kR2e}, {"SBr2e2", 10, kR2e}, {"SBr2e3", 18, kR2e}, {"SBr2e4", 42, kR2e},
    {"SBr2e5", 26, kR2e}, {"SBr2e6", 38, kR2e}, {"SBme1", 7, kMe},    {"SBme2", 3, kMe},
    {"SBme3", 27, kMe},   {"SBme4", 35, kMe},   {"SBme5", 19, kMe},   {"SBme6", 47, kMe},
    {"SBr2f1", 4, kR2f},  {"SBr2f2", 12, kR2f}, {"SBr2f3", 8, kR2f},  {"SBr41", 2, kR4},
    {"SBr42", 22, kR4},   {"SBr43", 34, kR4},   {"SBmf1", 9, kMf},    {"SBmf2", 1, kMf},
    {"SBmf3", 5, kMf},    {"SBm41", 11, kM4},   {"SBm42", 23, kM4},   {"SBm43", 39, kM4},
    {"SBr31", 16, kR3},   {"SB26", 20, kR3},    {"SB27", 24, kR3},    {"SB28", 28, kR3},
    {"SBmc", 13, kMc},
}};

// Row order is part of the data, since index2 holds row numbers: Oh lists 1, 2 and 4, which are O,
// Td and Th with 24 elements each, half of Oh's 48. Moving a row means renumbering index2 and the
// sets typeElements reads.
const std::array<SymmetryType, kSymmetryEntries> symmetryTypes = {{
    {"Oh", "48", "4", {mc, r31, r41}, {1, 2, 4, no, no, no, no, no, no}},
    {"O", "24", "4", {r2e2, r31, r41}, {6, no, no, no, no, no, no, no, no}},
    {"Td", "24", "4", {r31, me1, no}, {6, no, no, no, no, no, no, no, no}},
    {"D3d", "12", "16", {mc, r31, r2e2}, {5, 8, 15, no, no, no, no, no, no}},
    {"Th ", "24", "24", {r31, mf1, no}, {6, no, no, no, no, no, no, no, no}},
    {"C3v", "6", "48", {r31, me2, no}, {26, no, no, no, no, no, no, no, no}},
    {"T", "12", "72", {r31, r2f1, no}, {no, no, no, no, no, no, no, no, no}},
    {"D4h", "16", "128", {mc, r41, r2e2}, {9, 10, 11, 12, 13, 14, 16, no, no}},
    {"D3", "6", "432", {r31, r2e2, no}, {26, no, no, no, no, no, no, no, no}},
    {"D4", "8", "512", {r41, r2f2, no}, {20, 21, 22, no, no, no, no, no, no}},
    {"D2d (face)", "8", "512", {m41, r2f2, no}, {17, 22, 23, no, no, no, no, no, no}},
    {"C4v", "8", "1024", {r41, me1, no}, {17, 21, 25, no, no, no, no, no, no}},
    {"C4h", "8", "1536", {mc, r41, no}, {21, 23, 24, no, no, no, no, no, no}},
    {"D2h (edge)", "8", "2048", {mc, r2e1, r2e2}, {17, 18, 19, 20, 24, no, no, no, no}},
    {"D2d (edge)", "8", "3072", {m41, r2e2, no}, {20, 23, 25, no, no, no, no, no, no}},
    {"S6", "6", "7776", {mc, r31, no}, {26, no, no, no, no, no, no, no, no}},
    {"D2h (face)", "8", "12288", {mc, r2f1, r2f2}, {22, 24, 25, no, no, no, no, no, no}},
    {"C2v (a1)", "4", "65536", {me1, r2f1, no}, {27, 29, no, no, no, no, no, no, no}},
    {"C2v (b)", "4", "98304", {mf1, r2e2, no}, {27, 28, 30, no, no, no, no, no, no}},
    {"C2h (b)", "4", "98304", {mc, r2e2, no}, {34, 28, 31, no, no, no, no, no, no}},
    {"D2 (edge)", "4", "98304", {r2e1, r2e2, no}, {28, 29, no, no, no, no, no, no, no}},
    {"C4", "4", "147,456", {r41, no, no}, {29, no, no, no, no, no, no, no, no}},
    {"D2 (face)", "4", "294,912", {r2f1, r2f2, no}, {29, no, no, no, no, no, no, no, no}},
    {"S4", "4", "442,368", {m41, no, no}, {29, no, no, no, no, no, no, no, no}},
    {"C2h (a)", "4", "589,824", {mc, r2f1, no}, {29, 30, 31, no, no, no, no, no, no}},
    {"C2v (a2)", "4", "1,179,648", {mf2, r2f1, no}, {29, 33, no, no, no, no, no, no, no}},
    {"C3", "3", "3,779,136", {r31, no, no}, {no, no, no, no, no, no, no, no, no}},
    {"Cs (b)", "2", "424,673,280", {me1, no, no}, {32, no, no, no, no, no, no, no, no}},
    {"C2 (b)", "2", "2,548,039,680", {r2e2, no, no}, {32, no, no, no, no, no, no, no, no}},
    {"C2 (a)", "2", "15,288,238,080", {r2f1, no, no}, {32, no, no, no, no, no, no, no, no}},
    {"Cs (a)", "2", "18,345,885,696", {mf1, no, no}, {32, no, no, no, no, no, no, no, no}},
    {"Ci", "2", "45,864,714,240", {mc, no, no}, {32, no, no, no, no, no, no, no, no}},
    {"C1 (Identitiy)", "1", "4.3252*10^19", {no, no, no}, {no, no, no, no, no, no, no, no, no}},
    {"Cs (a)", "2", "", {mf2, no, no}, {no, no, no, no, no, no, no, no, no}},
    {"Cs (b)", "2", "", {me2, no, no}, {no, no, no, no, no, no, no, no, no}},
}};

SymSet typeElements(int entry) { return symGroupSet.at(static_cast<size_t>(entry)); }

int buttonOfTag(int tag) {
  for (int b = 0; b < kSymmetryButtons; ++b)
    if (symmetryButtons[b].tag == tag) return b;
  return -1;
}

std::vector<int> index2Subgroups(int type) {
  std::vector<int> out;
  // A negative type becomes huge in the cast, so at() throws instead of reading before the table.
  // Rows 33 and 34 are accepted and give an empty list.
  for (int e : symmetryTypes.at(static_cast<size_t>(type)).index2)
    if (e >= 0) out.push_back(e);
  return out;
}

std::optional<int> typeByItemText(std::string_view text) {
  const std::string_view wanted = trimmed(text);
  // Stopping at the 33 types settles the repeated texts: "Cs (a)" gives 30, not row 33, and "Cs
  // (b)" gives 27, not row 34.
  for (int t = 0; t < kSymmetryTypes; ++t)
    if (trimmed(symmetryTypes[t].itemText) == wanted) return t;
  return std::nullopt;
}

std::string typeListing() {
  std::string out;
  for (int t = 0; t < kSymmetryTypes; ++t) {
    const SymmetryType& type = symmetryTypes[t];
    out += std::string(trimmed(type.itemText)) + "\torder " + std::string(type.order) + "\tsize " +
           std::string(type.size) + "\n";
  }
  return out;
}

void closeSymmetries(SymSet& h, SymSet& a) {
  // Bits are added and never removed, so the loop ends. Starting with H empty and A = {13}, the
  // first pass puts 13 times 13, the identity 0, into H; the second pass changes nothing.
  for (bool grew = true; grew;) {
    grew = false;
    const SymSet h0 = h, a0 = a;
    for (int i = 0; i < kSymmetries; ++i) {
      // Membership of i is read once per row, while h and a keep growing inside it; products
      // missed through that are picked up by the next pass.
      const bool ih = hasSym(h, i), ia = hasSym(a, i);
      if (!ih && !ia) continue;
      for (int j = 0; j < kSymmetries; ++j) {
        const int k = symMult[i][j];
        if (ih && hasSym(h, j)) h |= symBit(k);
        if (ia && hasSym(a, j)) h |= symBit(k);
        // If some element is in both sets, its inverse in H brings the identity into A, and the
        // two sets end up equal.
        if (ia && hasSym(h, j)) a |= symBit(k);
        if (ih && hasSym(a, j)) a |= symBit(k);
      }
    }
    grew = h != h0 || a != a0;
  }
}

SymSet normalizerOf(SymSet h) {
  SymSet out = 0;
  for (int s = 0; s < kSymmetries; ++s) {
    bool normal = true;
    // Stops at the first element whose conjugate leaves H. Containment is enough when H is a
    // group, as conjugation is one-to-one and H is finite. An empty H lets every s pass and gives
    // all 48 bits.
    for (int g = 0; g < kSymmetries && normal; ++g)
      if (hasSym(h, g)) normal = hasSym(h, symMult[symMult[symInv[s]][g]][s]);
    if (normal) out |= symBit(s);
  }
  return out;
}

int symCount(SymSet set) { return std::popcount(set); }

}  // namespace qd
