#include "cube/NotationReader.h"

#include <algorithm>
#include <limits>

#include "cube/CubeDefs.h"
#include "cube/FaceCube.h"
#include "cube/ManeuverText.h"
#include "cube/MessageQuote.h"

namespace qd {

namespace {

// ---------------------------------------------------------------------------------------------
// Moves as permutations of places. Every move of the notation turns some of the three layers
// across one axis (x: L, M, R; y: D, E, U; z: B, S, F) by a quarter turn count about that axis,
// counted as R, U and F turn. So one table of whole-cube rotations and one of layers per axis
// give every move, and a repeated group is a permutation raised to a power.

using FaceletPermutation = std::array<uint8_t, kFacelets>;

constexpr int kAxisX = 0, kAxisY = 1, kAxisZ = 2;
constexpr uint8_t kNegLayer = 1, kMidLayer = 2, kPosLayer = 4, kAllLayers = 7;

// Where a centre's twist marker points (0 top, 1 right, 2 bottom, 3 left), as the edge sticker
// of its face on that side: a clockwise turn of the face takes each to the next.
constexpr int kMarkerEdge[4] = {1, 5, 7, 3};

int markerPlace(int face, int k) { return kFacelets + 4 * face + k; }

PlacePermutation identityPlaces() {
  PlacePermutation p{};
  for (int i = 0; i < kManeuverPlaces; ++i) p[i] = static_cast<uint8_t>(i);
  return p;
}

// First a, then b.
PlacePermutation then(const PlacePermutation& a, const PlacePermutation& b) {
  PlacePermutation c{};
  for (int i = 0; i < kManeuverPlaces; ++i) c[i] = b[a[i]];
  return c;
}

PlacePermutation inverse(const PlacePermutation& p) {
  PlacePermutation q{};
  for (int i = 0; i < kManeuverPlaces; ++i) q[p[i]] = static_cast<uint8_t>(i);
  return q;
}

PlacePermutation power(PlacePermutation p, uint64_t n) {
  PlacePermutation r = identityPlaces();
  for (; n > 0; n >>= 1) {
    if (n & 1) r = then(r, p);
    p = then(p, p);
  }
  return r;
}

int axisOfFace(int face) {
  return face == U || face == D ? kAxisY : face == F || face == B ? kAxisZ : kAxisX;
}
bool positiveFace(int face) { return face == U || face == R || face == F; }

struct MoveTables {
  FaceletPermutation axisRotation[3];         // x, y, z
  uint8_t layerOf[3][kFacelets];              // kNegLayer, kMidLayer or kPosLayer
  std::vector<FaceletPermutation> rotations;  // all 24

