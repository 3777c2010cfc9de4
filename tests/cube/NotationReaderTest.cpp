// The maneuver reader against a cube of its own: every case is replayed on a small model of
// stickers in space (positions and normals turned by rotation matrices), turned back so that
// the centres are home, and compared sticker by sticker and twist by twist.
#include "cube/NotationReader.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cube/CubeDefs.h"
#include "cube/FaceCube.h"

namespace qd {
namespace {

struct Vec {
  int x, y, z;
  bool operator==(const Vec&) const = default;
};

// A quarter turn clockwise as seen from the positive end of an axis (0 x, 1 y, 2 z).
Vec quarter(Vec v, int axis) {
  switch (axis) {
    case 0:
      return {v.x, v.z, -v.y};
    case 1:
      return {-v.z, v.y, v.x};
    default:
      return {v.y, -v.x, v.z};
  }
}
int along(Vec v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Sticker i of the facelet numbering: the face is seen in the unfolded net with U above F; x
// points to R, y to U, z to F.
struct Sticker {
  Vec pos, normal;
};
Sticker stickerAt(int i) {
  const int r = (i % 9) / 3, c = i % 3;
  switch (i / 9) {
    case 0:
      return {{-1 + c, 1, -1 + r}, {0, 1, 0}};
    case 1:
      return {{1, 1 - r, 1 - c}, {1, 0, 0}};
    case 2:
      return {{-1 + c, 1 - r, 1}, {0, 0, 1}};
    case 3:
      return {{-1 + c, -1, 1 - r}, {0, -1, 0}};
    case 4:
      return {{-1, 1 - r, -1 + c}, {-1, 0, 0}};
    default:
      return {{1 - c, 1 - r, -1}, {0, 0, -1}};
  }
}

class SpaceCube {
 public:
  SpaceCube() {
    for (int i = 0; i < 54; ++i) {
      stickers_[i] = stickerAt(i);
      colour_[i] = i / 9;
    }
    for (int f = 0; f < 6; ++f) {
      const Sticker top = stickerAt(9 * f + 1), centre = stickerAt(9 * f + 4);
      marker_[f] = {top.pos.x - centre.pos.x, top.pos.y - centre.pos.y, top.pos.z - centre.pos.z};
    }
  }
  // Turns the layers whose coordinate along axis is in `layers` q quarter turns.
  void turn(int axis, std::vector<int> layers, int q) {
    q = ((q % 4) + 4) % 4;
    for (int n = 0; n < q; ++n) {
      for (int i = 0; i < 54; ++i) {
        if (!in(layers, along(stickers_[i].pos, axis))) continue;
        stickers_[i].pos = quarter(stickers_[i].pos, axis);
        stickers_[i].normal = quarter(stickers_[i].normal, axis);
      }
      for (int f = 0; f < 6; ++f)
        if (in(layers, along(stickers_[9 * f + 4].pos, axis)))
          marker_[f] = quarter(marker_[f], axis);
    }
  }
  // One move of the common notation.
  void move(const std::string& token) {
    std::string name = token;
    int q = 1;
    if (name.size() > 1 && name.back() == '\'') {
      q = 3;
      name.pop_back();
    } else if (name.size() > 1 && name.back() == '2') {
      q = 2;
      name.pop_back();
    }
    // axis, layers, direction: the face's own sense of turning.
    static const std::map<std::string, std::tuple<int, std::vector<int>, int>> moves = {
        {"R", {0, {1}, 1}},
        {"L", {0, {-1}, -1}},
        {"M", {0, {0}, -1}},
        {"U", {1, {1}, 1}},
        {"D", {1, {-1}, -1}},
        {"E", {1, {0}, -1}},
        {"F", {2, {1}, 1}},
        {"B", {2, {-1}, -1}},
        {"S", {2, {0}, 1}},
        {"r", {0, {0, 1}, 1}},
        {"l", {0, {-1, 0}, -1}},
        {"u", {1, {0, 1}, 1}},
        {"d", {1, {-1, 0}, -1}},
        {"f", {2, {0, 1}, 1}},
        {"b", {2, {-1, 0}, -1}},
        {"x", {0, {-1, 0, 1}, 1}},
        {"y", {1, {-1, 0, 1}, 1}},
        {"z", {2, {-1, 0, 1}, 1}},
        // The editor's slice and anti-slice turns.
        {"Rs", {0, {-1, 1}, 1}},
    };
    if (name.size() == 2 && name[1] == 'w') name = std::string(1, static_cast<char>(name[0] + 32));
    const auto it = moves.find(name);
    ASSERT_NE(it, moves.end()) << token;
    const auto& [axis, layers, sense] = it->second;
    turn(axis, layers, sense * q);
  }
  void moves(const std::string& text) {
    std::istringstream words(text);
    std::string w;
    while (words >> w) move(w);
  }
  // Turned as a whole until each centre is home, then read in the facelet numbering.
  FaceletCube homed() const {
    SpaceCube c = *this;
    // x^a y^b z^c for a, b, c = 0..3 reach every orientation.
    for (int n = 0; n < 64 && !c.centresHome(); ++n) {
      c = *this;
      for (int axis = 0; axis < 3; ++axis) c.turn(axis, {-1, 0, 1}, n >> (2 * axis) & 3);
    }
    EXPECT_TRUE(c.centresHome());
    FaceletCube out;
    for (int i = 0; i < 54; ++i) {
      for (int j = 0; j < 54; ++j) {
        const Sticker want = stickerAt(i);
        if (c.stickers_[j].pos == want.pos && c.stickers_[j].normal == want.normal)
          out.facelets[i] = static_cast<uint8_t>(c.colour_[j]);
      }
    }
    for (int f = 0; f < 6; ++f) {
      for (int k = 0; k < 4; ++k) {
        const int edge = 9 * f + std::array{1, 5, 7, 3}[k];
        const Sticker e = stickerAt(edge), centre = stickerAt(9 * f + 4);
        const Vec towards{e.pos.x - centre.pos.x, e.pos.y - centre.pos.y, e.pos.z - centre.pos.z};
        if (c.marker_[f] == towards) out.centerTwists[f] = static_cast<uint8_t>(k);
      }
    }
    return out;
  }

 private:
  static bool in(const std::vector<int>& v, int x) {
    for (int e : v)
      if (e == x) return true;
    return false;
  }
  bool centresHome() const {
    for (int f = 0; f < 6; ++f)
      if (!(stickers_[9 * f + 4].pos == stickerAt(9 * f + 4).pos)) return false;
    return true;
  }
  std::array<Sticker, 54> stickers_;
  std::array<int, 54> colour_;
  std::array<Vec, 6> marker_;
};

FaceletCube modelOf(const std::string& moves) {
  SpaceCube c;
  c.moves(moves);
  return c.homed();
}

TEST(NotationReader, TheModelTurnsFacesAsTheProgramDoes) {
  for (int f = 0; f < 6; ++f) {
    FaceletCube want;
    want.turn(f);
    const FaceletCube got = modelOf(std::string(1, faceLetter(f)));
    EXPECT_EQ(got.facelets, want.facelets) << faceLetter(f);
    EXPECT_EQ(got.centerTwists, want.centerTwists) << faceLetter(f);
  }
}

TEST(NotationReader, EveryFormGivesTheCubeOfItsMoves) {
  const struct {
    const char* text;
    const char* moves;  // the same, in the model's plain words
  } cases[] = {
      {"R U R' U'", "R U R' U'"},
      {"RUR'U'", "R U R' U'"},
      {"R2 R' R3 R- R-1 R\xC2\xB2 R\xB2 R1", "R2 R' R' R' R' R2 R2 R"},
      {"R2' R'2 U3' F-2", "R2 R2 U F2"},
      {"R\xE2\x80\x99 U\xC2\xB4 F` D\xE2\x80\xB2 L\xB4", "R' U' F' D' L'"},
      {"Rw r Rw' r2 Lw l' Uw u Dw d' Fw f2 Bw' b", "r r r' r2 l l' u u d d' f f2 b' b"},
      {"M E S M' E2 S'", "M E S M' E2 S'"},
      {"x y z x' y2 z'", "x y z x' y2 z'"},
      {"M2 U M2 U2 M2 U M2", "M2 U M2 U2 M2 U M2"},
      {"r U R' U' r' F R F'", "r U R' U' r' F R F'"},
      {"x R2 D2 R U R' D2 R U' R x'", "x R2 D2 R U R' D2 R U' R x'"},
      {"x R2 D2 R U R' D2 R U' R", "x R2 D2 R U R' D2 R U' R"},  // the rotation left in
      {"y R U' M", "y R U' M"},
      {"[R, U]", "R U R' U'"},
      {"[R U R': D]", "R U R' D R U' R'"},
      {"[R U R', D]", "R U R' D R U' R' D'"},
      {"(R U)3 F", "R U R U R U F"},
      {"(R U R' U')2", "R U R' U' R U R' U'"},
      {"(R U)' F", "U' R' F"},
      {"(R (U F)2)2", "R U F U F R U F U F"},
      {"[M', U2]", "M' U2 M U2"},
      {"[x: R U]", "x R U x'"},
      {"[R, U]2", "R U R' U' R U R' U'"},
      {"(R U)0 F", "F"},
      {"(R)4 U", "R R R R U"},
      // The editor's slice turns: R and L' together, and R with L.
      {"Rs", "Rs"},
      {"R's Rs2", "Rs' Rs2"},
      {"Ra", "R L"},
      {"RA'", "R' L'"},
      // A trailing comment and a name are no moves.
      {"R U F (3f)", "R U F"},
      {"R2 F' (5f*)", "R2 F'"},
      {"R U (OLL 21) // name", "R U"},
      {"(18f)", ""},
      {"", ""},
      {"R U // F B", "R U"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const ReadManeuver r = readManeuver(c.text);
    ASSERT_EQ(r.fault, "");
    const FaceletCube want = modelOf(c.moves);
    const FaceletCube got = r.cube();
    EXPECT_EQ(got.facelets, want.facelets);
    EXPECT_EQ(got.centerTwists, want.centerTwists);
    // The inverse text undoes the maneuver.
    FaceletCube back = got;
    const ReadManeuver inv = readManeuver(r.inverse());
    ASSERT_EQ(inv.fault, "") << r.inverse();
    inv.applyTo(back);
    EXPECT_EQ(back.facelets, FaceletCube().facelets) << r.inverse();
    EXPECT_EQ(back.centerTwists, FaceletCube().centerTwists) << r.inverse();
  }
}

TEST(NotationReader, NamesCommentsAndWrittenInverse) {
  const ReadManeuver r = readManeuver("  Rw U2 x' (R U)2 (OLL 21)   //  my alg ");
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(r.name, "my alg");
  EXPECT_EQ(r.comment, "(OLL 21)");
  EXPECT_TRUE(r.hasMoves);
  EXPECT_EQ(r.inverse(), "U' R' U' R' x U2 Rw'");
  EXPECT_FALSE(readManeuver("(3f)").hasMoves);
  EXPECT_TRUE(readManeuver("(R)0").hasMoves);
  EXPECT_EQ(readManeuver("[R, U]").inverse(), "U R U' R'");
  // Moves that leave the cube turned as a whole: the inverse turns it so first.
  EXPECT_EQ(readManeuver("y R").inverse(), "y R' y'");
  EXPECT_EQ(readManeuver("M' U2").inverse(), "x U2 M");
  EXPECT_EQ(readManeuver("R U x").inverse(), "U' R'");
  EXPECT_EQ(readManeuver("R U y2").inverse(), "U' R'");
  EXPECT_EQ(readManeuver("R U x y").inverse(), "U' R'");
}

TEST(NotationReader, AHugeRepeatCountCostsOnlyItsBits) {
  const ReadManeuver r = readManeuver("(R U)1000000000000000001");
  ASSERT_EQ(r.fault, "");
  // R U repeats every 105 times on the stickers, every 420 with the centre twists.
  std::string moves;
  for (uint64_t i = 0; i < 1000000000000000001ull % 420; ++i) moves += "R U ";
  EXPECT_EQ(r.cube().facelets, modelOf(moves).facelets);
  EXPECT_EQ(r.cube().centerTwists, modelOf(moves).centerTwists);
  bool tooLong = false;
  EXPECT_EQ(r.inverse(&tooLong), "");
  EXPECT_TRUE(tooLong);
  // A count beyond what 64 bits hold is refused, never cut short to another count.
  const ReadManeuver most = readManeuver("(R U)18446744073709551615");
  ASSERT_EQ(most.fault, "");
  moves.clear();
  for (uint64_t i = 0; i < 18446744073709551615ull % 420; ++i) moves += "R U ";
  EXPECT_EQ(most.cube().facelets, modelOf(moves).facelets);
  for (const char* text : {"(R U)18446744073709551616", "(R U)99999999999999999999",
                           "[R, U]'123456789012345678901234567890"}) {
    const ReadManeuver big = readManeuver(text);
    EXPECT_NE(big.fault.find("is too large"), std::string::npos) << text << ": " << big.fault;
  }
  EXPECT_EQ(readManeuver("R (U)99999999999999999999").fault,
            "the count at position 6 is too large: a group is repeated at most "
            "18446744073709551615 times");
  // Nothing repeated often is still nothing, at once.
  EXPECT_EQ(readManeuver("R ()999999999999999999 ( )3 U").inverse(&tooLong), "U' R'");
  EXPECT_FALSE(tooLong);
}

TEST(NotationReader, BadFormsAreNamedInTheFault) {
  const struct {
    const char* text;
    const char* fault;  // the start of the fault, or a part of it after "..."
  } cases[] = {
      {"R4",
       "\"R4\" at position 1 is no move: the number after a move counts quarter turns, 1, 2 or 3"},
      {"U R0", "\"R0\" at position 3 is no move"},
      {"R22", "\"R22\" at position 1 is no move"},
      {"R Q U", "unexpected character 'Q' at position 3 of the maneuver"},
      {"R X", "unexpected character 'X' at position 3"},
      {"R\xE2\x80\x99 \xC3\xA9", "unexpected character '\xC3\xA9' at position 4"},
      {"R ''", "unexpected character ''' at position 3"},
      {"(R U", "the \"(\" at position 1 is not closed"},
      {"R U (2f", "the comment \"(\" is not closed"},
      {"R U (2f) F", "unexpected text after the comment: \"F\""},
      {"R U) F", "the \")\" at position 4 closes no \"(\""},
      {"R ]", "the \"]\" at position 3 closes no \"[\""},
      {"[R, U", "the \"[\" at position 1 is not closed"},
      {"[R U]", "the \"[\" at position 1 needs \",\" (a commutator [A, B]) or \":\""},
      {"[R, U, F]", "unexpected \",\" at position 6 in the bracket opened at position 1"},
      {"[R, U)", "unexpected \")\" at position 6 in the bracket opened at position 1"},
      {"(R U]", "the \"(\" at position 1 is closed by \"]\" at position 5"},
      {"R, U", "unexpected \",\" at position 2 outside [ ]"},
      {"(R, U)", "unexpected \",\" at position 3"},
      {"R's2", "\"R's2\" at position 1 has two powers"},
      {"(R4)3", "\"R4\" at position 2 is no move"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const ReadManeuver r = readManeuver(c.text);
    EXPECT_EQ(r.fault.rfind(c.fault, 0), 0u) << r.fault;
    EXPECT_FALSE(r.hasMoves);
  }
}

TEST(NotationReader, LongAndDeepTextIsReadOrRefusedWithoutHarm) {
  // A megabyte of moves is read (and the same cube as its repeat written as a group).
  std::string line;
  while (line.size() < (1u << 20)) line += "R U' F2 ";
  const ReadManeuver r = readManeuver(line);
  ASSERT_EQ(r.fault, "");
  const size_t repeats = line.size() / 8;
  EXPECT_EQ(r.cube().facelets, readManeuver("(R U' F2)" + std::to_string(repeats)).cube().facelets);
  // A megabyte of brackets: refused with the nesting bound, not by running out of stack.
  for (const char open : {'(', '['}) {
    const ReadManeuver deep = readManeuver(std::string(1u << 20, open));
    EXPECT_EQ(deep.fault.rfind("groups and brackets nest more than 100 deep at position 101", 0),
              0u)
        << deep.fault;
  }
  // Nesting up to the bound is read.
  const std::string nested = std::string(100, '(') + "R" + std::string(100, ')');
  EXPECT_EQ(readManeuver(nested).fault, "");
  // A megabyte of junk names its first character.
  EXPECT_EQ(readManeuver(std::string(1u << 20, '?'))
                .fault.rfind("unexpected character '?' at position 1", 0),
            0u);
}

}  // namespace
}  // namespace qd
