// Symmetry type names as `quadrelle symmetry` takes them: a type's item text, then (after a
// line end) a subgroup of index 2. A name is found only for its own text; the group arithmetic
// on what was found keeps its promises.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "patterns/SymmetryTypes.h"

namespace {

std::string_view trimmedBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qd::fuzz::buildCubeTables();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const size_t end = bytes.find('\n');
  const std::string_view typeText = bytes.substr(0, end);
  const std::string_view subgroupText =
      end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);

  const std::optional<int> type = qd::typeByItemText(typeText);
  if (!type) return 0;
  if (*type < 0 || *type >= qd::kSymmetryTypes)
    qd::fuzz::broken("type out of range:", std::to_string(*type));
  if (trimmedBlanks(qd::symmetryTypes[*type].itemText) != trimmedBlanks(typeText))
    qd::fuzz::broken("another type's name was taken:", std::string(typeText));

  const qd::SymSet h = qd::typeElements(*type);
  if (!qd::hasSym(h, 0)) qd::fuzz::broken("a type without the identity");
  qd::SymSet closedH = h, none = 0;
  qd::closeSymmetries(closedH, none);
  if (closedH != h || none != 0) qd::fuzz::broken("a type that is no group");
  if ((qd::normalizerOf(h) & h) != h) qd::fuzz::broken("a group outside its normalizer");

  for (const int entry : qd::index2Subgroups(*type)) {
    if (entry < 0 || entry >= qd::kSymmetryEntries)
      qd::fuzz::broken("subgroup entry out of range:", std::to_string(entry));
    const qd::SymSet sub = qd::typeElements(entry);
    if ((sub & h) != sub || 2 * qd::symCount(sub) != qd::symCount(h))
      qd::fuzz::broken("no subgroup of index 2:", std::to_string(entry));
    if (trimmedBlanks(qd::symmetryTypes[entry].itemText) == trimmedBlanks(subgroupText)) {
      // The anti-symmetric cubes of the pair: the other coset closes with the subgroup.
      qd::SymSet a = h & ~sub, s = sub;
      qd::closeSymmetries(s, a);
      if (s != sub || a != (h & ~sub))
        qd::fuzz::broken("the coset does not close:", std::to_string(entry));
    }
  }
  return 0;
}
