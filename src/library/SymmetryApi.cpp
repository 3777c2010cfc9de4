// The symmetry search of the library: the "Symmetry Editor" set up from a query and its worker
// run on a main loop of the caller's own. The found cubes pass through a cube list as in the
// window, which leaves out the ones isomorphic to a cube found before.
#include <quadrelle/quadrelle.h>

#include <exception>
#include <new>
#include <string_view>

#include "cube/Symmetries.h"
#include "library/CubeAccess.h"
#include "library/TableLock.h"
#include "library/WorkerRun.h"
#include "list/CubeList.h"
#include "patterns/SySearch.h"
#include "patterns/SymEnumerator.h"
#include "patterns/SymmetryEditor.h"
#include "patterns/SymmetryTypes.h"
#include "platform/HeadlessMainLoop.h"
#include "platform/ScriptedUi.h"
#include "tables/StandardTables.h"

namespace quadrelle {

namespace {

std::string_view trimmedName(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

qd::SymPermMode permModeOf(SymmetryPieces pieces) {
  switch (pieces) {
    case SymmetryPieces::kEdgesEven:
      return qd::SymPermMode::EdgesEven;
    case SymmetryPieces::kEdgesOdd:
      return qd::SymPermMode::EdgesOdd;
    case SymmetryPieces::kCornersEven:
      return qd::SymPermMode::CornersEven;
    case SymmetryPieces::kCornersOdd:
      return qd::SymPermMode::CornersOdd;
    case SymmetryPieces::kFull:
      break;
  }
  return qd::SymPermMode::FullCube;
}

Error badArgument(std::string message) {
  return Error{ErrorCode::kBadArgument, std::move(message)};
}

}  // namespace

Expected<int64_t> searchSymmetric(const SymmetryQuery& query, const CubeCallback& found) {
  const std::optional<int> type = qd::typeByItemText(query.type);
  if (!type) return badArgument("unknown symmetry type \"" + query.type + "\"");
  std::optional<int> anti;
  if (!query.anti.empty()) {
    const std::vector<int> lower = qd::index2Subgroups(*type);
    for (size_t i = 0; i < lower.size() && !anti; ++i)
      if (trimmedName(qd::symmetryTypes[lower[i]].itemText) == trimmedName(query.anti))
        anti = static_cast<int>(i);
    if (!anti)
      return badArgument("\"" + query.anti + "\" is no subgroup of index 2 of \"" +
                         std::string(trimmedName(qd::symmetryTypes[*type].itemText)) + "\"");
  }
  for (const int n : query.colors)
    if (n < 1 || n > 6) return badArgument("a face shows 1 to 6 colours, not " + std::to_string(n));
  if (query.pieces != SymmetryPieces::kFull && query.pieces != SymmetryPieces::kEdgesEven &&
      query.pieces != SymmetryPieces::kEdgesOdd && query.pieces != SymmetryPieces::kCornersEven &&
      query.pieces != SymmetryPieces::kCornersOdd)
    return badArgument("unknown kind of symmetry search");

  int64_t count = 0;
  try {
    {
      // Loading the standard tables builds them too; without those, they are built once here.
      static bool built = false;
      std::lock_guard lock(tableLoadMutex());
      if (!built && !qd::standardTablesReady()) qd::buildSymmetryTables();
      built = true;
    }
    qd::HeadlessMainLoop loop;
    qd::ScriptedUi ui;
    qd::CubeList list(ui, loop);
    qd::SymmetryEditor editor(list, loop);
    editor.CbSymmetriesChange(*type);
    if (anti) {
      editor.RBASymClick();
      editor.CBASyChange(*anti);
    }
    for (int n = 1; n <= 6; ++n) editor.CBnClick(n, false);
    for (const int n : query.colors) editor.CBnClick(n, true);
    editor.setMode(permModeOf(query.pieces));
    editor.exact = query.exact;
    if (query.noSelfInverse) {
      if (editor.selfInverse())
        return badArgument(
            "leaving out self-inverse cubes contradicts a self-inverse "
            "anti-symmetry");
      editor.CBSelfInverseClick(true);
    }
    if (query.allowIsomorphic) editor.CBIsomorphClick(true);

    bool enough = false;
    // Runs on this thread after each cube the search added to the list.
    qd::SySearch search(loop, list, editor.searchSettings(), false, [&] {
      if (enough) return;
      ++count;
      if (found && !found(CubeAccess::make(list.entry(list.count() - 1)))) enough = true;
    });
    runWorkerToEnd(loop, search, enough, query.poll);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    return Error{ErrorCode::kSearchFailed, e.what()};
  }
  return count;
}

}  // namespace quadrelle
