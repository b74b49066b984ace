#include "program/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "platform/key_script.h"
#include "platform/message_text.h"

#ifndef KRENOT_VERSION
#define KRENOT_VERSION "unknown"
#endif

namespace {

// CLI11 reads "--NAME=" as the name alone, which would take the next word as its value, where it
// spells an empty value. The mark, which no one types, keeps it so wherever the word lands (the
// value of its own option, or the whole value of the option before it) and comes off there.
constexpr char kEmptyValueMark = '\x1f';

std::string Unmarked(std::string word) {
  if (!word.empty() && word.back() == kEmptyValueMark) word.pop_back();
  return word;
}

// Where the reading stops: at a problem, or at --help or --version, which answer there.
struct Stop {
  enum class Kind { kProblem, kHelp, kVersion };
  Kind kind = Kind::kProblem;
  std::string problem;
  // The words CLI11 had left over before it (operands, unknown options): they come first.
  std::size_t leftOverBefore = 0;
};

}  // namespace

struct CommandLine::Parser {
  std::string program;
  std::string usage;
  CLI::App app;
  // The options that take a value, by the name they are given with.
  std::set<std::string> names;
  // The options given so far: each may be given once.
  std::set<std::string> given;
  std::optional<std::string>* script = nullptr;
  bool dashIsInput = false;
  std::optional<Stop> stop;

  // Only the first stop counts: CLI11 reads on, but the words are taken in order.
  void StopAt(Stop::Kind kind, std::string problem = "") {
    if (!stop) stop = Stop{kind, std::move(problem), app.remaining_size()};
  }

  // False, and the problem noted, when the option was given before: a second value would be
  // dropped without a word, as an unknown option would be.
  bool FirstTime(const std::string& name) {
    if (given.insert(name).second) return true;
    StopAt(Stop::Kind::kProblem, "only one " + name + " may be given");
    return false;
  }

  // A left-over word: the script, or the problem it is.
  std::optional<std::string> Operand(const std::string& word) {
    if (!word.empty() && word[0] == '-' && !(word == "-" && dashIsInput))
      return "unknown option " + Quoted(word);
    if (script == nullptr) return "unexpected argument " + Quoted(word);
    if (*script) return "only one script may be given";
    *script = word;
    return std::nullopt;
  }
};

CommandLine::CommandLine(std::string program, std::string usage)
    : parser_(std::make_unique<Parser>()) {
  Parser& p = *parser_;
  p.program = std::move(program);
  p.usage = std::move(usage);
  // The usage text is the program's own, and words CLI11 does not know are named here.
  p.app.set_help_flag();
  p.app.allow_extras();
  p.app.add_flag_callback("-h,--help", [&p] { p.StopAt(Stop::Kind::kHelp); })
      ->disable_flag_override()
      ->trigger_on_parse();
  p.app.add_flag_callback("--version", [&p] { p.StopAt(Stop::Kind::kVersion); })
      ->disable_flag_override()
      ->trigger_on_parse();
}

CommandLine::~CommandLine() = default;

void CommandLine::Value(const std::string& name, std::optional<std::string>& into,
                        const std::string& emptyProblem) {
  Parser& p = *parser_;
  Take(name, [&p, &into, emptyProblem](const std::string& value) {
    if (value.empty() && !emptyProblem.empty()) {
      p.StopAt(Stop::Kind::kProblem, emptyProblem);
    } else {
      into = value;
    }
  });
}

void CommandLine::Seed(std::optional<std::int32_t>& into, const std::string& what) {
  Parser& p = *parser_;
  Take("--seed", [&p, &into, what](const std::string& text) {
    if (const std::optional<std::int32_t> seed = ParseSeed(text)) {
      into = *seed;
    } else {
      p.StopAt(Stop::Kind::kProblem, "--seed takes " + what + ", not " + Quoted(text));
    }
  });
}

void CommandLine::Take(const std::string& name, std::function<void(const std::string&)> take) {
  Parser& p = *parser_;
  p.names.insert(name);
  p.app
      .add_option_function<std::string>(
          name,
          [&p, name, take = std::move(take)](const std::string& value) {
            if (p.FirstTime(name)) take(Unmarked(value));
          })
      ->trigger_on_parse();
}

void CommandLine::Flag(const std::string& name, bool& into) {
  Parser& p = *parser_;
  p.app
      .add_flag_callback(name,
                         [&p, name, &into] {
                           if (p.FirstTime(name)) into = true;
                         })
      ->disable_flag_override()
      ->trigger_on_parse();
}

void CommandLine::Script(std::optional<std::string>& into, bool dashIsInput) {
  parser_->script = &into;
  parser_->dashIsInput = dashIsInput;
}

std::optional<int> CommandLine::Parse(int argc, const char* const* argv) {
  Parser& p = *parser_;
  const std::vector<std::string> words(argv + std::min(argc, 1), argv + argc);
  // CLI11 takes the words from the back of the list and leaves there those it has not read.
  std::vector<std::string> unread;
  for (auto word = words.rbegin(); word != words.rend(); ++word) {
    const bool emptyValue = word->rfind("--", 0) == 0 && word->back() == '=' &&
                            p.names.count(word->substr(0, word->size() - 1)) != 0;
    unread.push_back(emptyValue ? *word + kEmptyValueMark : *word);
  }
  try {
    p.app.parse(unread);
  } catch (const CLI::ParseError&) {
    // Only an option stops CLI11 here, at the last word it took: a value missing at the end, or
    // a flag given one.
    const std::string& word = words[words.size() - std::min(words.size(), unread.size() + 1)];
    const std::size_t equals = word.find('=');
    p.StopAt(Stop::Kind::kProblem, equals == std::string::npos
                                       ? word + " needs a value"
                                       : Quoted(word.substr(0, equals)) + " takes no value");
  }
  const std::vector<std::string> leftOver = p.app.remaining();
  const std::size_t first = p.stop ? p.stop->leftOverBefore : leftOver.size();
  for (std::size_t i = 0; i < first && i < leftOver.size(); ++i)
    if (const std::optional<std::string> problem = p.Operand(Unmarked(leftOver[i])))
      return UsageError(*problem);
  if (!p.stop) return std::nullopt;
  switch (p.stop->kind) {
    case Stop::Kind::kHelp:
      std::fputs(p.usage.c_str(), stdout);
      return 0;
    case Stop::Kind::kVersion:
      std::printf("%s %s\n", p.program.c_str(), KRENOT_VERSION);
      return 0;
    case Stop::Kind::kProblem:
      break;
  }
  return UsageError(p.stop->problem);
}

int CommandLine::UsageError(const std::string& problem) const {
  std::fprintf(stderr, "%s: %s\n%s", parser_->program.c_str(), problem.c_str(),
               parser_->usage.c_str());
  return 2;
}
