#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The command line of krenot, krenot-replay and krenot-debrief, read with CLI11 but answered in
// the programs' own words: a usage error prints "PROGRAM: PROBLEM" and the usage on standard error
// and exits with 2; -h/--help prints the usage and --version "PROGRAM VERSION", both with 0.
// Words are taken in order and the first problem is the one named; --help and --version answer
// where they stand, so a problem after them is not looked at. Each option may be given once
// ("only one --seed may be given"). A word of the command line is quoted in a problem as Quoted
// shows it.
class CommandLine {
 public:
  CommandLine(std::string program, std::string usage);
  ~CommandLine();
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  // --NAME VALUE or --NAME=VALUE (-X VALUE, -XVALUE for a one-letter name): the word after the
  // name is the value, whatever it looks like. With
  // emptyProblem an empty value is refused with that text.
  void Value(const std::string& name, std::optional<std::string>& into,
             const std::string& emptyProblem = "");
  // --seed N, a seed as ParseSeed takes it; any other text is refused with
  // "--seed takes WHAT, not 'TEXT'".
  void Seed(std::optional<std::int32_t>& into, const std::string& what);
  // --NAME alone; --NAME=VALUE is refused ("'--NAME' takes no value").
  void Flag(const std::string& name, bool& into);
  // The one SCRIPT of a tool; a second is refused ("only one script may be given"). With
  // dashIsInput "-" names standard input; otherwise it is an unknown option, as every other
  // word that begins with '-' and names no option. A program without a script refuses any
  // other word ("unexpected argument 'WORD'").
  void Script(std::optional<std::string>& into, bool dashIsInput);

  // Reads argv. Nothing when the program goes on; otherwise the status to exit with, the usage
  // error, the usage or the version printed.
  std::optional<int> Parse(int argc, const char* const* argv);

  // Prints "PROGRAM: PROBLEM" and the usage on standard error; returns 2.
  int UsageError(const std::string& problem) const;

 private:
  void Take(const std::string& name, std::function<void(const std::string&)> take);

  struct Parser;
  std::unique_ptr<Parser> parser_;
};