  MoveTables() {
    FaceletPermutation generator[3];
    for (int g = 0; g < 3; ++g)
      for (int i = 0; i < kFacelets; ++i) generator[g][i] = faceletSym[g][i];
    FaceletPermutation id{};
    for (int i = 0; i < kFacelets; ++i) id[i] = static_cast<uint8_t>(i);
    rotations.push_back(id);
    for (size_t n = 0; n < rotations.size(); ++n) {
      for (const FaceletPermutation& g : generator) {
        FaceletPermutation c{};
        for (int i = 0; i < kFacelets; ++i) c[i] = g[rotations[n][i]];
        if (std::find(rotations.begin(), rotations.end(), c) == rotations.end())
          rotations.push_back(c);
      }
    }
    const auto centre = [](int face) { return 9 * face + 4; };
    // x takes the F centre up and keeps R; y takes F to L and keeps U; z takes U to R.
    for (const FaceletPermutation& r : rotations) {
      if (r[centre(F)] == centre(U) && r[centre(R)] == centre(R)) axisRotation[kAxisX] = r;
      if (r[centre(F)] == centre(L) && r[centre(U)] == centre(U)) axisRotation[kAxisY] = r;
      if (r[centre(U)] == centre(R) && r[centre(F)] == centre(F)) axisRotation[kAxisZ] = r;
    }
    for (auto& axis : layerOf)
      for (uint8_t& layer : axis) layer = kMidLayer;
    for (int face = 0; face < 6; ++face) {
      const int axis = axisOfFace(face);
      const uint8_t layer = positiveFace(face) ? kPosLayer : kNegLayer;
      for (int i = 0; i < kFacelets; ++i)
        if (faceletMove[face][i] != i || i == centre(face)) layerOf[axis][i] = layer;
    }
  }
};

const MoveTables& tables() {
  static const MoveTables t;
  return t;
}

// The four marker places of a face's centre go where `rot` takes the edge stickers beside them.
void turnMarkers(PlacePermutation& p, const FaceletPermutation& rot, int face) {
  for (int k = 0; k < 4; ++k) {
    const int to = rot[9 * face + kMarkerEdge[k]];
    const int toK = static_cast<int>(std::find(kMarkerEdge, kMarkerEdge + 4, to % 9) - kMarkerEdge);
    p[markerPlace(face, k)] = static_cast<uint8_t>(markerPlace(to / 9, toK));
  }
}

// Quarter turns about an axis of the stickers in the chosen layers; the markers of the centres
// in them turn along.
PlacePermutation layerTurn(int axis, int quarterTurns, uint8_t layers) {
  const MoveTables& t = tables();
  FaceletPermutation rot{};
  for (int i = 0; i < kFacelets; ++i) rot[i] = static_cast<uint8_t>(i);
  for (int n = ((quarterTurns % 4) + 4) % 4; n > 0; --n)
    for (int i = 0; i < kFacelets; ++i) rot[i] = t.axisRotation[axis][rot[i]];
  PlacePermutation p = identityPlaces();
  for (int i = 0; i < kFacelets; ++i)
    if (layers & t.layerOf[axis][i]) p[i] = rot[i];
  for (int face = 0; face < 6; ++face)
    if (layers & t.layerOf[axis][9 * face + 4]) turnMarkers(p, rot, face);
  return p;
}

// A whole-cube rotation as a place permutation.
PlacePermutation wholeRotation(const FaceletPermutation& rot) {
  PlacePermutation p{};
  for (int i = 0; i < kFacelets; ++i) p[i] = rot[i];
  for (int face = 0; face < 6; ++face) turnMarkers(p, rot, face);
  return p;
}

// The face turn of face by q quarter turns clockwise as seen on it.
PlacePermutation faceTurn(int face, int q, bool wide) {
  const uint8_t own = positiveFace(face) ? kPosLayer : kNegLayer;
  return layerTurn(axisOfFace(face), positiveFace(face) ? q : -q,
                   wide ? static_cast<uint8_t>(own | kMidLayer) : own);
}

int faceOfWideLetter(char c) {
  const size_t f = std::string_view("urfdlb").find(c);
  return f == std::string_view::npos ? -1 : static_cast<int>(f);
}

PlacePermutation movePermutation(const WrittenMove& m) {
  const int q = m.quarterTurns;
  const char c = m.name[0];
  if (const int face = faceOfLetter(c); face >= 0) {
    if (m.name.size() == 1) return faceTurn(face, q, false);
    const char mark = m.name[1];
    if (mark == 'w') return faceTurn(face, q, true);
    const int opposite = (face + 3) % 6;
    return then(faceTurn(face, q, false), faceTurn(opposite, mark == 's' ? 4 - q : q, false));
  }
  if (const int face = faceOfWideLetter(c); face >= 0) return faceTurn(face, q, true);
  switch (c) {
    case 'M':
      return layerTurn(kAxisX, -q, kMidLayer);
    case 'E':
      return layerTurn(kAxisY, -q, kMidLayer);
    case 'S':
      return layerTurn(kAxisZ, q, kMidLayer);
    case 'x':
      return layerTurn(kAxisX, q, kAllLayers);
    case 'y':
      return layerTurn(kAxisY, q, kAllLayers);
    default:  // 'z'
      return layerTurn(kAxisZ, q, kAllLayers);
  }
}

PlacePermutation sequenceEffect(const std::vector<ManeuverNode>& nodes);

PlacePermutation nodeEffect(const ManeuverNode& n) {
  if (n.kind == ManeuverNode::kMove) return movePermutation(n.move);
  PlacePermutation e = sequenceEffect(n.a);
  if (n.kind != ManeuverNode::kGroup) {
    const PlacePermutation b = sequenceEffect(n.b);
    const PlacePermutation aInv = inverse(e);
    e = n.kind == ManeuverNode::kCommutator ? then(then(then(e, b), aInv), inverse(b))
                                            : then(then(e, b), aInv);
  }
  if (n.inverted) e = inverse(e);
  return power(e, n.count);
}

PlacePermutation sequenceEffect(const std::vector<ManeuverNode>& nodes) {
  PlacePermutation e = identityPlaces();
  for (const ManeuverNode& n : nodes) e = then(e, nodeEffect(n));
  return e;
}

WrittenMove reversed(WrittenMove m) {
  m.quarterTurns = 4 - m.quarterTurns;
  return m;
}

void reverseMoves(std::vector<WrittenMove>& moves) {
  std::reverse(moves.begin(), moves.end());
  for (WrittenMove& m : moves) m = reversed(m);
}

bool flatten(const std::vector<ManeuverNode>& nodes, std::vector<WrittenMove>& out);

bool flattenNode(const ManeuverNode& n, std::vector<WrittenMove>& out) {
  if (n.kind == ManeuverNode::kMove) {
    out.push_back(n.move);
    return out.size() <= kMaxWrittenMoves;
  }
  std::vector<WrittenMove> one;
  if (!flatten(n.a, one)) return false;
  if (n.kind != ManeuverNode::kGroup) {
    std::vector<WrittenMove> b;
    if (!flatten(n.b, b)) return false;
    std::vector<WrittenMove> aInv = one;
    reverseMoves(aInv);
    one.insert(one.end(), b.begin(), b.end());
    one.insert(one.end(), aInv.begin(), aInv.end());
    if (n.kind == ManeuverNode::kCommutator) {
      reverseMoves(b);
      one.insert(one.end(), b.begin(), b.end());
    }
    if (one.size() > kMaxWrittenMoves) return false;
  }
  if (n.inverted) reverseMoves(one);
  if (one.empty()) return true;  // "()999999999999" writes nothing, and at once
  if (n.count > (kMaxWrittenMoves - out.size()) / one.size()) return false;
  for (uint64_t i = 0; i < n.count; ++i) out.insert(out.end(), one.begin(), one.end());
  return true;
}

bool flatten(const std::vector<ManeuverNode>& nodes, std::vector<WrittenMove>& out) {
  for (const ManeuverNode& n : nodes)
    if (!flattenNode(n, out)) return false;
  return true;
}

// ---------------------------------------------------------------------------------------------
// The text.

constexpr std::string_view kNotationHint =
    "moves are U R F D L B, Rw or r, M E S and x y z, each optionally followed by 2, ' or 2'; "
    "groups (...)3, [A, B] and [A: B]";

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }

class Parser {
 public:
  explicit Parser(std::string_view text) : s_(text) {}

