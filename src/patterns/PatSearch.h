// The pattern search's worker: a thread one step below normal priority that runs the
// enumeration and hands every cube it finds to the main thread, waiting until the main thread
// has taken it. A stop request ends the work at the next step into the recursion; a cube
// already on its way to the main thread when the request comes is not handed over.
#pragma once

#include <functional>

#include "patterns/PatternEnumerator.h"
#include "platform/Thread.h"

namespace qd {

class PatSearch final : public Thread {
 public:
  // Runs on the main thread for every cube found; the worker waits meanwhile.
  using Report = std::function<void(const FaceletCube&)>;

  PatSearch(MainLoop& loop, const PatternSet& set, Report report);
  ~PatSearch() override;

  const PatternEnumerator& enumerator() const { return enumerator_; }

 protected:
  void execute() override;

 private:
  PatternEnumerator enumerator_;
  Report report_;
};

}  // namespace qd
