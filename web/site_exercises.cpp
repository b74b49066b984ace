// krenot-site-exercises FILE...: checks the exercises of the browser build's site and prints
// their index for the page (program/site_exercises.h), an empty one for no files. scripts/web.sh
// runs it over exercises/*.toml: a file the game would refuse stops the build, not a trainee.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/message_text.h"
#include "program/exercise_setup.h"
#include "program/site_exercises.h"
#include "program/tool_output.h"

int main(int argc, char** argv) {
  std::vector<SiteExercise> exercises;
  for (int i = 1; i < argc; ++i) {
    const std::string path = argv[i];
    const std::optional<std::string> name = SiteExerciseName(path);
    if (!name) {
      std::fprintf(stderr,
                   "krenot-site-exercises: '%s': the page names an exercise by its file's name, "
                   "letters, digits, - and _ before .toml\n",
                   Escaped(path).c_str());
      return 2;
    }
    if (std::any_of(exercises.begin(), exercises.end(),
                    [&](const SiteExercise& e) { return e.name == *name; })) {
      std::fprintf(stderr, "krenot-site-exercises: '%s': a second exercise named '%s'\n",
                   Escaped(path).c_str(), name->c_str());
      return 2;
    }
    ExerciseFile file = ReadExerciseFile(path);
    if (!file.exercise) {
      std::fprintf(stderr, "krenot-site-exercises: %s\n", file.error.c_str());
      return 2;
    }
    exercises.push_back(SiteExercise{*name, std::move(*file.exercise)});
  }
  std::sort(exercises.begin(), exercises.end(),
            [](const SiteExercise& a, const SiteExercise& b) { return a.name < b.name; });
  ToolOutput out = StandardOutput();
  Put(out, SiteExerciseIndex(exercises));
  if (!Finish(out)) {
    std::fprintf(stderr, "krenot-site-exercises: %s\n",
                 OutputProblemText(out, "standard output").c_str());
    return kOutputFailedStatus;
  }
  return 0;
}
