// The "Maneuver Window": the ordered list of cubes every tool of the program ends in. Entries
// are ListEntries owned by the list, numbered from 1 on screen, each with its position on the
// list bitmap. This class holds the list, its state and the operations that add, remove and
// select entries; the cube-menu, edit-menu and row commands and the files are built on it in
// their own files. Everything here runs on the main thread.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cube/RandomSource.h"
#include "list/ListDisplay.h"
#include "list/ListEntry.h"

namespace qd {

class Canvas;
class MainLoop;
class SearchDrivers;
class Ui;

// Rows are 108 pixels apart, the first one 8 pixels from the top of the list bitmap.
constexpr int kRowHeight = 108;
constexpr int kFirstRowTop = 8;
constexpr int kEntryLeft = 5;
constexpr int kEntryFaceletSize = 4;

inline constexpr char kListTitle[] = "Maneuver Window";
inline constexpr char kUntitledFile[] = "untitled.txt";

// "<file name> - Quadrelle 4.64", the window caption for a list loaded from or saved to file.
std::string captionFor(const std::filesystem::path& file);

// The menu options the list reads. All start unchecked.
struct ListOptions {
  bool isomorphyIncludesInversion = false;  // "Isomorphy Includes Inversion"
  bool skipIsomorphicsWhenLoading = false;  // "Skip Isomorphics when Loading from File"
  bool useCenterFaceletTwists = false;      // the facelet editor's "Use Center Facelet Twists"
};

class CubeList {
 public:
  CubeList(Ui& ui, MainLoop& loop);
  CubeList(const CubeList&) = delete;
  CubeList& operator=(const CubeList&) = delete;
  // Frees the entries and their search objects without waiting for messages: the window has
  // run CloseList before, so no search is left running.
  ~CubeList();

  // ---- connections ----
  void setSearchDrivers(SearchDrivers* drivers) { drivers_ = drivers; }
  bool searchDriversConnected() const { return drivers_ != nullptr; }
  // The drivers; std::logic_error when none are connected.
  SearchDrivers& drivers() const;
  void setDisplay(ListDisplay* display) { display_ = display ? display : &noDisplay_; }
  ListDisplay& display() const { return *display_; }
  // The facelet editor's cube, which random cubes are made in and entries are transferred to.
  // Without an editor the list uses a cube of its own.
  void setEditorCube(FaceletCube* cube) { editorCube_ = cube ? cube : &ownEditorCube_; }
  FaceletCube& editorCube() const { return *editorCube_; }
  Ui& ui() const { return ui_; }
  MainLoop& loop() const { return loop_; }
  RandomSource& random() { return random_; }

  // Called by AddCube before a cube is added: the web server's clean-up of a full list. It
  // decides whether the server is active and over its maxCubes, waits, selects everything and
  // calls DeleteSelected.
  std::function<void(CubeList&)> webServerCleanup;
  // Now, in days, for the optimal solver's elapsed time.
  std::function<double()> clock;
  // The bitmap the entries draw on (null without a window).
  Canvas* canvas = nullptr;

  // ---- entries ----
  int count() const { return static_cast<int>(entries_.size()); }
  bool empty() const { return entries_.empty(); }
  // std::out_of_range for an index outside 0..count-1.
  ListEntry& entry(int index);
  const ListEntry& entry(int index) const;

  // The only way to add an entry: a copy of source goes to the end of the list, with the centre
  // twists of source when useCenterTwists, else without any (its centre twists do not count,
  // whatever source's mode). Returns false when nothing was added (the question about an
  // isomorphic entry was answered No, or the silent check found one).
  bool AddCube(const ListEntry& source, bool showSolver, bool startSearch, bool askIfIsomorphic,
               int displayMask, bool useCenterTwists);
  // A cube without texts (the facelet editor's, a random one) becomes an entry the same way.
  bool AddCube(const FaceletCube& cube, bool showSolver, bool startSearch, bool askIfIsomorphic,
               int displayMask, bool useCenterTwists) {
    return AddCube(ListEntry(cube), showSolver, startSearch, askIfIsomorphic, displayMask,
                   useCenterTwists);
  }
  // While the display is held (loading thousands of cubes), AddCube does not redraw the window
  // per entry; the caller redraws when it shows progress, and once at the end.
  void holdDisplay() { ++displayHolds_; }
  void releaseDisplay();
  // source is isomorphic to entry `index` under the list's options. `probe` is a scratch copy
  // of the cube in question (IsIsomorphic writes to its savedFacelets).
  bool isIsomorphicToEntry(FaceletCube& probe, int index) const;

