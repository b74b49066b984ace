#pragma once

#include <string>

// A small well-formedness check of a page written as XHTML-style HTML: every element closed in
// order (or written <x/>), attributes quoted, no raw '<' in text, only known entities, ids unique;
// the text of a style or a script is raw to its closing tag. Returns what is wrong first, or
// nothing.
std::string HtmlProblem(const std::string& page);
