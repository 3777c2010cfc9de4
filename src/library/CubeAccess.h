// Between the public cube value of the library and the program's own cube model.
#pragma once

#include <quadrelle/quadrelle.h>

#include "cube/FaceCube.h"

namespace quadrelle {

struct CubeAccess {
  static Cube make(const qd::FaceletCube& cube) { return Cube(toStickers(cube.facelets)); }
  static qd::FaceletCube model(const Cube& cube) {
    qd::FaceletCube c;
    for (int i = 0; i < qd::kFacelets; ++i) c.facelets[i] = cube.stickers_[i];
    return c;
  }

 private:
  static std::array<uint8_t, 54> toStickers(const qd::Facelets& f) {
    std::array<uint8_t, 54> s{};
    for (int i = 0; i < qd::kFacelets; ++i) s[i] = f[i];
    return s;
  }
};

}  // namespace quadrelle
