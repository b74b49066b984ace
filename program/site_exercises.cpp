/*
 * Derives exercise names from file paths and writes the JSON index of the exercises.
 * SiteExerciseName cuts the folder and the suffix off a path and lets IsSiteExerciseName decide on
 * the rest. SiteExerciseIndex passes its texts through AppendString, so a quote or line break in a
 * title does not end the JSON string early.
 */
#include "program/site_exercises.h"

#include <cstdio>

namespace {

constexpr std::string_view kSuffix = ".toml";

// A JSON string; the text is UTF-8 already (TOML allows nothing else).
void AppendString(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    // Bytes of a multi-byte UTF-8 character are 0x80 and above; as signed chars they would be
    // negative and pass the test below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  out += '"';
}

}  // namespace

bool IsSiteExerciseName(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_';
    if (!plain) return false;
  }
  return true;
}

std::optional<std::string> SiteExerciseName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // The match is case-sensitive, and "b.c.toml" is refused further down, since a dot remains in
  // "b.c".
  if (!file.ends_with(kSuffix)) return std::nullopt;
  file.remove_suffix(kSuffix.size());
  if (!IsSiteExerciseName(file)) return std::nullopt;
  return std::string(file);
}

std::string SiteExerciseIndex(const std::vector<SiteExercise>& exercises) {
  std::string out = "[";
  for (const SiteExercise& site : exercises) {
    // Before the first object out holds only "[", so the comma comes from the second object on.
    if (out.size() > 1) out += ',';
    out += "\n{\"name\":";
    AppendString(out, site.name);
    out += ",\"title\":";
    AppendString(out, site.exercise.title);
    out += ",\"briefing\":";
    AppendString(out, site.exercise.briefing);
    out += ",\"seed\":" + std::to_string(site.exercise.seed);
    out += site.exercise.hints ? ",\"hints\":true}" : ",\"hints\":false}";
  }
  out += exercises.empty() ? "]\n" : "\n]\n";
  return out;
}
