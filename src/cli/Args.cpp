#include "cli/Args.h"

#include <charconv>

#include "cli/MessageQuote.h"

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
    if (!declared) throw UsageError("unknown option '" + shown + "'");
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
