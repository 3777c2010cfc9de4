// The finished cubes of a batch as text: one record per cube, with its index in IN, its cube
// and the maneuvers found. The records go to OUT.partial while a run across MPI ranks goes on,
// so a run that is stopped (a rank died, Ctrl-C) can be continued with --resume; a worker rank
// sends its result to rank 0 in the same form, and receives its cube as an entry message.
#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "list/ListEntry.h"

namespace qd {
class CubeList;
}

namespace qd::cli {

struct BatchJob;

// A resume file that cannot be used: the message says why. Nothing is solved or written.
class ResumeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A record whose maneuver does not solve its cube: the resume file was damaged or edited, and
// the message names its line.
class ResumeRecordDoesNotSolve : public ResumeError {
 public:
  using ResumeError::ResumeError;
};

// "OUT.partial".
std::filesystem::path partialFileName(const std::filesystem::path& out);
// The first line of a partial file: the solver and the options its results depend on.
std::string partialHeader(const BatchJob& job);

// The cube as a record names it: its facelet line, and its centre twists when they count.
std::string cubeKey(const ListEntry& entry);

struct BatchResult {
  int index = 0;        // in IN's list, from 0
  std::string cube;     // cubeKey
  ManeuverTexts texts;  // the maneuvers and lengths found (the name is not part of it)
};

// One line, ending in "\n".
std::string resultRecord(int index, const ListEntry& entry);
// Throws ResumeError for a line that is no record.
BatchResult parseResultRecord(std::string_view line);
// The entry takes the maneuvers and lengths of the result.
void applyResult(const BatchResult& result, ListEntry& entry);

// Reads a partial file written for `header`, and checks every record against `list`: an index
// inside it, the same cube there, maneuvers that solve it (else ResumeRecordDoesNotSolve). A last
// line without its line end (the run ended while it was written) is dropped. Throws ResumeError
// when the file cannot be read or does not fit, FileError when it cannot be opened.
std::map<int, BatchResult> readResumeFile(const std::filesystem::path& file,
                                          const std::string& header, const CubeList& list);

// The entry a worker rank solves: the cube, its centre twists and its texts.
std::string entryMessage(int index, const ListEntry& entry);
// Throws std::runtime_error for a message that is none.
ListEntry entryFromMessage(std::string_view message, int& index);

}  // namespace qd::cli
