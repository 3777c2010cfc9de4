#include "cube/CubeDefs.h"

namespace qd {

const std::array<std::string_view, 6> faceName = {"U", "R", "F", "D", "L", "B"};
const std::array<std::string_view, 8> cornerName = {"URF", "UFL", "ULB", "UBR",
                                                    "DFR", "DLF", "DBL", "DRB"};
const std::array<std::string_view, 12> edgeName = {"UR", "UF", "UL", "UB", "DR", "DF",
                                                   "DL", "DB", "FR", "FL", "BL", "BR"};

CornerCubes identityCorners() {
  CornerCubes a;
  for (uint8_t i = 0; i < 8; ++i) a[i] = {i, 0};
  return a;
}
EdgeCubes identityEdges() {
  EdgeCubes a;
  for (uint8_t i = 0; i < 12; ++i) a[i] = {i, 0};
  return a;
}
CenterCubes identityCenters() {
  CenterCubes a;
  for (uint8_t i = 0; i < 6; ++i) a[i] = {i, 0};
  return a;
}

// Orientation arithmetic shared by corners (n = 3) and centres (n = 4): values n..2n-1 stand
// for a mirrored cube. Mirrored times mirrored is normal again.
static inline uint8_t combineOri(int x, int y, int n) {
  int o;
  if (x < n && y < n) {
    o = x + y;
    if (o >= n) o -= n;
  } else if (x < n) {
    o = x + y;
    if (o >= 2 * n) o -= n;
  } else if (y < n) {
    o = x - y;
    if (o < n) o += n;
  } else {
    o = x - y;
    if (o < 0) o += n;
  }
  return static_cast<uint8_t>(o);
}

void cornerMultiply(const CornerCubes& a0, const CornerCubes& b0, CornerCubes& out) {
  const CornerCubes a = a0, b = b0;
  for (int i = 0; i < 8; ++i) {
    const CornerCubie& from = a[b[i].c];
    out[i].c = from.c;
    const int x = from.o, y = b[i].o;
    out[i].o = (x == kUndefinedOri || y == kUndefinedOri) ? kUndefinedOri : combineOri(x, y, 3);
  }
}

void centerMultiply(const CenterCubes& a0, const CenterCubes& b0, CenterCubes& out) {
  const CenterCubes a = a0, b = b0;
  for (int i = 0; i < 6; ++i) {
    const CenterCubie& from = a[b[i].c];
    out[i].c = from.c;
    out[i].o = combineOri(from.o, b[i].o, 4);
  }
}

void edgeMultiply(const EdgeCubes& a0, const EdgeCubes& b0, EdgeCubes& out) {
  const EdgeCubes a = a0, b = b0;
  for (int i = 0; i < 12; ++i) {
    const EdgeCubie& from = a[b[i].e];
    out[i].e = from.e;
    int o = from.o + b[i].o;
    if (o == 2)
      o = 0;
    else if (o >= 6)
      o = kUndefinedOri;
    out[i].o = static_cast<uint8_t>(o);
  }
}

void cornerInverse(const CornerCubes& a0, CornerCubes& out) {
  const CornerCubes a = a0;
  for (uint8_t i = 0; i < 8; ++i) out[a[i].c].c = i;
  for (int j = 0; j < 8; ++j) {
    const uint8_t t = a[out[j].c].o;
    out[j].o = t < 3 ? static_cast<uint8_t>((3 - t) % 3) : t;
  }
}

void centerInverse(const CenterCubes& a0, CenterCubes& out) {
  const CenterCubes a = a0;
  for (uint8_t i = 0; i < 6; ++i) out[a[i].c].c = i;
  for (int j = 0; j < 6; ++j) {
    const uint8_t t = a[out[j].c].o;
    out[j].o = t < 4 ? static_cast<uint8_t>((4 - t) % 4) : t;
  }
}

void edgeInverse(const EdgeCubes& a0, EdgeCubes& out) {
  const EdgeCubes a = a0;
  for (uint8_t i = 0; i < 12; ++i) out[a[i].e].e = i;
  for (int j = 0; j < 12; ++j) out[j].o = a[out[j].e].o;
}

static constexpr CenterCubes centerTurn(uint8_t face) {
  CenterCubes a{};
  for (uint8_t i = 0; i < 6; ++i) a[i] = {i, static_cast<uint8_t>(i == face ? 1 : 0)};
  return a;
}

const std::array<CornerCubes, 6> basicMoveCorner = {{
    {{{UBR, 0}, {URF, 0}, {UFL, 0}, {ULB, 0}, {DFR, 0}, {DLF, 0}, {DBL, 0}, {DRB, 0}}},
    {{{DFR, 2}, {UFL, 0}, {ULB, 0}, {URF, 1}, {DRB, 1}, {DLF, 0}, {DBL, 0}, {UBR, 2}}},
    {{{UFL, 1}, {DLF, 2}, {ULB, 0}, {UBR, 0}, {URF, 2}, {DFR, 1}, {DBL, 0}, {DRB, 0}}},
    {{{URF, 0}, {UFL, 0}, {ULB, 0}, {UBR, 0}, {DLF, 0}, {DBL, 0}, {DRB, 0}, {DFR, 0}}},
    {{{URF, 0}, {ULB, 1}, {DBL, 2}, {UBR, 0}, {DFR, 0}, {UFL, 2}, {DLF, 1}, {DRB, 0}}},
    {{{URF, 0}, {UFL, 0}, {UBR, 1}, {DRB, 2}, {DFR, 0}, {DLF, 0}, {ULB, 2}, {DBL, 1}}},
}};

const std::array<EdgeCubes, 6> basicMoveEdge = {{
    {{{UB, 0}, {UR, 0}, {UF, 0}, {UL, 0}, {DR, 0}, {DF, 0}, {DL, 0}, {DB, 0}, {FR, 0}, {FL, 0},
      {BL, 0}, {BR, 0}}},
    {{{FR, 0}, {UF, 0}, {UL, 0}, {UB, 0}, {BR, 0}, {DF, 0}, {DL, 0}, {DB, 0}, {DR, 0}, {FL, 0},
      {BL, 0}, {UR, 0}}},
    {{{UR, 0}, {FL, 1}, {UL, 0}, {UB, 0}, {DR, 0}, {FR, 1}, {DL, 0}, {DB, 0}, {UF, 1}, {DF, 1},
      {BL, 0}, {BR, 0}}},
    {{{UR, 0}, {UF, 0}, {UL, 0}, {UB, 0}, {DF, 0}, {DL, 0}, {DB, 0}, {DR, 0}, {FR, 0}, {FL, 0},
      {BL, 0}, {BR, 0}}},
    {{{UR, 0}, {UF, 0}, {BL, 0}, {UB, 0}, {DR, 0}, {DF, 0}, {FL, 0}, {DB, 0}, {FR, 0}, {UL, 0},
      {DL, 0}, {BR, 0}}},
    {{{UR, 0}, {UF, 0}, {UL, 0}, {BR, 1}, {DR, 0}, {DF, 0}, {DL, 0}, {BL, 1}, {FR, 0}, {FL, 0},
      {UB, 1}, {DB, 1}}},
}};

const std::array<CenterCubes, 6> basicMoveCenter = {centerTurn(0), centerTurn(1), centerTurn(2),
                                                    centerTurn(3), centerTurn(4), centerTurn(5)};

const std::array<CornerCubes, 4> symGenCorner = {{
    {{{URF, 1}, {DFR, 2}, {DLF, 1}, {UFL, 2}, {UBR, 2}, {DRB, 1}, {DBL, 2}, {ULB, 1}}},
    {{{DLF, 0}, {DFR, 0}, {DRB, 0}, {DBL, 0}, {UFL, 0}, {URF, 0}, {UBR, 0}, {ULB, 0}}},
    {{{UBR, 0}, {URF, 0}, {UFL, 0}, {ULB, 0}, {DRB, 0}, {DFR, 0}, {DLF, 0}, {DBL, 0}}},
    {{{UFL, 3}, {URF, 3}, {UBR, 3}, {ULB, 3}, {DLF, 3}, {DFR, 3}, {DRB, 3}, {DBL, 3}}},
}};

const std::array<EdgeCubes, 4> symGenEdge = {{
    {{{UF, 1}, {FR, 0}, {DF, 1}, {FL, 0}, {UB, 1}, {BR, 0}, {DB, 1}, {BL, 0}, {UR, 1}, {DR, 1},
      {DL, 1}, {UL, 1}}},
    {{{DL, 0}, {DF, 0}, {DR, 0}, {DB, 0}, {UL, 0}, {UF, 0}, {UR, 0}, {UB, 0}, {FL, 0}, {FR, 0},
      {BR, 0}, {BL, 0}}},
    {{{UB, 0}, {UR, 0}, {UF, 0}, {UL, 0}, {DB, 0}, {DR, 0}, {DF, 0}, {DL, 0}, {BR, 1}, {FR, 1},
      {FL, 1}, {BL, 1}}},
    {{{UL, 0}, {UF, 0}, {UR, 0}, {UB, 0}, {DL, 0}, {DF, 0}, {DR, 0}, {DB, 0}, {FL, 0}, {FR, 0},
      {BR, 0}, {BL, 0}}},
}};

const std::array<CenterCubes, 4> symGenCenter = {{
    {{{F, 1}, {U, 2}, {R, 1}, {B, 1}, {D, 0}, {L, 3}}},
    {{{D, 2}, {L, 2}, {F, 2}, {U, 2}, {R, 2}, {B, 2}}},
    {{{U, 1}, {B, 0}, {R, 0}, {D, 3}, {F, 0}, {L, 0}}},
    {{{U, 4}, {L, 4}, {F, 4}, {D, 4}, {R, 4}, {B, 4}}},
}};

const std::array<std::array<uint8_t, 2>, 12> edgeCorners = {{{URF, UBR},
                                                             {UFL, URF},
                                                             {ULB, UFL},
                                                             {UBR, ULB},
                                                             {DRB, DFR},
                                                             {DFR, DLF},
                                                             {DLF, DBL},
                                                             {DBL, DRB},
                                                             {URF, DFR},
                                                             {DLF, UFL},
                                                             {DBL, ULB},
                                                             {UBR, DRB}}};

std::array<CornerCubes, 18> moveCubeCorner;
std::array<EdgeCubes, 18> moveCubeEdge;

void buildMoveCubes() {
  for (int f = 0; f < 6; ++f) {
    moveCubeCorner[3 * f] = basicMoveCorner[f];
    moveCubeEdge[3 * f] = basicMoveEdge[f];
    cornerMultiply(basicMoveCorner[f], basicMoveCorner[f], moveCubeCorner[3 * f + 1]);
    edgeMultiply(basicMoveEdge[f], basicMoveEdge[f], moveCubeEdge[3 * f + 1]);
    cornerMultiply(moveCubeCorner[3 * f + 1], basicMoveCorner[f], moveCubeCorner[3 * f + 2]);
    edgeMultiply(moveCubeEdge[3 * f + 1], basicMoveEdge[f], moveCubeEdge[3 * f + 2]);
  }
}

const std::array<std::string_view, 49> messageText = {
    "Twist Error. The twist of the URF-Corner will be changed.",  // 0
    "Flip Error. The flip of the UF-Corner will be changed.",  // 1
    "Parity Error. The UF-Edge and the DF-Edge will be exchanged.",  // 2
    "The maneuver already is optimal. If you proceed you may loose optimality. Proceed?",  // 3
    "The Two-Phase-Algorithm can not find a better solution.",  // 4
    "All patterns without generators in the Output Window will be discarded. Continue anyway?",  // 5
    "Before the first run, Quadrelle needs to create files in your Quadrelle folder. This may take up to 15 minutes and about 65 MB of space on your harddisk. Proceed?",  // 6
    "There are less than 65 MB disk space left in your Quadrelle folder. The program will exit.",  // 7
    "Quadrelle is busy. Please wait.",  // 8
    "Do you want to save the cubes in the Main Window before exiting Quadrelle?",  // 9
    "All changes to the Main Window will be discarded. Proceed?",  // 10
    "Do you want to discard the Cubes in the Main Window before loading the maneuvers?",  // 11
    "The definition of the facelet colors is incomplete!",  // 12
    "There are still undefined facelets in the Facelet Editor.",  // 13
    "You only have",  // 14
    " MB of RAM installed on your machine. You need at least 90 MB. The program will exit.",  // 15
    "Not enough RAM. Quadrelle needs 850 MB. Please close all other applications.",  // 16
    "Unable to load the 673 MB Huge Optimal Solver Table.",  // 17
    "Unable to write the 673 MB Huge Optimal Solver Table.",  // 18
    "Quadrelle will now create a 673 MB file in your Quadrelle folder. This will take up to 4 hours. Proceed?",  // 19
    "Could not uniquely identify the white facelets. Try to reduce the brightness!",  // 20
    "Could not resolve the colors due to wrong input.",  // 21
    "Please place a white facelet in the Web Cam center position!",  // 22
    "Cube cannot be solved. Missing or wrong facelet colors!",  // 23
    "Do you really want to quit?",  // 24
    "Buffer is empty!",  // 25
    "Wrong command!",  // 26
    "You cannot solve an incomplete cube!",  // 27
    "The search for some selected cubes already is running. Action aborted.",  // 28
    "You may not start more than 500 searches at the same time.",  // 29
    "Do you really want to close this window? All results not saved so far will be lost.",  // 30
    "Some inconsistent facelet colors have been removed. Please verify the configuration!",  // 31
    "Error. No valid capture device index!",  // 32
    "Could not initialize capture device!",  // 33
    "Not enough RAM to solve center-twisted Cubes.",  // 34
    "Unable to load the 430 MB Solver Table for center-twisted Cubes.",  // 35
    "Quadrelle will now create a 430 MB file in your Quadrelle folder. This will take up to 4 hours. Proceed?",  // 36
    "Unable to write the 430 MB Solver Table for center-twisted cubes.",  // 37
    "Solving center-twisted Cubes needs a 430 MB table and about 500 MB of RAM. Proceed?",  // 38
    "Could not distinguish some red and and orange facelets.",  // 39
    "Could not identify all blue facelets.",  // 40
    "Could not identify all green facelets.",  // 41
    "Could not distinguish some white and and yellow facelets.",  // 42
    "Too many blue faclets.",  // 43
    "Too many green faclets.",  // 44
    "Too many red and orange facelets.",  // 45
    "Not enough blue faclets.",  // 46
    "Not enough green faclets.",  // 47
    "Not enough red and orange facelets",  // 48
};
const std::array<std::string_view, 8> webcamHint = {
    "The Web Cam has to show in your direction.",
    "Position the cube in between you and the Web Cam.",
    "So you look at the F-face, the Web Cam at the B-face.",
    "After scanning a face turn the cube as depicted to scan the next face.",
    "Before scanning:",
    "1. Adjust the brightness and white balance in the Capture Device Configuration Dialog.",
    "2. Disable all automatic settings for brightness and white balance",
    "3. Read the help file for more details!",
};

}  // namespace qd
