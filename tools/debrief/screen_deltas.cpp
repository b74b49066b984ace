/*
 * Writes the difference between two screens as bytes and applies it again. A delta is a count of
 * runs, then for each run the cells skipped since the previous one, its length, a mode byte and
 * the data of two planes. Characters and attributes are coded apart because often only one of them
 * changes or repeats. Deltas hold differences alone, so they must be applied in order, each to the
 * screen it was made from.
 */
#include "tools/debrief/screen_deltas.h"

#include <array>

namespace {

// Unchanged cells shorter than this between two changes are carried inside one run: a run's
// own header costs about as much.
constexpr int kLongestGap = 3;

// These values are stored in the deltas, two bits for each plane, so renumbering them would make
// existing data unreadable.
enum PlaneMode : std::uint8_t { kSame = 0, kFill = 1, kLiteral = 2, kRepeats = 3 };

// Seven bits a byte, the lowest first, with the high bit set while more follow: 300 becomes 0xAC
// 0x02.
void PutCount(std::uint32_t n, std::vector<std::uint8_t>& out) {
  while (n >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(n & 0x7f) | 0x80);
    n >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(n));
}

bool GetCount(const std::vector<std::uint8_t>& data, std::size_t& at, std::uint32_t& n) {
  n = 0;
  // Reads five bytes at most. Data that ends too soon, or a fifth byte that still announces
  // another, gives false.
  for (int shift = 0; shift < 32; shift += 7) {
    if (at >= data.size()) return false;
    const std::uint8_t b = data[at++];
    n |= static_cast<std::uint32_t>(b & 0x7f) << shift;
    if ((b & 0x80) == 0) return true;
  }
  return false;
}

// One plane of a run (plane 0 the characters, 1 the attributes) in its cheapest mode.
struct PlaneCode {
  PlaneMode mode = kSame;
  std::vector<std::uint8_t> data;
};

// Tries the modes from the shortest: no data, one byte, pairs of count and byte, then the bytes as
// they are. The run AAAAAB makes the pairs 5 A 1 B, four bytes against six, so kRepeats wins. AB
// would take four against two and stays literal; a tie also goes to literal.
PlaneCode EncodePlane(const ScreenBytes& before, const ScreenBytes& after, int first, int length,
                      int plane) {
  const auto byteAt = [&](const ScreenBytes& s, int cell) {
    return s[static_cast<std::size_t>(2 * cell + plane)];
  };
  PlaneCode code;
  bool same = true;
  bool fill = true;
  for (int c = first; c < first + length; ++c) {
    same = same && byteAt(before, c) == byteAt(after, c);
    fill = fill && byteAt(after, c) == byteAt(after, first);
  }
  if (same) return code;
  if (fill) {
    code.mode = kFill;
    code.data.push_back(byteAt(after, first));
    return code;
  }
  std::vector<std::uint8_t> repeats;
  for (int c = first; c < first + length;) {
    int end = c + 1;
    while (end < first + length && byteAt(after, end) == byteAt(after, c)) ++end;
    PutCount(static_cast<std::uint32_t>(end - c), repeats);
    repeats.push_back(byteAt(after, c));
    c = end;
  }
  if (repeats.size() < static_cast<std::size_t>(length)) {
    code.mode = kRepeats;
    code.data = std::move(repeats);
    return code;
  }
  code.mode = kLiteral;
  for (int c = first; c < first + length; ++c) code.data.push_back(byteAt(after, c));
  return code;
}

bool CellChanged(const ScreenBytes& before, const ScreenBytes& after, int cell) {
  const auto at = static_cast<std::size_t>(2 * cell);
  return before[at] != after[at] || before[at + 1] != after[at + 1];
}

