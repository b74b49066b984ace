/*
 * Checks which entries of the analysis log count as analyses once an enterprise has been told.
 * Each case plays a few dispatches, which overwrite a lab's record and may append to the log, then
 * marks the entries left behind and reads back two flags for each entry. The marking has to come
 * after the dispatches, because it compares the log with where the labs stand at that moment.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "tests/world/world_test_support.h"
#include "world/analysis_log.h"

namespace {

constexpr int kTold = 4;

// What an enterprise dispatch of lab l to source s at minute m leaves behind.
void SendToEnterprise(int l, int s, std::int32_t m) {
  // For m = 420 the lab holds 450, 630 and 660, and the log entry holds the same 630 and source.
  // The two agree until a later dispatch overwrites the lab; the cases send it again at 700, after
  // 660.
  World.labs[l] = MobileLab{2, 0, 0, s, m + 30, m + 210, m + 240};
  World.analysisLog.push_back({m + 210, s});
}

// A point dispatch keeps the lab's earlier source, as the game does.
void SendToPoint(int l, std::int32_t m) {
  // The old source is read before the assignment replaces the record, so the lab still names its
  // last enterprise. A matching source alone therefore does not show that the lab is still on that
  // task.
  World.labs[l] = MobileLab{1, 12, 7, World.labs[l].source, m + 15, m + 45, m + 60};
}

struct LapseCase {
  const char* what;
  void (*day)();               // the dispatches before enterprise kTold is first told
  std::vector<bool> analyses;  // IsAnalysis of each entry once it is told
  std::vector<bool> lapsed;    // the mark of each entry
};

class AnalysisLog : public WorldTest, public ::testing::WithParamInterface<LapseCase> {};

TEST_P(AnalysisLog, AnEntryWhoseLabMovedOnBeforeTheFirstCallIsNoAnalysis) {
  const LapseCase& c = GetParam();
  c.day();
  // The marks are set while the enterprise is still untold; labAccepted follows, and without it no
  // entry would count as an analysis.
  LapseAnalysesLeftBehind(kTold);
  World.sources[kTold].labAccepted = 1;
  std::vector<bool> analyses;
  std::vector<bool> lapsed;
  for (const AnalysisEntry& e : World.analysisLog) {
    analyses.push_back(IsAnalysis(e));
    lapsed.push_back(e.lapsed);
  }
  EXPECT_EQ(analyses, c.analyses);
  EXPECT_EQ(lapsed, c.lapsed);
}

INSTANTIATE_TEST_SUITE_P(
    Days, AnalysisLog,
    ::testing::Values(
        LapseCase{"still on its task", [] { SendToEnterprise(2, kTold, 420); }, {true}, {false}},
        LapseCase{"back, then sent to a point",
                  [] {
                    SendToEnterprise(2, kTold, 420);
                    SendToPoint(2, 700);
                  },
                  {false},
                  {true}},
        LapseCase{"back, then sent to another enterprise",
                  [] {
                    SendToEnterprise(2, kTold, 420);
                    SendToEnterprise(2, 9, 700);
                  },
                  {false, false},  // enterprise 9 was never told
                  {true, false}},
        LapseCase{"back, then sent to the same enterprise again",
                  [] {
                    // Both entries name the same lab's enterprise, so the minute separates them:
                    // 630 has been overwritten, 910 is the lab's current one.
                    SendToEnterprise(2, kTold, 420);
                    SendToEnterprise(2, kTold, 700);
                  },
                  {false, true},
                  {true, false}},
        LapseCase{"both labs there",
                  [] {
                    SendToEnterprise(2, kTold, 420);
                    SendToEnterprise(1, kTold, 440);
                  },
                  {true, true},
                  {false, false}},
        LapseCase{"one lab gone to a point, the other still there",
                  [] {
                    SendToEnterprise(2, kTold, 420);
                    SendToEnterprise(1, kTold, 440);
                    SendToPoint(2, 700);
                  },
                  {false, true},
                  {true, false}},
        LapseCase{"another enterprise's visit left behind is not marked",
                  [] {
                    SendToEnterprise(2, 9, 420);
                    SendToPoint(2, 700);
                  },
                  {false},
                  {false}}),
    [](const ::testing::TestParamInfo<LapseCase>& each) {
      // GoogleTest takes only letters, digits and underscores here, and the names must differ. A
      // description with other punctuation needs its character added to the test below.
      std::string name = each.param.what;
      for (char& ch : name)
        if (ch == ' ' || ch == ',' || ch == '\'') ch = '_';
      return name;
    });

TEST_F(WorldTest, AnEntryOfAnEnterpriseNeverToldIsNoAnalysis) {
  SendToEnterprise(2, kTold, 420);
  EXPECT_FALSE(IsAnalysis(World.analysisLog[0]));
  World.sources[kTold].labAccepted = 1;
  EXPECT_TRUE(IsAnalysis(World.analysisLog[0]));
  World.analysisLog[0].lapsed = true;
  EXPECT_FALSE(IsAnalysis(World.analysisLog[0]));
}

}  // namespace
