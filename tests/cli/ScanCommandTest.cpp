#include "cli/ScanCommand.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "cli/Cli.h"
#include "cli/CommandRegistry.h"
#include "cube/CubiCube.h"
#include "support/CubeSetup.h"
#include "support/ScanFrames.h"

namespace qd::cli {
namespace {

using test::kFrameHeight;
using test::kFrameWidth;

constexpr std::array<int, 6> kScheme = {kScanWhite,  kScanRed,    kScanGreen,
                                        kScanYellow, kScanOrange, kScanBlue};
constexpr char kFaces[] = "URFDLB";

class ScanCommandTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { test::ensureCubeTables(); }

  // Frames of the cube, named "U.png" ... (upright) or "scan-N.png" (in the page's order).
  void renderCube(const FaceletCube& cube, const std::array<int, 6>& scheme) {
    std::mt19937 rng(8);
    for (int face = 0; face < 6; ++face) {
      const std::array<int, 9> upright = test::faceColors(cube, face, scheme);
      // Photos taken one after the other in the same light: a cast, noise, small changes.
      const test::Lighting light{8, {1.0, 1.0, 1.03}, 0.97 + 0.01 * face};
      images[std::string(1, kFaces[face]) + ".png"] = test::renderFace(upright, light, rng);
      images["scan-" + std::to_string(face) + ".png"] =
          test::renderFace(test::asScanned(upright, face), light, rng);
    }
  }

  int run(std::vector<std::string> args) {
    CommandRegistry registry;
    registry.add(scanCommand([this](const std::string& path) {
      const auto it = images.find(path);
      if (it == images.end()) throw std::runtime_error("File not found");
      return it->second;
    }));
    args.insert(args.begin(), "scan");
    out.str("");
    err.str("");
    return runCli(args, registry, out, err);
  }

  static std::string faceletString(const FaceletCube& cube) {
    std::string s;
    for (uint8_t f : cube.facelets) s += kFaces[f];
    return s;
  }

  std::map<std::string, RgbImage> images;
  std::ostringstream out, err;
};

TEST_F(ScanCommandTest, PrintsTheFaceletStringInEitherModeAndOrder) {
  std::mt19937 rng(21);
  FaceletCube cube;
  cube.fromCubieCube(test::randomCube(rng));
  renderCube(cube, kScheme);
  const std::vector<std::string> upright = {"U.png", "R.png", "F.png", "D.png", "L.png", "B.png"};
  // The page's order B L F R U D, as it sees them.
  std::vector<std::string> scanned;
  for (int face : {5, 4, 2, 1, 0, 3}) scanned.push_back("scan-" + std::to_string(face) + ".png");
  for (const auto& [files, flags] :
       {std::pair{upright, std::vector<std::string>{}},
        {upright, std::vector<std::string>{"--interactive"}},
        {scanned, std::vector<std::string>{"--as-scanned"}},
        {scanned, std::vector<std::string>{"--as-scanned", "--interactive"}}}) {
    std::vector<std::string> args = files;
    args.insert(args.end(), flags.begin(), flags.end());
    SCOPED_TRACE(testing::PrintToString(flags));
    EXPECT_EQ(run(args), ExitOk) << err.str();
    EXPECT_EQ(out.str(), faceletString(cube) + "\n");
  }
  // Upright frames taken for scanned ones: U and D come out turned, and the cube is another.
  std::vector<std::string> wrong = {"B.png", "L.png", "F.png", "R.png", "U.png", "D.png"};
  wrong.push_back("--as-scanned");
  if (run(wrong) == ExitOk) {
    EXPECT_NE(out.str(), faceletString(cube) + "\n");
  }
}

TEST_F(ScanCommandTest, ACubeThatCannotBeRecognisedSaysWhy) {
  FaceletCube cube;
  renderCube(cube, {kScanBlue, kScanBlue, kScanBlue, kScanBlue, kScanBlue, kScanBlue});
  const std::vector<std::string> files = {"U.png", "R.png", "F.png", "D.png", "L.png", "B.png"};
  EXPECT_EQ(run(files), ExitFailure);
  EXPECT_EQ(err.str(), "quadrelle scan: Not enough red and orange facelets\n");
  EXPECT_EQ(out.str(), "");
  std::vector<std::string> interactive = files;
  interactive.push_back("--interactive");
  EXPECT_EQ(run(interactive), ExitFailure);
  EXPECT_EQ(err.str(), "quadrelle scan: Could not resolve the colors due to wrong input.\n");
}

TEST_F(ScanCommandTest, MissingOrTinyImagesAreBadInput) {
  FaceletCube cube;
  renderCube(cube, kScheme);
  images["tiny.png"] = RgbImage(20, 20);
  for (const auto& [name, message] :
       {std::pair{"nothere.png", "cannot read the image nothere.png: File not found"},
        {"tiny.png", "the image tiny.png is too small to scan (20 x 20)"}}) {
    EXPECT_EQ(run({"U.png", "R.png", name, "D.png", "L.png", "B.png"}), ExitUsage);
    EXPECT_NE(err.str().find(message), std::string::npos) << err.str();
  }
  EXPECT_EQ(run({"U.png", "R.png"}), ExitUsage);
}

TEST(ScanCommandBuild, WithoutAnImageReaderTheRunFailsAndSaysWhy) {
  CommandRegistry registry;
  registry.add(scanCommand({}));
  std::ostringstream out, err;
  EXPECT_EQ(runCli({"scan", "a", "b", "c", "d", "e", "f"}, registry, out, err), ExitFailure);
  EXPECT_NE(err.str().find("cannot read image files"), std::string::npos);
}

}  // namespace
}  // namespace qd::cli
