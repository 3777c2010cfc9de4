// The solution lines: length comments, order comments, rotation prefixes; and the text form of
// incomplete cubes.
#include "incomplete/IncompLines.h"

#include <gtest/gtest.h>

#include "cube/ManeuverText.h"
#include "incomplete/IncompInput.h"
#include "incomplete/IncompSupport.h"

namespace qd::test {
namespace {

IncompSolution movesOf(const std::string& text) {
  IncompSolution m;
  for (size_t i = 0; i < text.size(); ++i)
    if (const int f = faceOfLetter(text[i]); f >= 0)
      m.push_back(static_cast<uint8_t>(3 * f + powerAfterLetter(text, i) - 1));
  return m;
}

TEST(IncompLinesTest, LengthAndOrderComments) {
  struct Case {
    const char* moves;
    bool first;
    const char* line;
  };
  const Case cases[] = {
      {"R U R' U'", true, "R U R' U'  (4f*)"},  // order 6: no comment
      {"R2", true, "R2  (1f*)  //order 2"},    {"R2 L2", false, "R2 L2  (2f)  //order 2"},
      {"R L'", false, "R L'  (2f)"},  // order 4
      {"U R U' R'", false, "U R U' R'  (4f)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(solutionLines(movesOf(c.moves), c.first, IncompOptions{}),
              std::vector<std::string>{c.line});
  EXPECT_EQ(maneuverOrder("R U R' U' R U R' U' R U R' U' R U R' U' R U R' U'"), 0);
  EXPECT_EQ(maneuverOrder("R2 U2 R2 U2 R2 U2 R2 U2"), 3);  // (R2 U2)^4 has order 3
}

TEST(IncompLinesTest, WithoutRotationExcludedFacesGiveNoPrefix) {
  IncompOptions o;
  o.anyFaceExcluded = true;
  o.outputExcluded[F] = o.searchExcluded[F] = true;
  EXPECT_EQ(solutionLines(movesOf("R U"), true, o), std::vector<std::string>{"R U  (2f*)"});
}

TEST(IncompLinesTest, RotationsThatAvoidTheExcludedFaces) {
  IncompOptions o;
  o.anyFaceExcluded = o.initialRotation = true;
  o.outputExcluded[F] = true;
  // A maneuver without F comes first as it is, then every rotation that avoids F.
  const std::vector<std::string> r = solutionLines(movesOf("R U"), false, o);
  ASSERT_GE(r.size(), 2u);
  EXPECT_EQ(r[0], "R U  (2f)");
  for (const std::string& line : r) {
    EXPECT_EQ(line.substr(0, line.find("//")).find('F'), std::string::npos) << line;
    EXPECT_NE(line.find("  (2f)"), std::string::npos) << line;
  }
  // Turned about U by a half turn, R becomes L; by a quarter turn it would become F.
  EXPECT_NE(std::find(r.begin(), r.end(), "L U  (2f)  //prefix C_U2"), r.end());
  EXPECT_EQ(std::find_if(r.begin(), r.end(),
                         [](const std::string& l) { return l.ends_with("//prefix C_U"); }),
            r.end());
  // A rotated line is the maneuver conjugated by the rotation: about U, R becomes F, F becomes
  // L, so "F" is printed as "L" with the prefix C_U.
  const std::vector<std::string> f = solutionLines(movesOf("F"), true, o);
  ASSERT_FALSE(f.empty());
  EXPECT_EQ(f[0], "L  (1f*)  //prefix C_U");
  // Every face excluded but U and R, and a maneuver no rotation keeps inside U and R: nothing.
  o.outputExcluded[D] = o.outputExcluded[L] = o.outputExcluded[B] = true;
  EXPECT_TRUE(solutionLines(movesOf("R U F D L B"), true, o).empty());
  // All 24 rotation comments are different.
  IncompOptions any;
  any.anyFaceExcluded = any.initialRotation = true;
  any.outputExcluded[B] = false;
  std::set<std::string> comments;
  for (const std::string& line : solutionLines(movesOf("U"), true, any))
    comments.insert(line.substr(line.find(')') + 1));
  EXPECT_EQ(comments.size(), 24u);
}

TEST(IncompLinesTest, SolutionLinesAreTold) {
  EXPECT_TRUE(isSolutionLine("R U  (2f*)"));
  EXPECT_TRUE(isSolutionLine("R U  (2f)  //prefix C_U"));
  for (const char* other : {"", "computation started...", "Searching depth 7",
                            "Using 8-corner accelerator table.", "computation stopped."})
    EXPECT_FALSE(isSolutionLine(other)) << other;
}

TEST(IncompInputTest, TheNotationReachesTheEditorsStickerValues) {
  std::string text = centresOnly();
  text[0] = '*';  // U1: an orientation marker
  text[7] = 'u';  // U8 and F2: the UF edge without orientation
  text[19] = 'f';
  const IncompleteInput in = readIncompleteCube(text);
  ASSERT_TRUE(in.cube) << in.fault;
  EXPECT_EQ(in.cube->facelets[0], kMarkerFacelet);
  EXPECT_EQ(in.cube->facelets[7], U + kHatched);
  EXPECT_EQ(in.cube->facelets[19], F + kHatched);
  EXPECT_EQ(in.cube->facelets[1], kFreeFacelet);
  EXPECT_EQ(lettersOf(*in.cube), text);
}

TEST(IncompInputTest, TextsThatCannotBeACubeAreRefusedWithTheReason) {
  const std::string solved = lettersOf(FaceletCube());
  auto with = [](std::string s, std::initializer_list<std::pair<int, char>> changes) {
    for (const auto& [i, c] : changes) s[i] = c;
    return s;
  };
  struct Case {
    std::string text;
    const char* reason;
  };
  const Case cases[] = {
      {"UUU", "54 sticker letters, not 3"},
      {solved + "U", "not 55"},
      {with(centresOnly(), {{0, 'x'}}), "sticker U1 is 'x'"},
      {with(centresOnly(), {{4, 'R'}}), "centre U5 must be 'U'"},
      {with(solved, {{9, 'U'}, {10, 'U'}}), "colour U is on 11 stickers"},
      {with(centresOnly(), {{0, 'U'}}), "partly coloured"},
      {with(centresOnly(), {{8, '*'}, {9, '*'}}), "more than one '*'"},
      {with(solved, {{7, 'u'}}), "upper- and lower-case"},
      {with(solved, {{7, 'F'}, {19, 'U'}}), "flip error"},
      {with(solved, {{8, 'F'}, {9, 'U'}, {20, 'R'}}), "twist error"},
      {with(centresOnly(), {{7, 'U'}, {19, 'U'}}), "does not fit"},
  };
  for (const Case& c : cases) {
    const IncompleteInput in = readIncompleteCube(c.text);
    EXPECT_FALSE(in.cube) << c.text;
    EXPECT_NE(in.fault.find(c.reason), std::string::npos) << c.text << ": " << in.fault;
  }
}

}  // namespace
}  // namespace qd::test