  // Removes every selected entry, stopping their searches first.
  void DeleteSelected();
  // Cube menu "Remove Cube".
  void RemoveCube(int index);
  // While an operation holds list positions (the symmetry search records where its classes
  // begin), removing entries is refused with this text, shown in a message box; empty
  // otherwise.
  std::string removalRefusal;
  // "Clear Main Window"; with ask and unsaved changes, asks first. False when refused. An
  // emptied list no longer belongs to the file it came from: it is "untitled.txt" again.
  bool ClearList(bool ask);
  // The window closes: every entry goes, searches stopped.
  void CloseList();
  // Puts the entries in the given order (a permutation of 0..count-1); the n-th slot keeps its
  // place on the bitmap, so entries move with the slots. A new order marks the list modified.
  void reorder(const std::vector<int>& order);

  // ---- long operations ----
  // An operation that adds or loads many cubes hands control to the message loop as it goes.
  // While one runs, the list is busy: the commands that would change the list under it (or read
  // it half made) are off, closing is refused, and the window shows that it is busy with the
  // operation's text. The first of nested operations keeps its text.
  class LongOperation {
   public:
    LongOperation(CubeList& list, std::string text);
    ~LongOperation();
    LongOperation(const LongOperation&) = delete;
    LongOperation& operator=(const LongOperation&) = delete;
    // The text of how far the operation has come; ignored for a nested one.
    void setText(std::string text);

   private:
    CubeList& list_;
    const bool outer_;
  };
  bool busy() const { return busyDepth_ > 0; }
  // What the running long operation is doing; empty while none runs.
  const std::string& busyText() const { return busyText_; }

  // ---- selection ----
  void ClickEntry(int index, bool shift, bool ctrl);
  void ClickOutside();
  // A right click on an entry: the cube menu opens for it; the selection stays.
  void OpenCubeMenu(int index);
  void selectAll();
  bool anySelected() const;
  // The list popup's selection items ("Delete selected Cubes", "Start Search for Selected
  // Cubes...", ...) and the cube menu's rotation, reflection and inversion items.
  bool selectionCommandsEnabled() const { return selectionCommandsEnabled_; }
  bool cubeMenuTransformsEnabled() const { return cubeMenuTransformsEnabled_; }

  // ---- state ----
  const std::string& caption() const { return caption_; }
  void setCaption(const std::string& caption);
  // The caption for currentFileName.
  void resetCaption() { setCaption(captionFor(currentFileName)); }
  // What the window's title bar shows: the caption, with "*" in front while the list holds
  // changes that are not saved.
  std::string windowTitle() const;

  // Set by every change of the entries, their order or their names; cleared by saving and when
  // the list becomes empty.
  bool modified = false;
  std::filesystem::path currentFileName = kUntitledFile;
  int selectionAnchor = -1;
  int popupIndex = -1;
  bool isomorphismCheck = true;
  // Set by ESC in the main window; long operations clear it when they start and watch it.
  bool cancelRequested = false;
  ListOptions options;

 private:
  void checkIndex(int index) const;
  // Shows removalRefusal when it is set; true then.
  bool removalRefused();
  // Steps 1 and 3 of AddCube: false when the cube is not to be added.
  bool passesIsomorphismCheck(FaceletCube& probe, bool ask);
  // Asks the searches of the marked entries to stop, handles their last messages, frees them.
  void stopAndFreeSearches(const std::vector<ListEntry*>& entries);
  // The common end of DeleteSelected and RemoveCube; removedAny when the count dropped.
  void afterRemoval(bool scrollToTopWhenEmpty, bool removedAny);

  Ui& ui_;
  MainLoop& loop_;
  SearchDrivers* drivers_ = nullptr;
  ListDisplay noDisplay_;
  ListDisplay* display_ = &noDisplay_;
  FaceletCube ownEditorCube_;
  FaceletCube* editorCube_ = &ownEditorCube_;
  RandomSource random_;
  std::vector<std::unique_ptr<ListEntry>> entries_;
  std::string caption_;
  bool selectionCommandsEnabled_ = false;
  bool cubeMenuTransformsEnabled_ = false;
  int displayHolds_ = 0;
  int busyDepth_ = 0;
  std::string busyText_;
};

}  // namespace qd