  bool parse(std::vector<ManeuverNode>& out, std::string& comment) {
    if (!sequence(out, 0)) return false;
    if (pos_ < s_.size()) {
      // A closing character with nothing open.
      const char c = s_[pos_];
      if (c == ')' || c == ']')
        return fail(std::string("the \"") + c + "\" at position " + position(pos_) +
                    " closes no \"" + (c == ')' ? '(' : '[') + "\"");
      return fail("unexpected \"" + std::string(1, c) + "\" at position " + position(pos_) +
                  " outside [ ]");
    }
    comment = std::move(comment_);
    return true;
  }

  std::string fault;
  bool anyMove = false;

 private:
  bool fail(std::string what) {
    if (fault.empty()) fault = std::move(what);
    return false;
  }

  // 1-based character position of byte i (a UTF-8 sequence counts as one character, any other
  // byte as one).
  std::string position(size_t i) const {
    size_t chars = 0;
    for (size_t j = 0; j < i;) {
      const size_t n = utf8SequenceLength(s_, j);
      j += n == 0 ? 1 : n;
      ++chars;
    }
    return std::to_string(chars + 1);
  }

  std::string badCharacter(size_t i) const {
    const auto byte = static_cast<unsigned char>(s_[i]);
    const size_t n = utf8SequenceLength(s_, i);
    std::string shown;
    if (byte >= 0x20 && byte < 0x7F)
      shown = std::string(1, s_[i]);
    else if (n > 1)
      shown = messageQuote(s_.substr(i, n));
    else
      shown = messageQuote(s_.substr(i, 1));
    return "unexpected character '" + shown + "' at position " + position(i) +
           " of the maneuver (" + std::string(kNotationHint) + ")";
  }

