// The records of `quadrelle batch`: a result line of OUT.partial and the cube message a worker
// rank receives. Any bytes are a record or refused with the record's own error; a record taken
// into an entry and written again reads back to the same record.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "cli/BatchRecords.h"
#include "list/ListEntry.h"

namespace {

bool sameTexts(const qd::ManeuverTexts& a, const qd::ManeuverTexts& b) {
  return a.solverManeuver == b.solverManeuver && a.optimalManeuver == b.optimalManeuver &&
         a.twoPhaseLength == b.twoPhaseLength && a.optimalLength == b.optimalLength &&
         a.optimal == b.optimal;
}

void resultLine(std::string_view line) {
  qd::cli::BatchResult r;
  try {
    r = qd::cli::parseResultRecord(line);
  } catch (const qd::cli::ResumeError&) {
    return;
  }
  qd::ListEntry entry;
  qd::cli::applyResult(r, entry);
  if (!sameTexts(entry, r.texts)) qd::fuzz::broken("the entry did not take the record's texts");
  // The cube field is the list's key for the cube, compared as text: it comes back unchanged.
  const std::string written = qd::cli::resultRecord(r.index, entry);
  const std::string key = qd::cli::cubeKey(entry);
  const qd::cli::BatchResult back = qd::cli::parseResultRecord(written);
  if (back.index != r.index || !sameTexts(back.texts, r.texts) || back.cube != key)
    qd::fuzz::broken("a written record reads back otherwise:", written);
}

void cubeMessage(std::string_view message) {
  int index = -1;
  qd::ListEntry entry;
  try {
    entry = qd::cli::entryFromMessage(message, index);
  } catch (const std::runtime_error&) {
    return;
  }
  const std::string written = qd::cli::entryMessage(index, entry);
  int backIndex = -1;
  const qd::ListEntry back = qd::cli::entryFromMessage(written, backIndex);
  if (backIndex != index || back.facelets != entry.facelets || back.name != entry.name ||
      back.centerTwists != entry.centerTwists || back.centerTwistMode != entry.centerTwistMode ||
      !sameTexts(back, entry))
    qd::fuzz::broken("a written cube message reads back otherwise:", written);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qd::fuzz::buildCubeTables();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  resultLine(bytes);
  cubeMessage(bytes);
  return 0;
}
