// The whole game on arbitrary keys. The first byte picks the scenario's seed (0..240, as the
// clock gives); every further byte is a key: the named keys the game acts on, digits, letters,
// + and -, End, and now and then any code at all. Besides not crashing or tripping a sanitizer,
// every return to the main menu must find every dialog closed: no saved screen left behind.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "console/console.h"
#include "console/text_window.h"
#include "frame/game.h"
#include "frame/play_session.h"
#include "platform/data_files.h"
#include "platform/scripted_terminal.h"

namespace {

constexpr KeyPress kKeys[] = {
    {kKeyEnter, false}, {kKeyEsc, false},  {kKeySpace, false}, {kKeyBackspace, false},
    {kKeyTab, false},   {kKeyPlus, false}, {kKeyMinus, false}, {kKeyUp, true},
    {kKeyDown, true},   {kKeyLeft, true},  {kKeyRight, true},  {kKeyHome, true},
    {kKeyPgUp, true},   {kKeyPgDn, true},  {kKeyDel, true},    {kKeyIns, true},
    {'0', false},       {'1', false},      {'5', false},       {'9', false},
    {'.', false},       {'a', false},      {'x', false},       {kKeyEnd, true},
};
constexpr std::size_t kNamed = sizeof kKeys / sizeof kKeys[0];

KeyPress KeyOf(std::uint8_t byte, std::uint8_t next) {
  // Most bytes are keys the game acts on; the rest carry any code, plain or extended.
  if (byte < 4 * kNamed) return kKeys[byte % kNamed];
  return KeyPress{next == 0 ? std::uint8_t{1} : next, (byte & 1) != 0};
}

// Every dialog restores the screen it saved before the main menu comes back.
class MenuDepth : public GameWatcher {
 public:
  void AtMainMenu() override {
    if (SavedScreenDepth() != 0) {
      std::fprintf(stderr, "game keys: %d saved screens left at the main menu\n",
                   SavedScreenDepth());
      std::abort();
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const bool dataFound = [] {
    SetDataDirectories({KRENOT_DATA_DIR});
    return true;
  }();
  (void)dataFound;
  std::vector<KeyPress> keys;
  for (std::size_t i = 1; i < size; ++i) {
    const std::uint8_t next = i + 1 < size ? data[i + 1] : 0;
    const KeyPress key = KeyOf(data[i], next);
    if (data[i] >= 4 * kNamed) ++i;  // the code came from the next byte
    keys.push_back(key);
  }
  // The start-up pages first, so the keys reach the game.
  std::vector<KeyPress> script = {
      {kKeySpace, false}, {kKeySpace, false}, {kKeySpace, false}, {kKeyEsc, false}};
  script.insert(script.end(), keys.begin(), keys.end());
  ScriptedTerminal terminal;
  terminal.AddKeys(script);
  MenuDepth watcher;
  GameOptions options;
  options.seed = data[0] % 241;
  options.watcher = &watcher;
  const SessionResult result = PlaySession(terminal, options);
  if (result.ending == SessionResult::Ending::kFatal) {
    std::fprintf(stderr, "game keys: fatal error: %s\n", result.message.c_str());
    std::abort();
  }
  return 0;
}
