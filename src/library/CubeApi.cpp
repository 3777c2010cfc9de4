// The cube values of the library: reading, turning, inverting and random cubes, over the same
// readers and model as the command line.
#include <quadrelle/quadrelle.h>

#include "cube/CubeCheck.h"
#include "cube/CubiCube.h"
#include "cube/FaceCube.h"
#include "cube/ManeuverText.h"
#include "cube/Notation.h"
#include "cube/NotationReader.h"
#include "cube/RandomCube.h"
#include "cube/RandomSource.h"
#include "library/CubeAccess.h"

namespace quadrelle {

namespace {

// Which kind of fault the reader found. The reader words its faults for people; the kinds are
// told apart by where the fault came from.
ErrorCode faultKind(std::string_view text, const std::string& fault) {
  const std::string_view t = qd::trimmed(text);
  if (t.empty()) return ErrorCode::kEmptyCube;
  if (fault == qd::maneuverFault(t)) return ErrorCode::kBadManeuver;
  const auto startsWith = [&](std::string_view head) { return fault.rfind(head, 0) == 0; };
  if (startsWith("wrong letter counts")) return ErrorCode::kBadFaceletCounts;
  if (startsWith("twist error")) return ErrorCode::kTwistError;
  if (startsWith("flip error")) return ErrorCode::kFlipError;
  if (startsWith("parity error")) return ErrorCode::kParityError;
  return ErrorCode::kBadStickers;
}

}  // namespace

const char* version() { return QUADRELLE_VERSION; }

const char* errorName(ErrorCode code) {
  switch (code) {
    case ErrorCode::kEmptyCube:
      return "empty cube";
    case ErrorCode::kBadManeuver:
      return "bad maneuver";
    case ErrorCode::kBadFaceletCounts:
      return "bad facelet counts";
    case ErrorCode::kBadStickers:
      return "bad stickers";
    case ErrorCode::kTwistError:
      return "twist error";
    case ErrorCode::kFlipError:
      return "flip error";
    case ErrorCode::kParityError:
      return "parity error";
    case ErrorCode::kBadIncompleteCube:
      return "bad incomplete cube";
    case ErrorCode::kBadArgument:
      return "bad argument";
    case ErrorCode::kTableError:
      return "table error";
    case ErrorCode::kStopped:
      return "stopped";
    case ErrorCode::kNoSolution:
      return "no solution";
    case ErrorCode::kSearchFailed:
      return "search failed";
  }
  return "unknown error";
}

Cube::Cube() {
  for (int i = 0; i < 54; ++i) stickers_[i] = static_cast<uint8_t>(i / 9);
}

Expected<Cube> Cube::parse(std::string_view text) {
  const qd::CubeInput input = qd::readCubeInput(text);
  if (!input.cube) return Error{faultKind(text, input.fault), input.fault};
  return CubeAccess::make(*input.cube);
}

Cube Cube::random() {
  qd::RandomSource source;
  qd::FaceletCube cube;
  qd::makeRandomCube(cube, source);
  return CubeAccess::make(cube);
}

Cube Cube::random(uint64_t seed) {
  qd::RandomSource source(seed);
  qd::FaceletCube cube;
  qd::makeRandomCube(cube, source);
  return CubeAccess::make(cube);
}

Expected<Cube> Cube::apply(std::string_view maneuver) const {
  const qd::ReadManeuver read = qd::readManeuver(maneuver);
  if (!read.fault.empty()) return Error{ErrorCode::kBadManeuver, read.fault};
  qd::FaceletCube cube = CubeAccess::model(*this);
  read.applyTo(cube);
  return CubeAccess::make(cube);
}

Cube Cube::inverse() const {
  qd::FaceletCube cube = CubeAccess::model(*this);
  qd::CubiCube pieces(cube);
  pieces.invert();
  cube.fromCubieCube(pieces);
  return CubeAccess::make(cube);
}

std::string Cube::facelets() const {
  std::string text(54, ' ');
  for (int i = 0; i < 54; ++i) text[i] = qd::faceLetter(stickers_[i]);
  return text;
}

bool Cube::isSolved() const { return *this == Cube(); }

Expected<std::string> invertManeuver(std::string_view maneuver) {
  const qd::ReadManeuver read = qd::readManeuver(maneuver);
  if (!read.fault.empty()) return Error{ErrorCode::kBadManeuver, read.fault};
  bool tooLong = false;
  std::string inverse = read.inverse(&tooLong);
  if (tooLong)
    return Error{ErrorCode::kBadManeuver,
                 "the maneuver has more than " + std::to_string(qd::kMaxWrittenMoves) +
                     " moves once its groups are repeated, too many to write out"};
  return inverse;
}

}  // namespace quadrelle
