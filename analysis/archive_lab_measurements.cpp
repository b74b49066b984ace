#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "analysis/archive.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/scoped_screen.h"
#include "console/screen_rows.h"
#include "console/text_layout.h"
#include "console/text_window.h"
#include "run/shown_telling.h"
#include "world/analysis_log.h"
#include "world/dispersion.h"
#include "world/predicates.h"
#include "world/world_state.h"

namespace {

constexpr int kWindowMinutes = 180;
constexpr int kTitleRow = 3;
constexpr int kFirstBodyRow = 4;
constexpr int kLastRow = 25;
constexpr int kBodyRows = kLastRow - kFirstBodyRow + 1;
// A section's heading, rule and column heads above its records, and the rule below them.
constexpr int kSectionFrameRows = 4;
// The enterprise section without records: its heading, its notice and a blank row.
constexpr int kNoAnalysesRows = 3;
constexpr int kSampleRuleWidth = 74;
constexpr int kAnalysisRuleWidth = 46;

struct SampleRow {
  SampleEntry entry;
  Concentrations measured;
};

struct AnalysisRow {
  AnalysisEntry entry;
  Real emission = 0;
};

// One screen of the answer: the records [from, to) of each section it shows, and how many
// records are still to come on later screens.
struct LabPage {
  bool showSamples = false;
  int samplesFrom = 0;
  int samplesTo = 0;
  bool showAnalyses = false;
  int analysesFrom = 0;
  int analysesTo = 0;
  int recordsLeft = 0;
};

// Within three hours of the asked moment, both bounds excluded, and already in.
bool Qualifies(std::int32_t e, std::int32_t t) {
  return t - kWindowMinutes < e && e < t + kWindowMinutes && e < World.clock.minute;
}

// All records on one screen when they fit, laid out as ever; otherwise screens that each end
// with a line telling how many records follow. Samples come first, then the analyses; a later
// screen repeats the headings of the section it continues.
std::vector<LabPage> PlanPages(int n, int m) {
  std::vector<LabPage> pages;
  int s = 0;
  int a = 0;
  for (bool first = true;; first = false) {
    LabPage page;
    page.showSamples = first || s < n;
    page.samplesFrom = page.samplesTo = s;
    page.analysesFrom = page.analysesTo = a;
    const int sampleRows = page.showSamples ? kSectionFrameRows + (n - s) : 0;
    const int analysisRows = m == 0 ? kNoAnalysesRows : kSectionFrameRows + (m - a);
    if (sampleRows + analysisRows <= kBodyRows) {
      page.samplesTo = n;
      page.showAnalyses = true;
      page.analysesTo = m;
      pages.push_back(page);
      return pages;
    }
    // The last row is kept for the line about what follows.
    const int room = kBodyRows - 1;
    int used = 0;
    if (page.showSamples) {
      int k = std::min(n - s, room - kSectionFrameRows);
      // With no analyses to follow, a sample waits for the next screen, which would otherwise
      // carry nothing but the notice that there are none.
      if (m == 0 && k == n - s) --k;
      s += k;
      page.samplesTo = s;
      used = kSectionFrameRows + k;
    }
    if (s == n && m > 0 && room - used > kSectionFrameRows) {
      a += std::min(m - a, room - used - kSectionFrameRows);
      page.showAnalyses = true;
      page.analysesTo = a;
    }
    page.recordsLeft = (n - s) + (m - a);
    pages.push_back(page);
  }
}

// Columns 2..79 of a screen row, blank in the current colours (yellow on black).
void ClearRow(int row) {
  ClearRect({2, row, 79, row});
}

std::string TimeColumn(std::int32_t e) {
  return FormatInt(e / 60, 3) + ":" + FormatInt(e % 60, 2) + " │";
}

void WriteSample(int row, const SampleRow& sample) {
  const SampleEntry& e = sample.entry;
  ClearRow(row);
  WriteAt(2, row, "│ " + FormatInt(e.x, 4) + "│" + FormatInt(e.y, 4) + "│" + TimeColumn(e.endAt));
  for (int j = 1; j <= kIngredientCount; ++j) {
    const Real c = sample.measured[j];
    WriteInColours(FormatReal(c, 6, 2),
                   c > World.ingredients[j].mpc ? kRedOnBlack : kYellowOnBlack);
    WriteText("    │");
  }
}

void WriteAnalysis(int row, const AnalysisRow& analysis) {
  const AnalysisEntry& e = analysis.entry;
  ClearRow(row);
  WriteAt(2, row,
          "│" + FormatInt(e.source, 6) + "     │" + TimeColumn(e.endAt) +
              FormatReal(analysis.emission, 13, 2) + PadLeft("│", 12));
}

// Draws the samples' section from row; returns the first row after it.
int DrawSamples(int row, const std::vector<SampleRow>& samples, const LabPage& page) {
  WriteAt(5, row, "По точкам на территории города:");
  WriteAt(2, row + 1, std::string(kSampleRuleWidth, '-'));
  std::string header = "│КООРДИНАТЫ│ ВРЕМЯ │";
  for (int j = 1; j <= kIngredientCount; ++j) header += World.ingredients[j].name + "│";
  WriteAt(2, row + 2, header);
  int r = row + 3;
  for (int k = page.samplesFrom; k < page.samplesTo; ++k) WriteSample(r++, samples[k]);
  if (samples.empty()) {
    ClearRow(row + 1);
    ClearRow(row + 2);
    WriteAt(2, row + 1, "       Замеры ПСК не производились");
  } else {
    ClearRow(r);
    WriteAt(2, r, std::string(kSampleRuleWidth, '-'));
  }
  return r + 1;
}

// Draws the enterprises' section from row; returns the first row after it.
int DrawAnalyses(int row, const std::vector<AnalysisRow>& analyses, const LabPage& page) {
  for (int r = row; r <= row + 2; ++r) ClearRow(r);
  WriteAt(5, row, "По предприятиям:");
  WriteAt(2, row + 1, std::string(kAnalysisRuleWidth, '-'));
  WriteAt(2, row + 2, "│НОМ.ПРЕДПР.│ ВРЕМЯ │ ВЫБРОСЫ /В ДОЛЯХ ПДВ/  │");
  if (analyses.empty()) {
    ClearRow(row + 1);
    ClearRow(row + 2);
    WriteAt(2, row + 1, "       Замеры выбросов не производились");
    return row + kNoAnalysesRows;
  }
  int r = row + 3;
  for (int k = page.analysesFrom; k < page.analysesTo; ++k) WriteAnalysis(r++, analyses[k]);
  ClearRow(r);
  WriteAt(2, r, std::string(kAnalysisRuleWidth, '-'));
  return r + 1;
}

// Returns the last row it drew on.
int DrawPage(std::int32_t h, const std::vector<SampleRow>& samples,
             const std::vector<AnalysisRow>& analyses, const LabPage& page) {
  for (int r = kTitleRow; r <= 12; ++r) ClearRow(r);
  WriteAt(5, kTitleRow,
          "ДАННЫЕ В РАЙОНЕ " + FormatInt(h, 2) + " ЧАС /С ОТКЛОНЕНИЕМ ДО ТРЕХ ЧАСОВ/ ");
  int row = kFirstBodyRow;
  if (page.showSamples) row = DrawSamples(row, samples, page);
  if (page.showAnalyses) row = DrawAnalyses(row, analyses, page);
  if (page.recordsLeft > 0) {
    ClearRow(row);
    WriteAt(2, row,
            "       Еще не показано замеров: " + FormatInt(page.recordsLeft, 2) +
                ". Нажмите любую клавишу.");
    return row;
  }
  return row - 1;
}

}  // namespace

