#pragma once

#include <string>
#include <vector>

// The files of a class's folder as the debrief takes them. Only recordings count: a recording
// begins with its seed line ("# seed N"; one whose seed is bad is a damaged recording, which its
// replay tells). Every other entry is skipped and said so, hidden files among them, and a file
// that cannot be read is listed with its error, for it may be a recording.
struct ClassFile {
  enum class Kind { kRecording, kUnreadable, kSkipped };
  Kind kind = Kind::kSkipped;
  std::string path;  // the folder's path, then the file's name
  std::string name;  // the file's name as it stands in the folder
  std::string note;  // of a skipped entry why, in Russian; of an unreadable one the read problem
};

// The folder's entries in the byte order of their names.
std::vector<ClassFile> ClassFiles(const std::string& folder);

// The names of a class's recordings on its pages, from their file names: the stem, or the whole
// name when another recording has the same stem (anna.txt, anna.keys), made distinct in any case;
// escaped as a message shows text, so always valid UTF-8.
std::vector<std::string> TraineeNames(const std::vector<std::string>& fileNames);
