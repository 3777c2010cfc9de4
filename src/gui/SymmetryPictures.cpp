#include "gui/SymmetryPictures.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "cube/CubeDefs.h"
#include "cube/Symmetries.h"

namespace qd {

namespace {

using Vec = std::array<double, 3>;
using Mat = std::array<std::array<int, 3>, 3>;

// Face normals in the order U R F D L B; x to R, y to U, z to F.
constexpr int kAxis[6] = {1, 0, 2, 1, 0, 2};
constexpr int kSign[6] = {1, 1, 1, -1, -1, -1};

enum class Kind { Identity, Rotation, Reflection, RotoReflection, Centre };

struct Element {
  Kind kind = Kind::Identity;
  Vec axis{};  // rotation axis, plane normal or rotoreflection axis
  int order = 1;
};

// The centres of symmetry s = 16a + 8b + 2c + d, multiplied out from the constant generators:
// the pictures are drawn when the window is made, before the start-up builds the tables.
CenterCubes centersOf(int s) {
  CenterCubes out = identityCenters();
  const int powers[4] = {s / 16, s / 8 % 2, s / 2 % 4, s % 2};
  for (int g = 0; g < 4; ++g)
    for (int k = 0; k < powers[g]; ++k) centerMultiply(out, symGenCenter[g], out);
  return out;
}

// The linear map of symmetry s, read from where it takes the six centres.
Mat matrixOf(int s) {
  Mat m{};
  const CenterCubes centers = centersOf(s);
  for (int pos = 0; pos < 6; ++pos) {
    const int c = centers[pos].c;
    m[kAxis[pos]][kAxis[c]] = kSign[pos] * kSign[c];
  }
  return m;
}

int det(const Mat& m) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
         m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Axis and order of a rotation matrix other than the identity.
void rotationOf(const Mat& r, Vec& axis, int& order) {
  const Vec anti{double(r[2][1] - r[1][2]), double(r[0][2] - r[2][0]), double(r[1][0] - r[0][1])};
  const int trace = r[0][0] + r[1][1] + r[2][2];
  if (anti[0] != 0 || anti[1] != 0 || anti[2] != 0) {
    axis = anti;
    order = trace == 0 ? 3 : 4;
    return;
  }
  order = 2;
  for (int col = 0; col < 3; ++col) {
    Vec v{double(r[0][col] + (col == 0)), double(r[1][col] + (col == 1)),
          double(r[2][col] + (col == 2))};
    if (v[0] != 0 || v[1] != 0 || v[2] != 0) {
      axis = v;
      return;
    }
  }
}

Element elementOf(int s) {
  Mat m = matrixOf(s);
  Element e;
  const bool mirrored = det(m) < 0;
  if (mirrored)
    for (auto& row : m)
      for (int& v : row) v = -v;
  const bool identity = m == Mat{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  if (identity) {
    e.kind = mirrored ? Kind::Centre : Kind::Identity;
    return e;
  }
  rotationOf(m, e.axis, e.order);
  if (mirrored)
    e.kind = e.order == 2 ? Kind::Reflection : Kind::RotoReflection;
  else
    e.kind = Kind::Rotation;
  return e;
}

// A cabinet view: the front face lower left, depth going up and to the right.
struct View {
  double cx, cy, k;
  QPointF operator()(const Vec& p) const {
    return {cx + k * (p[0] - 0.45 * p[2]), cy - k * (p[1] - 0.35 * p[2])};
  }
};

Vec scaled(const Vec& v, double f) { return {v[0] * f, v[1] * f, v[2] * f}; }

Vec unitMax(const Vec& v) {
  const double m = std::max({std::abs(v[0]), std::abs(v[1]), std::abs(v[2])});
  return scaled(v, 1.0 / m);
}

void drawCube(QPainter& p, const View& view) {
  p.setPen(QPen(QColor(90, 90, 90), 1));
  for (int a = 0; a < 3; ++a)
    for (int u = -1; u <= 1; u += 2)
      for (int v = -1; v <= 1; v += 2) {
        Vec from{}, to{};
        from[a] = -1;
        to[a] = 1;
        from[(a + 1) % 3] = to[(a + 1) % 3] = u;
        from[(a + 2) % 3] = to[(a + 2) % 3] = v;
        p.drawLine(view(from), view(to));
      }
}

QColor orderColour(int order) {
  switch (order) {
    case 2:
      return QColor(0, 70, 220);
    case 3:
      return QColor(0, 150, 0);
    default:
      return QColor(210, 0, 0);
  }
}

// The plane through the centre with normal n, cut to the cube.
QPolygonF planePolygon(const Vec& n, const View& view) {
  std::vector<Vec> points;
  const auto dot = [&](const Vec& a) { return a[0] * n[0] + a[1] * n[1] + a[2] * n[2]; };
  for (int a = 0; a < 3; ++a)
    for (int u = -1; u <= 1; u += 2)
      for (int v = -1; v <= 1; v += 2) {
        Vec p0{}, p1{};
        p0[a] = -1;
        p1[a] = 1;
        p0[(a + 1) % 3] = p1[(a + 1) % 3] = u;
        p0[(a + 2) % 3] = p1[(a + 2) % 3] = v;
        const double d0 = dot(p0), d1 = dot(p1);
        if (d0 == 0) points.push_back(p0);
        if (d1 == 0) points.push_back(p1);
        if ((d0 < 0 && d1 > 0) || (d0 > 0 && d1 < 0)) {
          const double t = d0 / (d0 - d1);
          points.push_back({p0[0] + t * (p1[0] - p0[0]), p0[1] + t * (p1[1] - p0[1]),
                            p0[2] + t * (p1[2] - p0[2])});
        }
      }
  // Order the corners of the cut around the centre, in a basis of the plane.
  Vec e1{}, e2{};
  const Vec ref = std::abs(n[0]) < 0.9 ? Vec{1, 0, 0} : Vec{0, 1, 0};
  e1 = {n[1] * ref[2] - n[2] * ref[1], n[2] * ref[0] - n[0] * ref[2],
        n[0] * ref[1] - n[1] * ref[0]};
  e2 = {n[1] * e1[2] - n[2] * e1[1], n[2] * e1[0] - n[0] * e1[2], n[0] * e1[1] - n[1] * e1[0]};
  const auto angle = [&](const Vec& p) {
    return std::atan2(p[0] * e2[0] + p[1] * e2[1] + p[2] * e2[2],
                      p[0] * e1[0] + p[1] * e1[1] + p[2] * e1[2]);
  };
  std::sort(points.begin(), points.end(),
            [&](const Vec& a, const Vec& b) { return angle(a) < angle(b); });
  points.erase(std::unique(points.begin(), points.end()), points.end());
  QPolygonF poly;
  for (const Vec& p : points) poly << view(p);
  return poly;
}

void drawAxis(QPainter& p, const View& view, const Vec& axis, int order, bool dashed) {
  const Vec u = unitMax(axis);
  const double reach = 1.35;
  QPen pen(orderColour(order), 2);
  if (dashed) pen.setStyle(Qt::DashLine);
  p.setPen(pen);
  p.drawLine(view(scaled(u, -reach)), view(scaled(u, reach)));
  p.setBrush(orderColour(order));
  p.setPen(Qt::NoPen);
  const QPointF end = view(scaled(u, reach));
  p.drawEllipse(end, 1.8, 1.8);
}

void drawElement(QPainter& p, const View& view, const Element& e) {
  switch (e.kind) {
    case Kind::Identity:
      break;
    case Kind::Rotation:
      drawAxis(p, view, e.axis, e.order, false);
      break;
    case Kind::Reflection:
      p.setPen(QPen(QColor(200, 120, 0), 1));
      p.setBrush(QColor(255, 170, 0, 110));
      p.drawPolygon(planePolygon(e.axis, view));
      break;
    case Kind::RotoReflection:
      drawAxis(p, view, e.axis, e.order == 3 ? 3 : 4, true);
      [[fallthrough]];
    case Kind::Centre:
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::black);
      p.drawEllipse(view({0, 0, 0}), 2.2, 2.2);
      break;
  }
}

QPixmap canvas(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::white);
  return pixmap;
}

View viewFor(int size) { return {size * 0.53, size * 0.5, size * 0.27}; }

}  // namespace

QPixmap symmetryElementPicture(int symmetry, int size) {
  QPixmap pixmap = canvas(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const View view = viewFor(size);
  drawCube(p, view);
  drawElement(p, view, elementOf(symmetry));
  return pixmap;
}

QPixmap symmetryGroupPicture(uint64_t elements, int size) {
  QPixmap pixmap = canvas(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const View view = viewFor(size);
  drawCube(p, view);
  // Planes first, so that the axes stay visible on top of them.
  for (int pass = 0; pass < 2; ++pass)
    for (int s = 1; s < kSymmetries; ++s) {
      if (!(elements >> s & 1)) continue;
      const Element e = elementOf(s);
      const bool plane = e.kind == Kind::Reflection;
      if ((pass == 0) == plane) drawElement(p, view, e);
    }
  return pixmap;
}

}  // namespace qd
