// What the cube list tells the window that shows it. Every call is a notification; the list
// works the same without a window, so each one does nothing by default.
#pragma once

#include <string>

namespace qd {

class ListDisplay {
 public:
  virtual ~ListDisplay() = default;

  virtual void repaint() {}
  // The count changed: recompute the scroll range and the content height.
  virtual void updateGeometry() {}
  virtual void scrollToTop() {}
  // Forget which rows were painted last, so the row controls are set up again.
  virtual void resetRowCache() {}
  virtual void hideRowControls() {}
  // The run/stop button of the entry's row: "Stop" while running is true, else "Run".
  virtual void setRunGlyph(int /*index*/, bool /*running*/) {}
  virtual void captionChanged(const std::string& /*caption*/) {}
  // The facelet editor's cube was changed by the list; with showPage, bring its page up too.
  virtual void faceletEditorChanged(bool /*showPage*/) {}
  // A long operation began or ended, or its busy text changed (CubeList::busy()).
  virtual void busyChanged() {}
};

}  // namespace qd