  bool at(std::string_view what) const { return s_.substr(pos_, what.size()) == what; }

  // A mark for the anticlockwise sense: ' and its typographic stand-ins, or "-".
  size_t primeLength() const {
    if (pos_ >= s_.size()) return 0;
    const char c = s_[pos_];
    if (c == '\'' || c == '`' || c == '-') return 1;
    if (at("\xE2\x80\x99") || at("\xE2\x80\xB2")) return 3;  // ’ and ′
    if (at("\xC2\xB4")) return 2;                            // ´
    if (static_cast<unsigned char>(c) == 0xB4) return 1;     // ´ in Latin-1
    return 0;
  }
  size_t superscriptTwoLength() const {
    if (at("\xC2\xB2")) return 2;
    if (pos_ < s_.size() && static_cast<unsigned char>(s_[pos_]) == 0xB2) return 1;
    return 0;
  }

  // Digits (or the superscript two) at pos_: their value, saturated; false when there are none.
  bool number(uint64_t& value) {
    if (const size_t n = superscriptTwoLength()) {
      pos_ += n;
      value = 2;
      return true;
    }
    if (pos_ >= s_.size() || !isDigit(s_[pos_])) return false;
    value = 0;
    const size_t start = pos_;
    bool overflow = false;
    while (pos_ < s_.size() && isDigit(s_[pos_])) {
      uint64_t tens = 0;
      overflow = overflow || __builtin_mul_overflow(value, uint64_t{10}, &tens) ||
                 __builtin_add_overflow(tens, static_cast<uint64_t>(s_[pos_] - '0'), &value);
      ++pos_;
    }
    // A count cut short would repeat a group another number of times: it is refused instead.
    if (overflow && !tooLarge_) tooLarge_ = start + 1;
    return true;
  }

  // A power after a move or group: [count][prime] or [prime][count]. Returns false on a fault
  // (the count of a move must be 1, 2 or 3).
  bool powerSuffix(uint64_t& count, bool& prime, bool isMove, size_t start) {
    count = 1;
    prime = false;
    uint64_t n = 0;
    bool counted = number(n);
    if (counted) count = n;
    if (const size_t p = primeLength()) {
      // "-1" is the editor's inverse; a "-" elsewhere too.
      pos_ += p;
      prime = true;
      if (!counted && number(n)) {
        counted = true;
        count = n;
      }
    }
    if (tooLarge_) {
      return fail("the count at position " + position(tooLarge_ - 1) +
                  " is too large: a group is repeated at most " + std::to_string(kMaxCount) +
                  " times");
    }
    if (isMove && counted && (count < 1 || count > 3)) {
      return fail("\"" + std::string(s_.substr(start, pos_ - start)) + "\" at position " +
                  position(start) +
                  " is no move: the number after a move counts quarter turns, 1, 2 or 3 (to "
                  "repeat a move, write it as a group, e.g. (R)4)");
    }
    return true;
  }

