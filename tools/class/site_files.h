#pragma once

#include <optional>
#include <string>
#include <string_view>

// The static files of the site's folder, and nothing outside it: a path with "..", a hidden
// name, a link that leads out of the folder or anything but a regular file is not served.

// The file an address path names inside root ("/" is index.html), or nothing.
std::optional<std::string> SiteFile(const std::string& root, std::string_view path);
// The content type of a file by its name's ending.
std::string ContentTypeOf(std::string_view file);