void ArchiveLabMeasurements(std::int32_t h, std::int32_t t, GameWatcher& watcher) {
  std::vector<SampleRow> samples;
  for (const SampleEntry& e : World.sampleLog) {
    if (Qualifies(e.endAt, t)) samples.push_back({e, ConcentrationAt(e.x, e.y, e.endAt)});
  }
  std::vector<AnalysisRow> analyses;
  for (const AnalysisEntry& e : World.analysisLog) {
    // A lab the enterprise was not told of in time waited idle there, or went elsewhere.
    if (!Qualifies(e.endAt, t) || !IsAnalysis(e)) continue;
    // The emission of the period that holds the result minute.
    analyses.push_back({e, World.sources[e.source].regime[RegimePeriod(e.source, e.endAt)]});
  }

  const std::vector<LabPage> pages =
      PlanPages(static_cast<int>(samples.size()), static_cast<int>(analyses.size()));
  for (const LabPage& page : pages) {
    // Each screen starts again from what lay under the first.
    const ScopedScreen saved;
    SetWindow(kWholeScreen);
    SetColours(kYellowOnBlack);
    const int lastRow = DrawPage(h, samples, analyses, page);
    ScreenRows rows = ReadScreenRows({2, kTitleRow, 79, lastRow});
    TellProgramAnswer(watcher, kArchiveProgram, ArchiveChoice("замеры ПСК", h),
                      std::move(rows.lines), std::move(rows.alarms));
    ReadKey();
  }
  SetWindow(kWholeScreen);
}
