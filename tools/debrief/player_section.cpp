/*
 * Assembles the session player as one HTML string: the style, the notes, the buttons, empty
 * elements, the data and the scripts. PlayerData and the film's screen changes travel apart, each
 * deflated and then written in base64 into a script element of type text/plain, which the browser
 * keeps as text and does not run. Inline scripts run as the parser reaches them, so the elements
 * and both data blocks stand before the four scripts and are already in the document when those
 * start.
 */
#include "tools/debrief/player_section.h"

#include <vector>

#include "tools/debrief/player_assets.h"
#include "tools/debrief/player_data.h"

namespace {

// A script inline. The embedded files never hold "</script": the test of the page makes sure.
std::string Script(std::string_view text) {
  // The text goes in unescaped, because a browser does not decode character references inside a
  // script element.
  return "<script>\n" + std::string(text) + "</script>\n";
}

// With no font embedded there is no @font-face rule at all. Otherwise the font sits in the style
// sheet as a data: URL, so nothing is fetched, and font-display:block has the browser hold the
// text back while the font loads instead of first drawing it in another one.
std::string FontFace() {
  if (kPlayerFont.empty()) return "";
  const std::vector<std::uint8_t> bytes(kPlayerFont.begin(), kPlayerFont.end());
  return "@font-face{font-family:\"Krenot Mono\";src:url(data:font/woff2;base64," + Base64(bytes) +
         ") format(\"woff2\");font-display:block}\n";
}

// The data-jump values are spelled as browsers name keys in KeyboardEvent.key, so a button and its
// key share one name. The aria-pressed values give the starting state: paused, at speed ×1.
constexpr const char* kControls =
    "<div class=\"player-controls\" role=\"toolbar\" aria-label=\"Управление записью\">"
    "<button type=\"button\" data-jump=\"Home\" title=\"К началу дня, ещё раз — к началу "
    "предыдущего (Home)\">« День</button>"
    "<button type=\"button\" data-jump=\"PageUp\" title=\"Действие назад (PgUp)\">‹ "
    "Действие</button>"
    "<button type=\"button\" data-jump=\"ArrowLeft\" title=\"Клавиша назад (←)\">◀ Клавиша</button>"
    "<button type=\"button\" id=\"player-play\" aria-pressed=\"false\">▶ Играть</button>"
    "<button type=\"button\" data-jump=\"ArrowRight\" title=\"Клавиша вперёд (→)\">Клавиша "
    "▶</button>"
    "<button type=\"button\" data-jump=\"PageDown\" title=\"Действие вперёд (PgDn)\">Действие "
    "›</button>"
    "<button type=\"button\" data-jump=\"End\" title=\"К началу следующего дня (End)\">День "
    "»</button>"
    "<span class=\"player-speeds\">Скорость: "
    "<button type=\"button\" data-speed=\"1\" aria-pressed=\"true\">×1</button>"
    "<button type=\"button\" data-speed=\"4\" aria-pressed=\"false\">×4</button>"
    "<button type=\"button\" data-speed=\"16\" aria-pressed=\"false\">×16</button></span>"
    "</div>\n";

// The seven swatches follow TimelineMarker::Kind in its order, from kAction to kReport. A kind
// added there needs a swatch here too, or its markers go unexplained.
constexpr const char* kKey =
    "<p class=\"note player-key\">На шкале дня (6:00–22:00): "
    "<span style=\"background:#1f5fbf\"></span>действие"
    "<span style=\"background:#d73027\"></span>авария"
    "<span style=\"background:#7b3294\"></span>станция"
    "<span style=\"background:#74add1\"></span>дождь"
    "<span style=\"background:#1a9850\"></span>срок: выполнено"
    "<span style=\"background:#000\"></span>срок: не выполнено"
    "<span style=\"background:#e07b00\"></span>справка; красная черта — где запись сейчас. "
    "Наведите на метку, чтобы прочесть её, щёлкните, чтобы перейти.</p>\n";

}  // namespace

std::string PlayerSection(const SessionDebrief& session) {
  // Without frames the style, the font and the scripts are left out as well, so such a page does
  // not grow.
  if (session.film.frames.empty()) return "";
  // All of it is one expression, in page order. The note on tempo depends on film.timed. Base64
  // has no '<' in its alphabet, so neither data block can end its script element early. The deltas
  // are bytes while Deflated takes characters, so a string_view is laid over the vector without
  // copying it.
  return "<section class=\"player\" id=\"player\" aria-labelledby=\"player-heading\">\n"
         "<h2 id=\"player-heading\">Что видел стажёр: запись сеанса</h2>\n<style>\n" +
         FontFace() + std::string(kPlayerStyle) +
         "</style>\n<p class=\"note\">Экран стажёра перед каждой клавишей, как в игре. Клавиши "
         "(щёлкните по экрану): ← → — клавиша назад и вперёд, PgUp PgDn — действие, Home — "
         "начало дня (ещё раз — предыдущего), End — начало следующего дня, пробел — пуск и "
         "пауза. " +
         (session.film.timed ? std::string("Темп — как у стажёра; ")
                             : std::string("В записи нет времени клавиш: ровный темп; ")) +
         "паузы дольше 30 с при просмотре сокращены до 30 с. Справа — истина в начале "
         "текущего действия (записана для каждого действия при разборе).</p>\n" +
         kControls +
         "<p id=\"player-status\" class=\"player-status\"></p>\n<div class=\"player-body\">"
         "<div class=\"player-console\"><canvas id=\"player-screen\" tabindex=\"0\" "
         "role=\"application\" aria-label=\"Экран стажёра 80×25: ← → клавиша, PgUp PgDn действие, "
         "Home End день, пробел — пуск и пауза\"></canvas></div>"
         "<aside id=\"player-truth\" class=\"player-truth\" aria-label=\"Истина\"></aside>"
         "</div>\n<div id=\"player-timelines\" class=\"player-timelines\"></div>\n" +
         kKey +
         "<pre id=\"player-text\" class=\"for-screen-readers\" role=\"region\" "
         "aria-label=\"Экран стажёра текстом\"></pre>\n"
         "<div id=\"player-changes\" class=\"for-screen-readers\" aria-live=\"polite\"></div>\n"
         "<script type=\"text/plain\" id=\"player-data\">" +
         Base64(Deflated(PlayerData(session))) +
         "</script>\n<script type=\"text/plain\" id=\"player-screens\">" +
         Base64(Deflated(std::string_view(reinterpret_cast<const char*>(session.film.deltas.data()),
                                          session.film.deltas.size()))) +
         "</script>\n" + Script(kScreenTextScript) + Script(kScreenScript) +
         Script(kScreenMirrorScript) + Script(kPlayerScript) +
         "<noscript><p class=\"note\">Для просмотра записи нужен JavaScript.</p></noscript>\n"
         "</section>\n";
}
