// A CUBE operand of `quadrelle solve`: any text is either a cube no solver will refuse or a
// fault to report, and its JSON and message forms are made without a fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "cli/Json.h"
#include "cube/CubeCheck.h"
#include "cube/MessageQuote.h"
#include "cube/Notation.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qd::fuzz::buildCubeTables();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const qd::CubeInput input = qd::readCubeInput(text);
  if (input.cube) {
    if (const auto fault = qd::cubeFault(*input.cube))
      qd::fuzz::broken("accepted a cube with a fault:", *fault);
  } else if (input.fault.empty()) {
    qd::fuzz::broken("refused a cube without saying why");
  }
  (void)qd::cli::jsonString(text);
  if (qd::messageQuote(text).size() > 4 * qd::kMaxQuotedChars + 3)
    qd::fuzz::broken("quoted more than it may");
  return 0;
}
