// The pictures of the "Symmetry Editor" page, drawn in code: a wire cube with a symmetry
// element on it (the axis of a rotation, coloured by its order, the plane of a reflection, the
// centre of the point reflection), and for a group every element of it at once.
#pragma once

#include <QPixmap>
#include <cstdint>

namespace qd {

// The element picture of symmetry 0..47, size x size pixels.
QPixmap symmetryElementPicture(int symmetry, int size);
// The picture of a group given as its symmetry set (bit s = symmetry s).
QPixmap symmetryGroupPicture(uint64_t elements, int size);

}  // namespace qd
