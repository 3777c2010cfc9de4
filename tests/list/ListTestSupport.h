// A cube list on a headless loop with a scripted Ui, and recorders for what the list tells its
// window and its search drivers.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cube/CubiCube.h"
#include "list/CubeList.h"
#include "list/SearchDrivers.h"
#include "platform/HeadlessMainLoop.h"
#include "platform/ScriptedUi.h"
#include "support/CubeSetup.h"

namespace qd::test {

// Records every call as "<call> <entry name>"; a search "exists" from its create call until
// freeSearches.
class RecordingDrivers final : public SearchDrivers {
 public:
  bool hasTwoPhase(const ListEntry& e) const override { return twoPhase.count(&e) > 0; }
  void createTwoPhase(ListEntry& e) override {
    twoPhase.insert(&e);
    log.push_back("createTwoPhase " + e.name);
  }
  bool twoPhaseExhausted(const ListEntry&) const override { return exhausted; }
  void startTwoPhasePass(ListEntry& e) override { log.push_back("startTwoPhasePass " + e.name); }
  void stopTwoPhase(ListEntry& e) override {
    log.push_back("stopTwoPhase " + e.name);
    if (onStop) onStop();
  }
  bool hasOptimal(const ListEntry& e) const override { return optimal.count(&e) > 0; }
  void createOptimal(ListEntry& e) override {
    optimal.insert(&e);
    log.push_back("createOptimal " + e.name);
  }
  void startOrResumeOptimal(ListEntry& e) override {
    log.push_back("startOrResumeOptimal " + e.name);
    startedAmongSeveral.push_back(severalOptimal);
  }
  void setSeveralOptimal(bool several) override { severalOptimal = several; }
  void stopOptimal(ListEntry& e) override {
    log.push_back("stopOptimal " + e.name);
    if (onStop) onStop();
  }
  void freeSearches(ListEntry& e) override {
    twoPhase.erase(&e);
    optimal.erase(&e);
    log.push_back("freeSearches " + e.name);
  }

  std::set<const ListEntry*> twoPhase, optimal;
  bool exhausted = false;
  // Whether each optimal start came while several were being started together.
  bool severalOptimal = false;
  std::vector<bool> startedAmongSeveral;
  std::function<void()> onStop;
  std::vector<std::string> log;
};

class RecordingDisplay final : public ListDisplay {
 public:
  void scrollToTop() override { ++scrolls; }
  void hideRowControls() override { ++hides; }
  void setRunGlyph(int index, bool running) override { glyphs.push_back({index, running}); }
  void captionChanged(const std::string& caption) override { captions.push_back(caption); }
  void faceletEditorChanged(bool showPage) override { editorShown += showPage ? 1 : 0; }
  void repaint() override { ++repaints; }
  void busyChanged() override { ++busyChanges; }

  int scrolls = 0, hides = 0, editorShown = 0, repaints = 0, busyChanges = 0;
  std::vector<std::pair<int, bool>> glyphs;
  std::vector<std::string> captions;
};

class ListTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { ensureCubeTables(); }
  void SetUp() override {
    list.setDisplay(&display);
    list.random().seed(20240611);
  }

  // A cube made by a maneuver, named.
  static ListEntry cubeOf(const std::string& maneuver, const std::string& name = {}) {
    ListEntry c(maneuver);
    c.name = name;
    return c;
  }
  // Adds without the isomorphism check, so that equal cubes can stand for different entries.
  void add(const ListEntry& c) {
    const bool check = list.isomorphismCheck;
    list.isomorphismCheck = false;
    EXPECT_TRUE(list.AddCube(c, false, false, false, 0, false));
    list.isomorphismCheck = check;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (int i = 0; i < list.count(); ++i) out.push_back(list.entry(i).name);
    return out;
  }

  HeadlessMainLoop loop;
  ScriptedUi ui;
  RecordingDisplay display;
  RecordingDrivers drivers;  // connected by the tests that need a solver
  CubeList list{ui, loop};
};

}  // namespace qd::test
