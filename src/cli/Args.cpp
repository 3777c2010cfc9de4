#include "cli/Args.h"

#include <algorithm>
#include <charconv>

#include "cube/MessageQuote.h"

namespace qd::cli {

bool ParsedArgs::has(std::string_view longName) const {
  return options_.find(longName) != options_.end();
}

std::optional<std::string> ParsedArgs::value(std::string_view longName) const {
  auto it = options_.find(longName);
  if (it == options_.end() || it->second.empty()) return std::nullopt;
  return it->second.back();
}

std::vector<std::string> ParsedArgs::values(std::string_view longName) const {
  auto it = options_.find(longName);
  return it == options_.end() ? std::vector<std::string>{} : it->second;
}

int ParsedArgs::intValue(std::string_view longName, int fallback, int min, int max) const {
  auto text = value(longName);
  if (!text) return fallback;
  int v = 0;
  auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
  const bool whole = end == text->data() + text->size();
  // A whole number too long for an int is still a number, just far outside the range.
  const bool tooLarge = ec == std::errc::result_out_of_range && whole;
  if (!tooLarge && (ec != std::errc() || !whole)) {
    throw UsageError("--" + std::string(longName) + " needs a whole number, not '" +
                     messageQuote(*text) + "'");
  }
  if (tooLarge || v < min || v > max) {
    throw UsageError("--" + std::string(longName) + " is out of range: it must be from " +
                     std::to_string(min) + " to " + std::to_string(max) + ", not " +
                     messageQuote(*text));
  }
  return v;
}

namespace {

// Optimal string alignment distance: insertions, deletions, substitutions and swaps of two
// neighbours each count one.
size_t typingDistance(std::string_view a, std::string_view b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

std::string nearestName(std::string_view given, const std::vector<std::string>& names) {
  if (given.empty()) return {};
  std::string best;
  size_t bestDistance = std::string::npos;
  bool tie = false;
  for (const std::string& name : names) {
    const size_t d = typingDistance(given, name);
    if (d < bestDistance) {
      best = name;
      bestDistance = d;
      tie = false;
    } else if (d == bestDistance && name != best) {
      tie = true;
    }
  }
  const size_t allowed = given.size() <= 4 ? 1 : 2;
  if (!best.empty() && bestDistance <= allowed && !tie) return best;
  // "opt" for "optimal": the only name that begins so.
  std::string begun;
  for (const std::string& name : names) {
    if (given.size() < 2 || name.rfind(given, 0) != 0) continue;
    if (!begun.empty()) return {};
    begun = name;
  }
  return begun;
}

std::string didYouMean(std::string_view given, const std::vector<std::string>& names,
                       std::string_view prefix) {
  const std::string name = nearestName(given, names);
  return name.empty() ? std::string() : "; did you mean '" + std::string(prefix) + name + "'?";
}

ParsedArgs parseArgs(const std::vector<OptionSpec>& options, const std::vector<std::string>& args) {
  ParsedArgs parsed;
  auto byLong = [&](std::string_view name) -> const OptionSpec* {
    for (const auto& o : options) {
      if (o.longName == name) return &o;
    }
    return nullptr;
  };
  auto byShort = [&](char c) -> const OptionSpec* {
    for (const auto& o : options) {
      if (o.shortName != 0 && o.shortName == c) return &o;
    }
    return nullptr;
  };

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      parsed.operands_.insert(parsed.operands_.end(), args.begin() + i + 1, args.end());
      break;
    }
    if (arg.size() < 2 || arg[0] != '-') {
      parsed.operands_.push_back(arg);
      continue;
    }
    const OptionSpec* declared;
    std::optional<std::string> attached;  // the value written into the same argument
    std::string shown;                    // the option as the user wrote it, for messages
    if (arg[1] == '-') {
      std::string_view body(arg);
      body.remove_prefix(2);
      auto eq = body.find('=');
      std::string_view name = body.substr(0, eq);
      if (eq != std::string_view::npos) attached = std::string(body.substr(eq + 1));
      declared = byLong(name);
      shown = "--" + std::string(name);
    } else {
      declared = byShort(arg[1]);
      if (arg.size() > 2) attached = arg.substr(2);
      shown = arg.substr(0, 2);
    }
    if (!declared) {
      std::vector<std::string> names;
      for (const OptionSpec& o : options) names.push_back(o.longName);
      const std::string given = shown.rfind("--", 0) == 0 ? shown.substr(2) : "";
      throw UsageError("unknown option '" + shown + "'" +
                       (given.empty() ? "" : didYouMean(given, names, "--")));
    }
    std::vector<std::string>& slot = parsed.options_[declared->longName];
    if (declared->valueName.empty()) {
      if (attached) throw UsageError("option '" + shown + "' takes no value");
      continue;
    }
    if (attached) {
      slot.push_back(*attached);
    } else if (i + 1 < args.size()) {
      slot.push_back(args[++i]);
    } else {
      throw UsageError("option '" + shown + "' needs a value (" + declared->valueName + ")");
    }
  }
  return parsed;
}

}  // namespace qd::cli