  bool move(std::vector<ManeuverNode>& out) {
    const size_t start = pos_;
    const char c = s_[pos_++];
    ManeuverNode node;
    node.move.name = std::string(1, c);
    uint64_t count = 1;
    bool prime = false;
    char mark = 0;
    if (faceOfLetter(c) >= 0 && pos_ < s_.size() && s_[pos_] == 'w') {
      node.move.name += 'w';
      ++pos_;
    }
    const auto sliceMark = [&] {
      if (faceOfLetter(c) < 0 || node.move.name.size() > 1 || pos_ >= s_.size()) return false;
      const char m = s_[pos_];
      if (m != 's' && m != 'a' && m != 'A') return false;
      mark = m == 'A' ? 'a' : m;
      ++pos_;
      return true;
    };
    const bool markFirst = sliceMark();
    if (!powerSuffix(count, prime, true, start)) return false;
    if (!markFirst && sliceMark()) {
      // "R's": the power written before the mark.
      uint64_t count2 = 1;
      bool prime2 = false;
      const size_t after = pos_;
      if (!powerSuffix(count2, prime2, true, start)) return false;
      if (pos_ != after && (count != 1 || prime))
        return fail("\"" + std::string(s_.substr(start, pos_ - start)) + "\" at position " +
                    position(start) + " has two powers");
      if (pos_ != after) {
        count = count2;
        prime = prime2;
      }
    }
    if (mark) node.move.name += mark;
    const int q = static_cast<int>(count % 4);
    node.move.quarterTurns = prime ? (4 - q) % 4 : q;
    anyMove = true;
    out.push_back(std::move(node));
    return true;
  }

  bool isMoveLetter(char c) const {
    return faceOfLetter(c) >= 0 || faceOfWideLetter(c) >= 0 || c == 'M' || c == 'E' || c == 'S' ||
           c == 'x' || c == 'y' || c == 'z';
  }

  // Moves, groups and brackets up to the end or a character that closes or separates.
  bool sequence(std::vector<ManeuverNode>& out, int depth) {
    while (pos_ < s_.size()) {
      const char c = s_[pos_];
      if (isBlank(c)) {
        ++pos_;
      } else if (c == ')' || c == ']' || c == ',' || c == ':') {
        return true;
      } else if (c == '(') {
        if (!group(out, depth)) return false;
      } else if (c == '[') {
        if (!bracket(out, depth)) return false;
      } else if (isMoveLetter(c)) {
        if (!move(out)) return false;
      } else {
        return fail(badCharacter(pos_));
      }
    }
    return true;
  }

  bool tooDeep(size_t open, int depth) {
    if (depth < kMaxManeuverNesting) return false;
    return !fail("groups and brackets nest more than " + std::to_string(kMaxManeuverNesting) +
                 " deep at position " + position(open));
  }

  bool repeat(ManeuverNode& node, size_t start) {
    bool prime = false;
    if (!powerSuffix(node.count, prime, false, start)) return false;
    node.inverted = prime;
    return true;
  }

  bool group(std::vector<ManeuverNode>& out, int depth) {
    const size_t open = pos_++;
    if (tooDeep(open, depth)) return false;
    ManeuverNode node;
    node.kind = ManeuverNode::kGroup;
    Parser inner = *this;  // tried as a group first; a comment when it is none
    inner.fault.clear();
    if (inner.sequence(node.a, depth + 1) && inner.pos_ < s_.size() && s_[inner.pos_] == ')') {
      *this = inner;
      ++pos_;
      if (!repeat(node, open)) return false;
      out.push_back(std::move(node));
      return true;
    }
    // Not a group: the comment at the end, as a length comment "(18f)" is.
    const size_t close = s_.find(')', open);
    if (depth == 0 && close != std::string_view::npos &&
        inner.fault.rfind("unexpected character", 0) == 0) {
      const std::string_view after = trimmed(s_.substr(close + 1));
      if (after.empty()) {
        comment_ = std::string(s_.substr(open, close - open + 1));
        pos_ = s_.size();
        return true;
      }
      return fail("unexpected text after the comment: \"" + messageQuote(after) + "\"");
    }
    if (!inner.fault.empty()) {
      if (close == std::string_view::npos && depth == 0 &&
          inner.fault.rfind("unexpected character", 0) == 0)
        return fail("the comment \"(\" is not closed");
      return fail(inner.fault);
    }
    if (inner.pos_ >= s_.size()) {
      return fail("the \"(\" at position " + position(open) + " is not closed");
    }
    if (s_[inner.pos_] == ',' || s_[inner.pos_] == ':')
      return fail("unexpected \"" + std::string(1, s_[inner.pos_]) + "\" at position " +
                  position(inner.pos_) + " (\",\" and \":\" belong in [A, B] and [A: B])");
    return fail("the \"(\" at position " + position(open) + " is closed by \"" +
                std::string(1, s_[inner.pos_]) + "\" at position " + position(inner.pos_));
  }

