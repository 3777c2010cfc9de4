// The frame handler runs once per camera frame on the capture thread; at 30 frames a second it
// has well under 33 ms. This measures it on a 640 x 480 frame in both modes.
#include <benchmark/benchmark.h>

#include "support/ScanFrames.h"
#include "webcam/Scanner.h"

namespace {

void frameHandler(benchmark::State& state) {
  std::mt19937 rng(1);
  const qd::RgbImage frame = qd::test::renderFace({0, 1, 2, 3, 4, 5, 0, 1, 2}, {}, rng, 640, 480);
  qd::Scanner scanner(nullptr);
  scanner.setMode(state.range(0) ? qd::ScanMode::Automatic : qd::ScanMode::Interactive);
  qd::test::NullCanvas canvas;
  for (auto _ : state) scanner.SampleGrabberBuffer(frame.view(), canvas);
}
BENCHMARK(frameHandler)->Arg(0)->Arg(1)->ArgName("automatic");

}  // namespace
