// The option table entries and the parsed command line of one command.
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qd::cli {

// Bad input on the command line or in the operands: exit code 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct OptionSpec {
  std::string longName;   // "data-dir", given as --data-dir
  char shortName = 0;     // 't' for -t; 0 for none
  std::string valueName;  // "DIR"; empty for a flag that takes no value
  std::string help;
};

class ParsedArgs {
 public:
  bool has(std::string_view longName) const;
  // The value given last; nullopt when the option is absent.
  std::optional<std::string> value(std::string_view longName) const;
  // Every value in the order given.
  std::vector<std::string> values(std::string_view longName) const;
  // The value as a whole number in [min, max]; `fallback` when absent. UsageError otherwise.
  int intValue(std::string_view longName, int fallback, int min, int max) const;
  const std::vector<std::string>& operands() const { return operands_; }

 private:
  friend ParsedArgs parseArgs(const std::vector<OptionSpec>&, const std::vector<std::string>&);
  std::map<std::string, std::vector<std::string>, std::less<>> options_;
  std::vector<std::string> operands_;
};

// The one name of `names` that `given` was most likely meant to be: the nearest within two
// typing slips (a letter wrong, missing, extra or two letters swapped; one slip for names of
// up to four letters), or the only name it begins; empty when there is none or no single one.
std::string nearestName(std::string_view given, const std::vector<std::string>& names);
// "; did you mean 'NAME'?" for nearestName, or "".
std::string didYouMean(std::string_view given, const std::vector<std::string>& names,
                       std::string_view prefix = "");

// Accepts --name VALUE, --name=VALUE, -n VALUE, -nVALUE, flags as --name or -n, and "--" before
// operands that start with '-'. Throws UsageError for an unknown option, a missing value or a
// value given to a flag.
ParsedArgs parseArgs(const std::vector<OptionSpec>& options, const std::vector<std::string>& args);

}  // namespace qd::cli
