/*
 * Turns an address path into a real file inside the site's folder and picks a content type by the
 * name's ending. The path is checked first as text, part by part, and then as the file system
 * resolves it. A missing file and a refused one both give nothing, so the caller cannot tell them
 * apart.
 */
#include "tools/class/site_files.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::optional<std::string> SiteFile(const std::string& root, std::string_view path) {
  if (path.empty() || path.front() != '/') return std::nullopt;
  std::string relative(path.substr(1));
  if (relative.empty()) relative = "index.html";
  // Each part a plain name: no "..", no hidden file, no empty part, no backslash.
  std::size_t start = 0;
  // The <= lets a trailing slash be seen: "a/" gives "a" and then an empty part at 2, which is
  // refused.
  while (start <= relative.size()) {
    const std::size_t end = std::min(relative.find('/', start), relative.size());
    const std::string_view part = std::string_view(relative).substr(start, end - start);
    if (part.empty() || part.front() == '.' || part.find('\\') != std::string_view::npos ||
        part.find('\0') != std::string_view::npos)
      return std::nullopt;
    start = end + 1;
  }
  std::error_code error;
  const fs::path base = fs::canonical(root, error);
  if (error) return std::nullopt;
  const fs::path file = fs::canonical(base / relative, error);
  if (error || !fs::is_regular_file(file, error)) return std::nullopt;
  // The file as resolved, links followed, must still lie inside the folder.
  const auto [rootEnd, fileAt] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
  // The comparison goes name by name, so /srv/site2 is not taken to lie inside /srv/site.
  if (rootEnd != base.end()) return std::nullopt;
  return file.string();
}

std::string ContentTypeOf(std::string_view file) {
  struct Type {
    std::string_view ending;
    const char* type;
  };
  static constexpr Type kTypes[] = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".woff2", "font/woff2"},
      {".txt", "text/plain; charset=utf-8"},
      {".csv", "text/csv; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".toml", "text/plain; charset=utf-8"},
  };
  // Endings match by exact case, so "A.PNG" gets the general type below.
  for (const Type& type : kTypes)
    if (file.size() >= type.ending.size() &&
        file.substr(file.size() - type.ending.size()) == type.ending)
      return type.type;
  return "application/octet-stream";
}