// A kSame plane leaves the screen's own bytes standing, so screen must hold the earlier picture.
bool ApplyPlane(const std::vector<std::uint8_t>& data, std::size_t& at, int mode, int first,
                int length, int plane, ScreenBytes& screen) {
  const auto put = [&](int cell, std::uint8_t b) {
    screen[static_cast<std::size_t>(2 * cell + plane)] = b;
  };
  switch (mode) {
    case kSame:
      return true;
    case kFill:
      if (at >= data.size()) return false;
      for (int c = first; c < first + length; ++c) put(c, data[at]);
      ++at;
      return true;
    case kLiteral:
      // The subtraction cannot wrap: at is advanced only after a check against the size.
      if (data.size() - at < static_cast<std::size_t>(length)) return false;
      for (int c = first; c < first + length; ++c) put(c, data[at++]);
      return true;
    default:
      break;
  }
  // Each count must be at least 1 and fit in what is left of the run, so put stays inside it and
  // the pairs fill it exactly.
  for (int c = first; c < first + length;) {
    std::uint32_t n = 0;
    if (!GetCount(data, at, n) || n == 0 || n > static_cast<std::uint32_t>(first + length - c) ||
        at >= data.size())
      return false;
    for (std::uint32_t k = 0; k < n; ++k) put(c++, data[at]);
    ++at;
  }
  return true;
}

}  // namespace

void AppendScreenDelta(const ScreenBytes& before, const ScreenBytes& after,
                       std::vector<std::uint8_t>& out) {
  // The runs: changed cells, with short stretches of unchanged ones between them taken in.
  std::vector<std::array<int, 2>> runs;  // first cell, length
  for (int cell = 0; cell < kScreenCells; ++cell) {
    if (!CellChanged(before, after, cell)) continue;
    // With cells 10 and 14 changed, the gap is 14 - 11 = 3 and they form one run of five cells.
    // With 10 and 15 it is 4, and a second run starts.
    if (!runs.empty() && cell - (runs.back()[0] + runs.back()[1]) <= kLongestGap) {
      runs.back()[1] = cell + 1 - runs.back()[0];
    } else {
      runs.push_back({cell, 1});
    }
  }
  // Two equal screens give a single zero byte.
  PutCount(static_cast<std::uint32_t>(runs.size()), out);
  int end = 0;
  for (const auto& [first, length] : runs) {
    PutCount(static_cast<std::uint32_t>(first - end), out);
    PutCount(static_cast<std::uint32_t>(length), out);
    const PlaneCode characters = EncodePlane(before, after, first, length, 0);
    const PlaneCode attributes = EncodePlane(before, after, first, length, 1);
    // Characters take the low two bits, attributes the next two: literal characters with filled
    // attributes give 2 + 4 = 6.
    out.push_back(static_cast<std::uint8_t>(characters.mode | attributes.mode << 2));
    out.insert(out.end(), characters.data.begin(), characters.data.end());
    out.insert(out.end(), attributes.data.begin(), attributes.data.end());
    end = first + length;
  }
}

// On success at stands just past this delta, so deltas laid end to end can be read one after
// another. On false the screen may already be partly changed and at moved on.
bool ApplyScreenDelta(const std::vector<std::uint8_t>& data, std::size_t& at, ScreenBytes& screen) {
  std::uint32_t runs = 0;
  if (!GetCount(data, at, runs)) return false;
  std::uint32_t end = 0;
  for (std::uint32_t r = 0; r < runs; ++r) {
    std::uint32_t skip = 0;
    std::uint32_t length = 0;
    if (!GetCount(data, at, skip) || !GetCount(data, at, length) || at >= data.size()) return false;
    // Summed in 64 bits, as two 32-bit counts could wrap round and pass the check against
    // kScreenCells.
    const std::uint64_t first = std::uint64_t{end} + skip;
    if (length == 0 || first + length > kScreenCells) return false;
    const int mode = data[at++];
    // Two modes of two bits fill the values 0 to 15, so a higher one is no mode byte.
    if (mode > 15) return false;
    const int start = static_cast<int>(first);
    const int cells = static_cast<int>(length);
    if (!ApplyPlane(data, at, mode & 3, start, cells, 0, screen) ||
        !ApplyPlane(data, at, mode >> 2, start, cells, 1, screen))
      return false;
    end = static_cast<std::uint32_t>(first + length);
  }
  return true;
}
