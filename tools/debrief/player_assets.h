#pragma once

#include <string_view>

// The files the debrief page's player is made of, built into the tool (the build writes their
// bytes into a source of its own): the browser build's screen drawing and text rendering, the
// player itself, its style, and the browser build's font cut down to the code page (empty when
// the build had no font tools: the page then draws in the browser's monospace font).
extern const std::string_view kScreenTextScript;
extern const std::string_view kScreenScript;
extern const std::string_view kScreenMirrorScript;
extern const std::string_view kPlayerScript;
extern const std::string_view kPlayerStyle;
extern const std::string_view kPlayerFont;  // WOFF2
