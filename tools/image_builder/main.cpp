// krenot-image-builder TEXT COLOURS OUTPUT: builds one 4004-byte screen-image record from its
// readable sources (see image_source.h). Any source it cannot convert stops the build with the
// file and line named.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/image_builder/image_source.h"

namespace {

// Binary mode hands over the bytes unchanged, carriage returns included; SplitSourceLines drops
// those before a line break. An empty file gives an empty text, not a failure.
bool ReadAll(const std::string& path, std::string& contents) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: krenot-image-builder TEXT COLOURS OUTPUT\n");
    return 2;
  }
  const std::string textPath = argv[1];
  const std::string coloursPath = argv[2];
  const std::string outputPath = argv[3];
  std::string text;
  std::string colours;
  for (const std::string* path : {&textPath, &coloursPath}) {
    // The path's address, not its text, picks the string to fill, so naming one file twice still
    // fills both.
    if (!ReadAll(*path, path == &textPath ? text : colours)) {
      std::fprintf(stderr, "krenot-image-builder: cannot read %s\n", path->c_str());
      return 1;
    }
  }
  const BuildResult built = BuildScreenImage(textPath, text, coloursPath, colours);
  if (!built.ok) {
    std::fprintf(stderr, "krenot-image-builder: %s\n", built.error.c_str());
    return 1;
  }
  // Opened only after the build has succeeded, so a source with an error leaves an existing output
  // file as it was.
  std::ofstream out(outputPath, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(built.image.record.data()),
            static_cast<std::streamsize>(built.image.record.size()));
  // Closing flushes what is still buffered, so a write error that shows only then is caught by the
  // test below.
  out.close();
  if (!out) {
    std::remove(outputPath.c_str());
    std::fprintf(stderr, "krenot-image-builder: cannot write %s\n", outputPath.c_str());
    return 1;
  }
  return 0;
}