  bool bracket(std::vector<ManeuverNode>& out, int depth) {
    const size_t open = pos_++;
    if (tooDeep(open, depth)) return false;
    ManeuverNode node;
    if (!sequence(node.a, depth + 1)) return false;
    if (pos_ >= s_.size())
      return fail("the \"[\" at position " + position(open) + " is not closed");
    const char sep = s_[pos_];
    if (sep != ',' && sep != ':')
      return fail("the \"[\" at position " + position(open) +
                  " needs \",\" (a commutator [A, B]) or \":\" (a conjugate [A: B]) before \"" +
                  std::string(1, sep) + "\" at position " + position(pos_));
    node.kind = sep == ',' ? ManeuverNode::kCommutator : ManeuverNode::kConjugate;
    ++pos_;
    if (!sequence(node.b, depth + 1)) return false;
    if (pos_ >= s_.size())
      return fail("the \"[\" at position " + position(open) + " is not closed");
    if (s_[pos_] != ']')
      return fail("unexpected \"" + std::string(1, s_[pos_]) + "\" at position " + position(pos_) +
                  " in the bracket opened at position " + position(open));
    ++pos_;
    if (!repeat(node, open)) return false;
    out.push_back(std::move(node));
    return true;
  }

  static constexpr uint64_t kMaxCount = std::numeric_limits<uint64_t>::max();
  std::string_view s_;
  size_t pos_ = 0;
  size_t tooLarge_ = 0;  // 1 + the byte where a count too large to be read begins; 0: none
  std::string comment_;
};

// The whole-cube rotation that brings the centres home after effect.
const FaceletPermutation& homingRotation(const PlacePermutation& effect) {
  const std::vector<FaceletPermutation>& rotations = tables().rotations;
  for (const FaceletPermutation& rot : rotations) {
    bool home = true;
    for (int face = 0; face < 6 && home; ++face) home = rot[effect[9 * face + 4]] == 9 * face + 4;
    if (home) return rot;
  }
  return rotations[0];  // every move keeps the centres' arrangement a rotation's
}

// The rotation as few of x, y, z as do it (none for none), e.g. x y2.
std::vector<WrittenMove> rotationMoves(const FaceletPermutation& rot) {
  const MoveTables& t = tables();
  std::vector<WrittenMove> best;
  int bestMoves = 4;
  for (int n = 0; n < 64; ++n) {
    FaceletPermutation p{};
    for (int i = 0; i < kFacelets; ++i) p[i] = static_cast<uint8_t>(i);
    std::vector<WrittenMove> text;
    int moves = 0;
    for (int axis = 0; axis < 3; ++axis) {
      const int q = n >> (2 * axis) & 3;
      for (int k = 0; k < q; ++k)
        for (int i = 0; i < kFacelets; ++i) p[i] = t.axisRotation[axis][p[i]];
      if (q == 0) continue;
      ++moves;
      text.push_back({std::string(1, "xyz"[axis]), q});
    }
    if (p == rot && moves < bestMoves) {
      best = text;
      bestMoves = moves;
    }
  }
  return best;
}

}  // namespace

