#include "list/ListSort.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <numeric>
#include <vector>

#include "list/CubeList.h"
#include "list/ListEntry.h"

namespace qd {

namespace {

constexpr char kIndexMarker[] = "*%35786%*";

std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::string sortKey(const ListEntry& entry, int oldIndex, SortOrder order) {
  int length = entry.twoPhaseLength;
  if (isProvenOptimal(entry) && entry.optimalLength < length) length = entry.optimalLength;
  std::string digits = std::to_string(length);
  if (digits.size() == 1) digits.insert(0, "0");
  std::string key = order == SortOrder::ByPatternName ? entry.name + digits : digits + entry.name;
  return key + kIndexMarker + std::to_string(oldIndex);
}

void SortCubes(CubeList& list, SortOrder order) {
  const int n = list.count();
  std::vector<std::string> keys(n);
  for (int i = 0; i < n; ++i) keys[i] = lowerCase(sortKey(list.entry(i), i, order));
  std::vector<int> byKey(n);
  std::iota(byKey.begin(), byKey.end(), 0);
  std::sort(byKey.begin(), byKey.end(),
            [&keys](int a, int b) { return std::strcoll(keys[a].c_str(), keys[b].c_str()) < 0; });
  list.reorder(byKey);
}

}  // namespace qd
