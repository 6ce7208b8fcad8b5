// A text events file processed again in the same program: once a preprocessing option changes after a
// reading, before or after a run, the OK of the options processes the stored events again. The file is not
// read a second time, the category values stay as they were registered, and the next run quantizes the newly
// preprocessed events.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/preprocessing/preprocessing.hpp"
#include "session_fixture.hpp"

namespace tesmar::mainwin::testing {
namespace {

struct ReprocessCase {
  const char* road;
  bool runFirst;
};

void PrintTo(const ReprocessCase& c, std::ostream* os) {
  *os << c.road;
}

class ReprocessingCases : public SessionTest, public ::testing::WithParamInterface<ReprocessCase> {
protected:
  // Components 0..nc of the events read.
  std::vector<std::vector<float>> rows(const engine::FloatMatrix& list) const {
    std::vector<std::vector<float>> r;
    for (std::uint32_t n = 0; n < ctx.store.readEventNbr; ++n) {
      const auto row = list.row(n);
      r.emplace_back(row.begin(), row.begin() + ctx.store.nc + 1);
    }
    return r;
  }
};

TEST_P(ReprocessingCases, StandardisingAfterAReadingProcessesTheStoredEventsAgain) {
  startWithOptions(3);
  handOver();
  ASSERT_FALSE(f.CheckBox30.Checked());
  ASSERT_FALSE(f.CheckBox39.Checked());
  readData();
  ASSERT_TRUE(ctx.input.dataread);
  if (GetParam().runFirst)
    startRun();
  const auto asRead = rows(ctx.store.vectList0);
  const auto firstVectors = rows(ctx.store.vectList);
  EXPECT_EQ(firstVectors, asRead) << "no preprocessing yet";
  std::vector<std::uint8_t> counts;
  for (int k = 1; k <= engine::cathVariables; ++k)
    counts.push_back(ctx.registry.cathNbr(k));
  // The stored events are all a second reading may use: the file is gone.
  fs::remove(input());

  // "Standardise events" checked, then the options' OK: the reading runs inside it with its own note, its
  // wait for a second OK and its closing question. The input plots it turns on again bring stepwise reading
  // with them: the reading waits after the first event until the user clears "Stepwise reading".
  platform.user([&] { f.CheckBox39.setChecked(true); });
  EXPECT_TRUE(ctx.input.PreprocessChange);
  platform.dialogs().expect(DlgType::Plain, "The parameter\r\n\"");
  okWhenAsked();
  bool stepwise = false;
  atFirstPump(
      [this] {
        return ctx.mainWindow.reading && ctx.mainWindow.optionsSelected && f.Label10.Caption() == "1";
      },
      [&] {
        stepwise = f.CheckBox15.Checked();
        f.CheckBox15.setChecked(false);
      });
  platform.dialogs().expect(DlgType::Box, "Data reading finished.", Btn::No);
  platform.user([&] { f.Button1.Click(); });
  EXPECT_EQ(platform.dialogs().pending(), 0u);
  EXPECT_TRUE(stepwise);

  EXPECT_FALSE(ctx.input.PreprocessChange);
  EXPECT_TRUE(ctx.input.dataread);
  EXPECT_EQ(ctx.store.readEventNbr, sampleEvents);
  EXPECT_EQ(f.Edit12.Text(), std::to_string(sampleEvents));
  EXPECT_EQ(f.Label10.Caption(), std::to_string(sampleEvents));
  EXPECT_TRUE(f.Button12.Visible());
  EXPECT_EQ(rows(ctx.store.vectList0), asRead);
  for (int k = 1; k <= engine::cathVariables; ++k)
    EXPECT_EQ(ctx.registry.cathNbr(k), counts[std::size_t(k - 1)]) << k;
  const auto vectors = rows(ctx.store.vectList);
  ASSERT_EQ(vectors.size(), asRead.size());
  for (std::size_t n = 0; n < asRead.size(); ++n) {
    engine::TsingleArr expected(ctx.store.vectorsSize + 1u, 0.0f);
    std::copy(asRead[n].begin(), asRead[n].end(), expected.begin());
    engine::standardise(ctx, expected);
    expected.resize(asRead[n].size());
    EXPECT_EQ(vectors[n], expected) << "event " << n;
  }

  // The next run takes the events as they are now.
  const std::string reportPath = ctx.report.reportFileDir;
  startRun();
  const std::string report = readFile(reportPath);
  EXPECT_TRUE(contains(report, "40 vectors  was read.")) << report;
  EXPECT_TRUE(contains(report, "| Total                    40 |"));
}

INSTANTIATE_TEST_SUITE_P(Reprocessing, ReprocessingCases,
                         ::testing::Values(ReprocessCase{"BeforeAnyRun", false},
                                           ReprocessCase{"AfterARun", true}),
                         [](const auto& info) { return std::string(info.param.road); });

} // namespace
} // namespace tesmar::mainwin::testing
