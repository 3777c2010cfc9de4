// A CUBE operand of `quadrelle solve`: any text is either a cube no solver will refuse or a
// fault to report, and its JSON and message forms are made without a fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "cli/Json.h"
#include "cli/MessageQuote.h"
#include "cli/SolveCommand.h"
#include "search/CubeCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qd::fuzz::buildCubeTables();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const qd::cli::CubeInput input = qd::cli::readCubeInput(text);
  if (input.cube) {
    if (const auto fault = qd::cubeFault(*input.cube))
      qd::fuzz::broken("accepted a cube with a fault:", *fault);
  } else if (input.fault.empty()) {
    qd::fuzz::broken("refused a cube without saying why");
  }
  (void)qd::cli::jsonString(text);
  if (qd::cli::messageQuote(text).size() > 4 * qd::cli::kMaxQuotedChars + 3)
    qd::fuzz::broken("quoted more than it may");
  return 0;
}
