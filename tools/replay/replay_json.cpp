/*
 * Builds the replay's two kinds of JSON line, screen and world state, by appending to a single
 * string. Obj supplies the braces and commas, and the WriteValue overloads pick a value's form by
 * its type, recursing through arrays and records. The lists in state_fields.h decide which record
 * fields appear, under which names and in what order. Both lines read the global World at the
 * moment of the call and are returned without a newline.
 */
#include "tools/replay/replay_json.h"

#include <cstdio>

#include "exercise/exercise_game.h"
#include "tools/replay/screen_text.h"
#include "tools/replay/state_fields.h"
#include "world/world_state.h"

namespace {

void AppendEscaped(std::string& out, const std::string& utf8) {
  out.push_back('"');
  for (const char c : utf8) {
    // Unsigned, so that UTF-8 bytes from 0x80 up pass through unchanged; as negative chars they
    // would count as below 0x20.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (u < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", u);
      out += buffer;
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
}

// Seventeen significant digits let a reader recover exactly the same double; 0.1 comes out as
// 0.10000000000000001.
std::string Real17(double v) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}

// The destructor writes the closing brace, so an Obj must go out of scope before its string is
// returned; hence the inner blocks in ScreenJson and StateJson. A copy would write a second brace.
class Obj {
 public:
  explicit Obj(std::string& out) : out_(out) { out_.push_back('{'); }
  ~Obj() { out_.push_back('}'); }
  Obj(const Obj&) = delete;
  Obj& operator=(const Obj&) = delete;
  // The caller must append exactly one value to the returned string before asking for the next
  // key. The name is written unescaped.
  std::string& Key(const char* name) {
    if (!first_) out_.push_back(',');
    first_ = false;
    out_.push_back('"');
    out_ += name;
    out_ += "\":";
    return out_;
  }
  void Int(const char* name, long long v) { Key(name) += std::to_string(v); }
  void Real(const char* name, double v) { Key(name) += Real17(v); }

 private:
  std::string& out_;
  bool first_ = true;
};

}  // namespace

std::string ScreenJson(const ScreenBytes& screen, int columns, int cursorColumn, int cursorRow) {
  std::string out;
  {
    Obj o(out);
    o.Key("kind") += "\"screen\"";
    o.Int("columns", columns);
    // This reference and attr below are the same output string, so each array has to be closed
    // before the next key is begun.
    std::string& text = o.Key("text");
    text.push_back('[');
    for (int r = 0; r < kScreenRows; ++r) {
      if (r > 0) text.push_back(',');
      AppendEscaped(text, ScreenRowText(screen, columns, r));
    }
    text.push_back(']');
    std::string& attr = o.Key("attr");
    attr.push_back('[');
    for (int r = 0; r < kScreenRows; ++r) {
      if (r > 0) attr.push_back(',');
      attr.push_back('"');
      for (int c = 0; c < columns; ++c) {
        char hex[3];
        // A cell is two bytes, the attribute second: with 80 columns, row 1, column 2 is cell 82
        // and its attribute byte 165.
        std::snprintf(hex, sizeof hex, "%02x",
                      screen[static_cast<std::size_t>(2 * (r * columns + c) + 1)]);
        attr += hex;
      }
      attr.push_back('"');
    }
    attr.push_back(']');
    o.Key("cursor") += "[" + std::to_string(cursorColumn) + "," + std::to_string(cursorRow) + "]";
    o.Int("day", World.clock.day);
    o.Int("minute", World.clock.minute);
  }
  return out;
}

namespace {

// Values of the state line, by type: numbers, arrays, and records through their field lists.
void WriteValue(std::string& out, std::int32_t v) {
  out += std::to_string(v);
}
void WriteValue(std::string& out, std::uint8_t v) {
  out += std::to_string(v);
}
void WriteValue(std::string& out, double v) {
  out += Real17(v);
}

// Declared ahead so that WriteSequence can find it for arrays of records: lookup by argument type
// would not search this unnamed namespace.
template <typename Record>
void WriteValue(std::string& out, const Record& record);

template <typename Sequence>
void WriteSequence(std::string& out, const Sequence& items) {
  out.push_back('[');
  bool first = true;
  for (const auto& item : items) {
    if (!first) out.push_back(',');
    first = false;
    WriteValue(out, item);
  }
  out.push_back(']');
}

template <typename T, int N>
void WriteValue(std::string& out, const OneBased<T, N>& items) {
  WriteSequence(out, items.items);
}
template <typename T, std::size_t N>
void WriteValue(std::string& out, const std::array<T, N>& items) {
  WriteSequence(out, items);
}
template <typename T>
void WriteValue(std::string& out, const std::vector<T>& items) {
  WriteSequence(out, items);
}

template <typename Record, typename Fields>
void WriteListed(Obj& o, const Record& record, const Fields& fields) {
  // The comma fold runs left to right, which keeps the list's order. Key, being an argument,
  // writes the name before WriteValue adds the value.
  std::apply(
      [&](const auto&... field) { (WriteValue(o.Key(field.name), record.*field.member), ...); },
      fields);
}

template <typename Record>
void WriteFields(Obj& o, const Record& record) {
  // GameClock, for one, prints three fields and leaves out two, so a sixth would stop the build.
  static_assert(EveryFieldDecided<Record>(),
                "a field of this record is neither printed nor left out of the state line");
  WriteListed(o, record, StateFields<Record>::printed);
}

template <typename Record>
void WriteValue(std::string& out, const Record& record) {
  Obj o(out);
  WriteFields(o, record);
}

}  // namespace

std::string StateJson() {
  std::string out;
  {
    Obj o(out);
    o.Key("kind") += "\"state\"";
    using Fields = StateFields<WorldState>;
    // The world goes out in pieces through WriteListed, which has no check of its own.
    static_assert(EveryFieldDecided<WorldState>(),
                  "a world field is neither printed nor left out of the state line");
    // Writing the clock's fields into the outer object puts day, minute and dayEnded at the top
    // level instead of in a nested record.
    WriteFields(o, World.clock);
    WriteListed(o, World, Fields::beforeSeed);
    // An exercise's world has a generator of its own; the one the game draws from then serves
    // the trainee's actions alone.
    if (ExerciseGameRunning()) {
      o.Int("randomSeed", ExerciseWorldSeed());
      o.Int("actionsSeed", RandomSeed);
    } else {
      o.Int("randomSeed", RandomSeed);
    }
    WriteListed(o, World, Fields::printed);
    o.Real("averageGrade", AverageGrade);
  }
  return out;
}