ReadManeuver readManeuver(std::string_view text) {
  ReadManeuver r;
  text = trimmed(text);
  if (const size_t slash = text.find("//"); slash != std::string_view::npos) {
    r.name = std::string(trimmed(text.substr(slash + 2)));
    text = trimmed(text.substr(0, slash));
  }
  Parser parser(text);
  if (!parser.parse(r.nodes_, r.comment)) {
    r.fault = parser.fault;
    r.nodes_.clear();
    r.name.clear();
    r.comment.clear();
    return r;
  }
  r.hasMoves = parser.anyMove;
  r.effect_ = sequenceEffect(r.nodes_);
  // The cube ends turned as a whole by the inverse of the homing rotation.
  const FaceletPermutation& home = homingRotation(r.effect_);
  FaceletPermutation turned{};
  for (int i = 0; i < kFacelets; ++i) turned[home[i]] = static_cast<uint8_t>(i);
  r.netRotation_ = rotationMoves(turned);
  return r;
}

void ReadManeuver::applyTo(FaceletCube& cube) const {
  std::array<uint8_t, kManeuverPlaces> state{};
  for (int i = 0; i < kFacelets; ++i) state[i] = cube.facelets[i];
  for (int face = 0; face < 6; ++face) state[markerPlace(face, cube.centerTwists[face] % 4)] = 1;
  // Turned back as a whole so that every centre is where it started.
  const PlacePermutation total = then(effect_, wholeRotation(homingRotation(effect_)));
  std::array<uint8_t, kManeuverPlaces> next{};
  for (int i = 0; i < kManeuverPlaces; ++i) next[total[i]] = state[i];
  for (int i = 0; i < kFacelets; ++i) cube.facelets[i] = next[i];
  for (int face = 0; face < 6; ++face)
    for (int k = 0; k < 4; ++k)
      if (next[markerPlace(face, k)]) cube.centerTwists[face] = static_cast<uint8_t>(k);
}

FaceletCube ReadManeuver::cube() const {
  FaceletCube c;
  applyTo(c);
  return c;
}

bool ReadManeuver::moves(std::vector<WrittenMove>& out) const {
  out.clear();
  return flatten(nodes_, out);
}

std::string ReadManeuver::inverse(bool* tooLong) const {
  std::vector<WrittenMove> m;
  const bool ok = moves(m);
  if (tooLong) *tooLong = !ok;
  if (!ok) return {};
  reverseMoves(m);
  // Undoing the position means undoing the turn as a whole first: the cube was turned back
  // home after the moves. Where that rotation meets the reversed moves, "x x'" cancels.
  std::vector<WrittenMove> all = netRotation_;
  size_t open = all.size();  // rotations at the end of `all` that a move may still cancel
  for (const WrittenMove& w : m) {
    if (open > 0 && all.size() == open && all.back().name == w.name) {
      const int q = (all.back().quarterTurns + w.quarterTurns) % 4;
      if (q == 0) {
        all.pop_back();
        --open;
        continue;
      }
      all.back().quarterTurns = q;
      open = 0;
      continue;
    }
    all.push_back(w);
    open = 0;
  }
  std::string out;
  for (const WrittenMove& w : all) out += (out.empty() ? "" : " ") + writtenMove(w);
  return out;
}

std::string typedManeuverProblem(const ReadManeuver& maneuver) {
  if (!maneuver.fault.empty()) {
    std::string sentence = maneuver.fault;
    if (sentence[0] >= 'a' && sentence[0] <= 'z') sentence[0] = static_cast<char>(sentence[0] - 32);
    return sentence + ".";
  }
  if (!maneuver.hasMoves) return "The maneuver holds no move (U, R, F, D, L or B).";
  return {};
}

std::string writtenMove(const WrittenMove& move) {
  switch (move.quarterTurns) {
    case 2:
      return move.name + "2";
    case 3:
      return move.name + "'";
    default:
      return move.name;
  }
}

}  // namespace qd
