/*
 * Walks a page once from left to right and returns the first breach of a strict subset of HTML as
 * a short message, or an empty string if it meets none. Text, comments, closing tags and opening
 * tags each move the position past themselves. Opening tags go on a stack that closing tags must
 * empty in reverse order, and the ids seen so far are kept to catch a repeat.
 */
#include "tests/tools/html_check.h"

#include <cctype>
#include <set>
#include <vector>

namespace {

// The cast matters because isalnum is undefined for a negative char, which a byte of UTF-8 text
// can be.
bool NameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == ':' || c == '_';
}

// An entity at text[i] ('&'): its length, or 0 when it is not one the page may use.
std::size_t EntityLength(const std::string& text, std::size_t i) {
  for (const char* e : {"&amp;", "&lt;", "&gt;", "&quot;"})
    if (text.compare(i, std::char_traits<char>::length(e), e) == 0)
      return std::char_traits<char>::length(e);
  // Decimal references need at least one digit and the semicolon: "&#39;" gives 5, while "&#;" and
  // the hexadecimal "&#x27;" give 0.
  if (text.compare(i, 2, "&#") == 0) {
    std::size_t k = i + 2;
    while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) ++k;
    if (k > i + 2 && k < text.size() && text[k] == ';') return k + 1 - i;
  }
  return 0;
}

std::string Where(const std::string& page, std::size_t i) {
  std::size_t line = 1;
  for (std::size_t k = 0; k < i && k < page.size(); ++k) line += page[k] == '\n';
  return " at line " + std::to_string(line);
}

}  // namespace

std::string HtmlProblem(const std::string& page) {
  std::vector<std::string> open;
  std::set<std::string> ids;
  std::size_t i = 0;
  if (page.rfind("<!DOCTYPE html>", 0) != 0) return "no doctype first";
  // Steps over the doctype, whose own '>' would otherwise be reported as bare.
  i = page.find('>') + 1;
  while (i < page.size()) {
    const char c = page[i];
    if (c == '&') {
      const std::size_t n = EntityLength(page, i);
      if (n == 0) return "a bare '&'" + Where(page, i);
      i += n;
      continue;
    }
    if (c == '>') return "a bare '>'" + Where(page, i);
    if (c != '<') {
      ++i;
      continue;
    }
    // Must come before the tag's name is read, since '!' is no name character and a comment would
    // be refused as opening no tag.
    if (page.compare(i, 4, "<!--") == 0) {
      const std::size_t end = page.find("-->", i);
      if (end == std::string::npos) return "an unclosed comment" + Where(page, i);
      i = end + 3;
      continue;
    }
    const bool closing = i + 1 < page.size() && page[i + 1] == '/';
    std::size_t k = i + (closing ? 2 : 1);
    const std::size_t nameStart = k;
    while (k < page.size() && NameChar(page[k])) ++k;
    const std::string name = page.substr(nameStart, k - nameStart);
    if (name.empty()) return "a '<' that opens no tag" + Where(page, i);
    if (closing) {
      if (k >= page.size() || page[k] != '>') return "a malformed </" + name + ">" + Where(page, i);
      // Only the innermost open tag may be closed, so "<b><i></b>" gives "</b> closes <i>". Names
      // are compared with their case.
      if (open.empty() || open.back() != name)
        return "</" + name + "> closes " + (open.empty() ? "nothing" : "<" + open.back() + ">") +
               Where(page, i);
      open.pop_back();
      i = k + 1;
      continue;
    }
    // Attributes: name="value", each value free of '<' and '"'.
    bool selfClosed = false;
    for (;;) {
      while (k < page.size() && std::isspace(static_cast<unsigned char>(page[k]))) ++k;
      if (k >= page.size()) return "an unclosed <" + name + ">" + Where(page, i);
      if (page[k] == '>') break;
      if (page.compare(k, 2, "/>") == 0) {
        selfClosed = true;
        // Moves onto the '>', so that both ways out of the loop leave k there and the tag ends at
        // k + 1.
        ++k;
        break;
      }
      const std::size_t attrStart = k;
      while (k < page.size() && NameChar(page[k])) ++k;
      const std::string attr = page.substr(attrStart, k - attrStart);
      // An attribute without a value, such as a plain "disabled", is refused here too.
      if (attr.empty() || k + 1 >= page.size() || page[k] != '=' || page[k + 1] != '"')
        return "an unquoted attribute in <" + name + ">" + Where(page, i);
      const std::size_t close = page.find('"', k + 2);
      if (close == std::string::npos) return "an unclosed attribute" + Where(page, i);
      const std::string value = page.substr(k + 2, close - k - 2);
      if (value.find('<') != std::string::npos) return "a '<' in an attribute" + Where(page, i);
      if (attr == "id" && !ids.insert(value).second) return "the id '" + value + "' twice";
      k = close + 1;
    }
    i = k + 1;
    // Never pushed, so an element without content has to be written "<br/>"; a plain "<br>" would
    // wait for its closing tag.
    if (selfClosed) continue;
    // A style's or a script's text is raw: it ends at its closing tag and may hold '<' and '&'.
    if (name == "style" || name == "script") {
      const std::string close = "</" + name + ">";
      const std::size_t end = page.find(close, i);
      if (end == std::string::npos) return "an unclosed <" + name + ">";
      // The closing tag is consumed here, which is why the name is not pushed.
      i = end + close.size();
      continue;
    }
    open.push_back(name);
  }
  if (!open.empty()) return "<" + open.back() + "> is never closed";
  return "";
}
