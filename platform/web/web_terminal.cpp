#include "platform/web/web_terminal.h"

#include <emscripten.h>

#include "encoding/cp866.h"
#include "platform/recorded_key_list.h"
#include "platform/recording_terminal.h"
#include "platform/system_clock.h"
#include "platform/web/browser_keys.h"

namespace {

WebTerminal* current = nullptr;

// The recording's keys, as far as the page has asked.
RecordedKeyList recordedKeys;

// The page's side lives in Module.krenot (web/page.js). A key travels as its code, plus 256 when
// it is extended; -1 means none.
EM_JS(void, PageShowFrame,
      (const std::uint8_t* bytes, int count, int columns, int cursorColumn, int cursorRow), {
        Module.krenot.present(HEAPU8.slice(bytes, bytes + count), columns, cursorColumn, cursorRow);
      });

EM_JS(int, PageTakeKey, (), { return Module.krenot.takeKey(); });

// Suspends the game until a key comes; the page's event loop runs meanwhile.
EM_ASYNC_JS(int, PageWaitForKey, (), { return await Module.krenot.nextKey(); });

EM_JS(void, PageGameOver, (int status, const char* message),
      { Module.krenot.gameOver(status, UTF8ToString(message)); });

KeyPress KeyFromPage(int packed) {
  return KeyPress{static_cast<std::uint8_t>(packed & 0xFF), (packed & 0x100) != 0};
}

int PackKey(const KeyPress& key) {
  return key.code | (key.extended ? 0x100 : 0);
}

}  // namespace

WebTerminal::WebTerminal(const SessionRecording& recording) : recording_(recording) {
  current = this;
}

WebTerminal::~WebTerminal() {
  if (current == this) current = nullptr;
}

void WebTerminal::Present(const ScreenFrame& frame) {
  wait_ = frame.wait;
  PageShowFrame(frame.bytes->data(), static_cast<int>(frame.bytes->size()), frame.columns,
                frame.cursorColumn, frame.cursorRow);
}

KeyPress WebTerminal::ReadKey() {
  // Keys typed while the game was busy are taken at once, without suspending.
  int packed = PageTakeKey();
  if (packed < 0) packed = PageWaitForKey();
  return KeyFromPage(packed);
}

TimeOfDay WebTerminal::Now() {
  return SystemTimeOfDay();
}

void ShowGameOver(int status, const std::string& message) {
  PageGameOver(status, message.c_str());
}

// Called by the page's script.
extern "C" {

// The key for a keydown event (modifiers: 1 Ctrl, 2 Alt, 4 Meta, 8 AltGraph), packed as above.
EMSCRIPTEN_KEEPALIVE int krenot_decode_key(const char* key, int modifiers) {
  const std::optional<KeyPress> decoded = DecodeBrowserKey(BrowserKeyEvent{
      key, (modifiers & 1) != 0, (modifiers & 2) != 0, (modifiers & 4) != 0, (modifiers & 8) != 0});
  return decoded ? PackKey(*decoded) : -1;
}

// The code point drawn for a cell byte: the console's own code page, so page and game agree.
EMSCRIPTEN_KEEPALIVE int krenot_glyph(int byte) {
  return byte == 0 ? ' ' : static_cast<int>(Cp866ToUnicode(static_cast<std::uint8_t>(byte)));
}

// The scenario being played, -1 before the game has started.
EMSCRIPTEN_KEEPALIVE int krenot_seed() {
  return current != nullptr ? current->recording().seed().value_or(-1) : -1;
}

// The words of the help line for what the game waits for now (UTF-8); empty while it works and
// before it has started. The words are literals, so the text outlives the call.
EMSCRIPTEN_KEEPALIVE const char* krenot_help_line() {
  return current != nullptr ? KeyWaitHelp(current->wait()).data() : "";
}

// The session so far as a key script krenot-replay plays; empty before the seed is known.
EMSCRIPTEN_KEEPALIVE const char* krenot_recording() {
  return current != nullptr && current->recording().seed() ? current->recording().text().c_str()
                                                           : "";
}

// The keys the recording holds so far (it brings the list up to date), and key i of them (from 0)
// as its token and its time in milliseconds (-1 for none): what a class game sends its server.
EMSCRIPTEN_KEEPALIVE int krenot_key_count() {
  if (current == nullptr) return 0;
  recordedKeys.Update(current->recording().text());
  return static_cast<int>(recordedKeys.size());
}

EMSCRIPTEN_KEEPALIVE const char* krenot_key_token(int i) {
  return i >= 0 && static_cast<std::size_t>(i) < recordedKeys.size()
             ? recordedKeys[static_cast<std::size_t>(i)].token.c_str()
             : "";
}

// A double: a month of play passes what an int holds.
EMSCRIPTEN_KEEPALIVE double krenot_key_time(int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= recordedKeys.size()) return -1;
  return static_cast<double>(recordedKeys[static_cast<std::size_t>(i)].time.value_or(-1));
}

}  // extern "C"
