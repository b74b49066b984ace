#include "tools/replay/replay_json.h"

#include <cstdio>

#include "encoding/cp866.h"
#include "world/world_state.h"

namespace {

void AppendEscaped(std::string& out, const std::string& utf8) {
  out.push_back('"');
  for (const char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (u < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", u);
      out += buffer;
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
}

std::string Real17(double v) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return buffer;
}

class Obj {
 public:
  explicit Obj(std::string& out) : out_(out) { out_.push_back('{'); }
  ~Obj() { out_.push_back('}'); }
  Obj(const Obj&) = delete;
  Obj& operator=(const Obj&) = delete;
  std::string& Key(const char* name) {
    if (!first_) out_.push_back(',');
    first_ = false;
    out_.push_back('"');
    out_ += name;
    out_ += "\":";
    return out_;
  }
  void Int(const char* name, long long v) { Key(name) += std::to_string(v); }
  void Real(const char* name, double v) { Key(name) += Real17(v); }

 private:
  std::string& out_;
  bool first_ = true;
};

template <typename Array>
void IntArray(std::string& out, const Array& a, int from, int to) {
  out.push_back('[');
  for (int i = from; i <= to; ++i) {
    if (i > from) out.push_back(',');
    out += std::to_string(a[i]);
  }
  out.push_back(']');
}

template <typename Array>
void RealArray(std::string& out, const Array& a, int from, int to) {
  out.push_back('[');
  for (int i = from; i <= to; ++i) {
    if (i > from) out.push_back(',');
    out += Real17(a[i]);
  }
  out.push_back(']');
}

}  // namespace

std::string ScreenJson(const ScreenBytes& screen, int columns, int cursorColumn, int cursorRow) {
  std::string out;
  {
    Obj o(out);
    o.Key("kind") += "\"screen\"";
    o.Int("columns", columns);
    std::string& text = o.Key("text");
    text.push_back('[');
    for (int r = 0; r < kScreenRows; ++r) {
      if (r > 0) text.push_back(',');
      std::string row;
      for (int c = 0; c < columns; ++c) {
        const std::uint8_t ch = screen[static_cast<std::size_t>(2 * (r * columns + c))];
        AppendUtf8(row, ch == 0 ? U' ' : Cp866ToUnicode(ch));
      }
      AppendEscaped(text, row);
    }
    text.push_back(']');
    std::string& attr = o.Key("attr");
    attr.push_back('[');
    for (int r = 0; r < kScreenRows; ++r) {
      if (r > 0) attr.push_back(',');
      attr.push_back('"');
      for (int c = 0; c < columns; ++c) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x",
                      screen[static_cast<std::size_t>(2 * (r * columns + c) + 1)]);
        attr += hex;
      }
      attr.push_back('"');
    }
    attr.push_back(']');
    o.Key("cursor") += "[" + std::to_string(cursorColumn) + "," + std::to_string(cursorRow) + "]";
    o.Int("day", World.clock.day);
    o.Int("minute", World.clock.minute);
  }
  return out;
}

std::string StateJson() {
  std::string out;
  {
    Obj o(out);
    o.Key("kind") += "\"state\"";
    o.Int("day", World.clock.day);
    o.Int("minute", World.clock.minute);
    o.Int("dayEnded", World.clock.dayEnded);
    o.Int("timeCharged", World.timeCharged);
    o.Int("randomSeed", RandomSeed);
    {
      const WeatherSeries& w = World.weatherSeries;
      std::string& s = o.Key("weatherSeries");
      Obj series(s);
      RealArray(series.Key("temperature"), w.temperature, 1, kWeatherPoints);
      RealArray(series.Key("pressure"), w.pressure, 1, kWeatherPoints);
      RealArray(series.Key("windDirection"), w.windDirection, 1, kWeatherPoints);
      RealArray(series.Key("windSpeed"), w.windSpeed, 1, kWeatherPoints);
      RealArray(series.Key("rain"), w.rain, 1, kWeatherPoints);
    }
    {
      const WeatherState& w = World.weather;
      Obj weather(o.Key("weather"));
      weather.Int("temperature", w.temperature);
      weather.Int("pressure", w.pressure);
      weather.Real("windDirection", w.windDirection);
      weather.Real("windSpeed", w.windSpeed);
      weather.Int("raining", w.raining);
      weather.Int("calmMinutes", w.calmMinutes);
    }
    IntArray(o.Key("calmHours"), World.calmHours, 0, 24);
    IntArray(o.Key("meteoReportTaken"), World.meteoReportTaken, 1, kWeatherPoints);
    {
      std::string& s = o.Key("sources");
      s.push_back('[');
      for (int i = 1; i <= kSourceCount; ++i) {
        if (i > 1) s.push_back(',');
        const EmissionSource& src = World.sources[i];
        Obj so(s);
        RealArray(so.Key("regime"), src.regime, 1, kPeriodCount);
        so.Int("regimeChangeAt", src.regimeChangeAt);
        so.Int("accidentStart", src.accidentStart);
        so.Int("accidentEnd", src.accidentEnd);
        so.Int("labAccepted", src.labAccepted);
      }
      s.push_back(']');
    }
    {
      std::string& s = o.Key("stations");
      s.push_back('[');
      for (int k = 1; k <= kStationCount; ++k) {
        if (k > 1) s.push_back(',');
        const ControlStation& st = World.stations[k];
        Obj so(s);
        so.Int("workFrom", st.workFrom);
        so.Int("failAt", st.failAt);
        so.Int("repairedAt", st.repairedAt);
        so.Int("nextFailAt", st.nextFailAt);
        so.Int("working", st.working);
      }
      s.push_back(']');
    }
    {
      Obj crew(o.Key("crew"));
      crew.Int("station", World.crew.station);
      crew.Int("busyUntil", World.crew.busyUntil);
    }
    {
      std::string& s = o.Key("labs");
      s.push_back('[');
      for (int l = 1; l <= kLabCount; ++l) {
        if (l > 1) s.push_back(',');
        const MobileLab& lab = World.labs[l];
        Obj lo(s);
        lo.Int("task", lab.task);
        lo.Int("x", lab.x);
        lo.Int("y", lab.y);
        lo.Int("source", lab.source);
        lo.Int("arriveAt", lab.arriveAt);
        lo.Int("workEndAt", lab.workEndAt);
        lo.Int("backAt", lab.backAt);
      }
      s.push_back(']');
    }
    {
      std::string& s = o.Key("analysisLog");
      s.push_back('[');
      for (const AnalysisEntry& entry : World.analysisLog) {
        if (s.back() != '[') s.push_back(',');
        Obj e(s);
        e.Int("endAt", entry.endAt);
        e.Int("source", entry.source);
      }
      s.push_back(']');
    }
    {
      std::string& s = o.Key("sampleLog");
      s.push_back('[');
      for (const SampleEntry& entry : World.sampleLog) {
        if (s.back() != '[') s.push_back(',');
        Obj e(s);
        e.Int("endAt", entry.endAt);
        e.Int("x", entry.x);
        e.Int("y", entry.y);
      }
      s.push_back(']');
    }
    o.Real("averageGrade", AverageGrade);
  }
  return out;
}
