#pragma once

#include <string>
#include <string_view>

#include "tools/debrief/session_debrief.h"

// The debrief page: one self-contained HTML file, its pictures inline SVG, its session player's
// scripts and font inline, no file from outside.

// The page's mark of its maker, in its head: an existing file that holds it is a debrief page,
// which a new page may replace.
inline constexpr std::string_view kPageMarker =
    "<meta name=\"generator\" content=\"krenot-debrief\"/>";

// From the doctype to the opening of the body, with the style and, when a world is given, the
// city's drawing that every map uses; style adds to the page's own.
std::string PageStart(const std::string& title, const WorldState* city,
                      const std::string& style = "");
std::string PageEnd();

// The sections of one session: its summary with the chart of grades, then every day. Their ids
// begin with prefix, so that several sessions can share a page.
std::string SessionSections(const SessionDebrief& session, const std::string& source,
                            const std::string& prefix);
// The head of an item's column of points: "Пункт 4 (из 12)".
std::string ItemHeading(int item);
// The id of the session's summary section.
std::string SummaryId(const std::string& prefix);

// What a trainee's page in a class's folder adds: the way back to the class's index, and the
// error that cut the recording short, if one did. The page of one session has neither.
struct PageContext {
  std::string back;       // the index's address beside the page
  std::string className;  // as the index names the class
  std::string damage;     // one line
};

// A whole page for one session.
std::string SessionPage(const SessionDebrief& session, const std::string& source,
                        const PageContext& context = {});
