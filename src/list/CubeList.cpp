#include "list/CubeList.h"

#include <chrono>
#include <optional>
#include <stdexcept>

#include "cube/CubeDefs.h"
#include "list/EntrySearch.h"
#include "list/ListEntry.h"
#include "list/SearchDrivers.h"
#include "platform/MainLoop.h"
#include "platform/Messages.h"
#include "platform/Ui.h"

namespace qd {

namespace {

// Searches post their last messages after a stop request; this many rounds of the message loop
// let them all arrive before anything they point to is freed.
constexpr int kDrainRounds = 1001;
// Long loops over the list hand control to the message loop this often.
constexpr int kPumpInterval = 1000;

// Days since 1899-12-30, the epoch of the date-time values the entries keep.
double nowInDays() {
  using namespace std::chrono;
  const double unixDays =
      duration<double>(system_clock::now().time_since_epoch()).count() / 86400.0;
  return unixDays + 25569.0;
}

int rowTop(int index) { return kFirstRowTop + kRowHeight * index; }

}  // namespace

std::string captionFor(const std::filesystem::path& file) {
  return file.filename().string() + " - Quadrelle " + QUADRELLE_VERSION;
}

CubeList::CubeList(Ui& ui, MainLoop& loop) : clock(nowInDays), ui_(ui), loop_(loop) {
  resetCaption();
}

CubeList::~CubeList() {
  if (!drivers_) return;
  for (auto& e : entries_)
    if (drivers_->hasTwoPhase(*e) || drivers_->hasOptimal(*e)) drivers_->freeSearches(*e);
}

SearchDrivers& CubeList::drivers() const {
  if (!drivers_) throw std::logic_error("The cube list has no search drivers connected.");
  return *drivers_;
}

void CubeList::checkIndex(int index) const {
  if (index < 0 || index >= count())
    throw std::out_of_range("No cube " + std::to_string(index + 1) + " in a list of " +
                            std::to_string(count()));
}

ListEntry& CubeList::entry(int index) {
  checkIndex(index);
  return *entries_[index];
}

const ListEntry& CubeList::entry(int index) const {
  checkIndex(index);
  return *entries_[index];
}

std::string CubeList::windowTitle() const {
  // Progress captions ("loading cube ...") are shown as they are; the marker belongs to the
  // file name.
  const bool marked = modified && caption_ == captionFor(currentFileName);
  return marked ? "*" + caption_ : caption_;
}

void CubeList::setCaption(const std::string& caption) {
  caption_ = caption;
  display_->captionChanged(caption_);
}

// ---------------------------------------------------------------------------------------------
// Adding

bool CubeList::isIsomorphicToEntry(FaceletCube& probe, int index) const {
  const ListEntry& e = *entries_[index];
  // Inverting needs whole pieces on both sides; a partly defined cube is compared as it is.
  const bool withInverse = options.isomorphyIncludesInversion && !hasUncolouredFacelet(e) &&
                           !hasUncolouredFacelet(probe);
  return probe.IsIsomorphic(e, false, withInverse);
}

bool CubeList::passesIsomorphismCheck(FaceletCube& probe, bool ask) {
  for (int i = 0; i < count(); ++i) {
    if (!ask && i > 0 && i % kPumpInterval == 0) {
      loop_.processPendingMessages();
      // A message handler may have shrunk the list meanwhile.
      if (i >= count()) break;
    }
    if (!isIsomorphicToEntry(probe, i)) continue;
    if (!ask) return false;
    const std::string question =
        "Cube " + std::to_string(i + 1) + " is isomorphic to the Cube you want to add. Proceed?";
    return ui_.messageBox(question, kListTitle, MsgIcon::Question, MsgButtons::YesNo) ==
           MsgAnswer::Yes;
  }
  return true;
}

bool CubeList::AddCube(const ListEntry& source, bool showSolver, bool startSearch,
                       bool askIfIsomorphic, int displayMask, bool useCenterTwists) {
  if (startSearch) drivers();  // fail before anything changes when there is no solver
  // The entry is made first: source may be an entry itself, and the web server's clean-up of
  // a full list may free it. The isomorphism tests compare the cube as it is added, through a
  // copy of their own.
  const CubePlacement at{kEntryLeft, 0, kEntryFaceletSize, displayMask};
  auto e = useCenterTwists ? std::make_unique<ListEntry>(source, at, source.centerTwists)
                           : std::make_unique<ListEntry>(source, at);
  if (!useCenterTwists) {
    // The facelet editor's cube carries the editor's centre-twist mode; a cube added without
    // centre twists (a scan, a web request) must not be searched with them.
    e->centerTwistMode = 0;
    e->centerTwists = {};
  }
  std::optional<FaceletCube> probe;
  if (isomorphismCheck) probe.emplace(static_cast<const FaceletCube&>(*e));
  if (askIfIsomorphic && isomorphismCheck && !passesIsomorphismCheck(*probe, true)) return false;
  if (webServerCleanup) webServerCleanup(*this);
  if (isomorphismCheck && !askIfIsomorphic && probe && !passesIsomorphismCheck(*probe, false))
    return false;

  e->placement.top = rowTop(count());
  e->running = startSearch;
  e->showSolver = showSolver;
  entries_.push_back(std::move(e));
  modified = true;

  if (displayHolds_ == 0) {
    display_->updateGeometry();
    display_->repaint();
  }

  if (startSearch) {
    try {
      startEntrySearch(*this, count() - 1, Solver::TwoPhase);
    } catch (...) {
      // The cube stays, but nothing searches it: it must not look running for ever.
      entries_.back()->running = false;
      throw;
    }
  }
  return true;
}

void CubeList::releaseDisplay() {
  if (displayHolds_ > 0 && --displayHolds_ == 0) {
    display_->updateGeometry();
    display_->repaint();
  }
}

// ---------------------------------------------------------------------------------------------
// Removing

void CubeList::stopAndFreeSearches(const std::vector<ListEntry*>& entries) {
  const auto hasSearch = [this](const ListEntry& e) {
    if (!drivers_) {
      if (e.tripleSearch || e.optimalSearch)
        throw std::logic_error("A cube has a search object but no search drivers are connected.");
      return false;
    }
    return drivers_->hasTwoPhase(e) || drivers_->hasOptimal(e);
  };
  for (ListEntry* e : entries) {
    if (!hasSearch(*e)) continue;
    if (drivers_->hasOptimal(*e)) drivers_->stopOptimal(*e);
    if (drivers_->hasTwoPhase(*e)) drivers_->stopTwoPhase(*e);
  }
  for (int round = 0; round < kDrainRounds; ++round) loop_.processPendingMessages();
  for (ListEntry* e : entries)
    if (hasSearch(*e)) drivers_->freeSearches(*e);
}

bool CubeList::removalRefused() {
  if (removalRefusal.empty()) return false;
  ui_.messageBox(removalRefusal, kListTitle, MsgIcon::Warning, MsgButtons::Ok);
  return true;
}

void CubeList::DeleteSelected() {
  if (removalRefused()) return;
  std::vector<ListEntry*> selected;
  for (auto& e : entries_)
    if (e->selected) selected.push_back(e.get());
  stopAndFreeSearches(selected);

  // Entries go from the last to the first, each moving the ones behind it up a row; the display
  // catches up whenever the count reaches a multiple of 1000. Between those points the removals
  // are done together in one pass over the tail, so a scattered selection in a long list costs
  // no more than a full one.
  bool removedAny = false;
  size_t end = entries_.size();
  while (end > 0) {
    size_t start = end;
    size_t removed = 0;
    while (start > 0) {
      --start;
      if (entries_[start]->selected && (entries_.size() - ++removed) % kPumpInterval == 0) break;
    }
    size_t write = start;
    int removedBefore = 0;
    for (size_t j = start; j < entries_.size(); ++j) {
      if (entries_[j]->selected) {
        entries_[j].reset();
        ++removedBefore;
      } else {
        entries_[j]->placement.top -= kRowHeight * removedBefore;
        entries_[write++] = std::move(entries_[j]);
      }
    }
    entries_.resize(write);
    end = start;
    if (removed == 0) continue;
    removedAny = true;
    selectionAnchor = -1;
    popupIndex = -1;
    display_->resetRowCache();
    if (entries_.size() % kPumpInterval == 0) {
      display_->repaint();
      loop_.processPendingMessages();
    }
  }
  afterRemoval(true, removedAny);
}

void CubeList::RemoveCube(int index) {
  if (removalRefused()) return;
  ListEntry& e = entry(index);
  stopAndFreeSearches({&e});
  // The drained messages may have changed the list; find the entry again.
  index = -1;
  for (int i = 0; i < count(); ++i)
    if (entries_[i].get() == &e) index = i;
  if (index < 0) return;
  entries_.erase(entries_.begin() + index);
  for (int i = index; i < count(); ++i) entries_[i]->placement.top -= kRowHeight;
  selectionAnchor = -1;
  popupIndex = -1;
  display_->resetRowCache();
  afterRemoval(false, true);
  selectionCommandsEnabled_ = anySelected();
}

void CubeList::afterRemoval(bool scrollToTopWhenEmpty, bool removedAny) {
  selectionCommandsEnabled_ = false;
  // What is left differs from the file: closing must ask to save it. An empty list has
  // nothing left to lose.
  if (removedAny) modified = true;
  if (empty()) {
    modified = false;
    resetCaption();
    if (scrollToTopWhenEmpty) display_->scrollToTop();
  }
  display_->updateGeometry();
  display_->repaint();
}

bool CubeList::ClearList(bool ask) {
  if (removalRefused()) return false;
  if (ask && modified &&
      ui_.messageBox(std::string(messageText(Message::kDiscardMainWindow)), kListTitle,
                     MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
    return false;
  selectAll();
  display_->scrollToTop();
  DeleteSelected();
  if (empty()) {
    // Saving now must not overwrite the old file with an empty list without asking for a name.
    currentFileName = kUntitledFile;
    resetCaption();
  }
  return true;
}

void CubeList::CloseList() {
  selectAll();
  DeleteSelected();
}

void CubeList::reorder(const std::vector<int>& order) {
  if (order.size() != entries_.size())
    throw std::invalid_argument("reorder: the order must name every entry once");
  std::vector<bool> seen(order.size());
  for (const int from : order) {
    if (from < 0 || from >= count() || seen[from])
      throw std::invalid_argument("reorder: the order must name every entry once");
    seen[from] = true;
  }
  // The slot's place on the bitmap stays with the slot.
  std::vector<int> slotTop(order.size());
  for (size_t slot = 0; slot < order.size(); ++slot) slotTop[slot] = entries_[slot]->placement.top;
  bool moved = false;
  for (size_t slot = 0; slot < order.size(); ++slot)
    moved = moved || order[slot] != static_cast<int>(slot);
  if (moved) modified = true;
  std::vector<std::unique_ptr<ListEntry>> sorted(order.size());
  for (size_t slot = 0; slot < order.size(); ++slot) {
    sorted[slot] = std::move(entries_[order[slot]]);
    sorted[slot]->placement.top = slotTop[slot];
  }
  entries_ = std::move(sorted);
  display_->repaint();
}

// ---------------------------------------------------------------------------------------------
// Long operations

CubeList::LongOperation::LongOperation(CubeList& list, std::string text)
    : list_(list), outer_(list.busyDepth_ == 0) {
  ++list_.busyDepth_;
  if (outer_) setText(std::move(text));
}

CubeList::LongOperation::~LongOperation() {
  --list_.busyDepth_;
  if (!outer_) return;
  list_.busyText_.clear();
  list_.display_->busyChanged();
}

void CubeList::LongOperation::setText(std::string text) {
  if (!outer_) return;
  list_.busyText_ = std::move(text);
  list_.display_->busyChanged();
}

// ---------------------------------------------------------------------------------------------
// Selection

bool CubeList::anySelected() const {
  for (const auto& e : entries_)
    if (e->selected) return true;
  return false;
}

void CubeList::selectAll() {
  for (auto& e : entries_) e->selected = true;
}

void CubeList::ClickEntry(int index, bool shift, bool ctrl) {
  ListEntry& clicked = entry(index);
  const auto selectRange = [this](int a, int b) {
    if (a > b) std::swap(a, b);
    for (int i = a; i <= b; ++i) entries_[i]->selected = true;
  };
  const auto deselectAll = [this] {
    for (auto& e : entries_) e->selected = false;
  };

  if (selectionAnchor < 0 || selectionAnchor >= count()) {
    clicked.selected = !clicked.selected;
    selectionAnchor = clicked.selected ? index : -1;
  } else if (ctrl && shift) {
    selectRange(selectionAnchor, index);
  } else if (ctrl) {
    clicked.selected = !clicked.selected;
    selectionAnchor = clicked.selected ? index : -1;
  } else if (shift) {
    deselectAll();
    selectRange(selectionAnchor, index);
    selectionAnchor = index;
  } else {
    deselectAll();
    clicked.selected = true;
    selectionAnchor = index;
  }
  selectionCommandsEnabled_ = true;
  display_->repaint();
}

void CubeList::ClickOutside() {
  for (auto& e : entries_) e->selected = false;
  selectionAnchor = -1;
  selectionCommandsEnabled_ = false;
  display_->repaint();
}

void CubeList::OpenCubeMenu(int index) {
  checkIndex(index);
  popupIndex = index;
  cubeMenuTransformsEnabled_ = true;
}

}  // namespace qd
