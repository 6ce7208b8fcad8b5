// The analysis-settings block of a run's report with every optional part: a feature-file stream, Centroids
// with "Cart-like", the degressive threshold, the initial centroids' multiplier and the averaging of the
// input signal. (The text-input form without averaging is pinned in the whole-report goldens.)
#include <gtest/gtest.h>

#include "golden.hpp"
#include "reported_run.hpp"
#include "run/report/analysis_settings.hpp"
#include "run/report/report_file.hpp"
#include "run_fixture.hpp"

namespace tesmar::run {
namespace {

using AnalysisSettingsTest = testing::RunTest;

// The settings are put straight into the controls and the context, the block is written to a real
// report file, and the file is read back and compared line by line. A setting changed here needs
// its line changed in the expected list.
TEST_F(AnalysisSettingsTest, EveryPartOfTheBlock) {
  testing::nameFiles(ctx);
  OpenReportFile(ctx, ">test");
  Tform1& f = ctx.form1;
  ctx.input.spc_txt = true;
  f.RadioGroup2.setItemIndex(1);
  // nc is the index of the last component, and counting starts at 0, so 11 is reported as 12
  // components "including the 11-th".
  ctx.store.nc = 11;
  ctx.search.rareEventNbr1 = 250;
  ctx.exclude.rareEventNbr2 = 4;
  // The report prints this caption as it stands; it is set by hand to agree with nc = 11.
  f.Label112.setCaption("[0..11]");
  f.RadioGroup12.setItemIndex(1);
  f.CheckBox42.setChecked(true);
  // Item indexes count from 0 while the categories count from 1: index 3 of the set classifier is
  // reported as "cath. 4".
  f.RadioGroup22.setItemIndex(2);
  f.RadioGroup24.setItemIndex(3);
  f.RadioGroup26.setItemIndex(1);
  // Index -1 means that nothing is selected. The three groups give the three "not determined"
  // lines about the choice of features.
  for (RadioGroup* unset : {&f.RadioGroup23, &f.RadioGroup25, &f.RadioGroup27})
    unset->setItemIndex(-1);
  f.CheckBox19.setChecked(true);
  ctx.initial.multStdDev = 1.5f;
  f.CheckBox30.setChecked(true);
  f.CheckBox39.setChecked(true);
  f.CheckBox45.setChecked(false);
  ctx.prep.NbrOfFrames = 12;
  // The times are in milliseconds and agree with the frame count above: 120 / 10 = 12 frames.
  ctx.prep.AveragingTime = 120;
  ctx.prep.FrameStep = 10;
  ctx.featureHeader.rate = 22050;

  AnalysisSettingsToreport(ctx);
  // Closed before it is read, so that the whole block is on disk.
  closeReport(ctx);
  // after the report's header of six lines
  const std::vector<std::string> lines = testing::reportLines(testing::readBytes("report.txt"));
  // Compared verbatim, spelling and padding included. The blank first and last entries belong to
  // the block, and adjacent literals without a comma form one line.
  const std::vector<std::string> expected{
      "",
      "Processed events features stream:               = 1. Power spectrum (PS)",
      "Number of considered components (i.e. features) = 12 (counting from 0-th component, including the "
      "11-th)",
      "Isolation treeshold                             < 250",
      "Elimination treshold                            <=4",
      "Features accordingly to the\"Include set\" and \"Exclude set\" edit windows contents: ",
      "Analysed features, Resulting features set: [0..11]",
      "Options\\Set-picking & processing methods:",
      "Sets dividing method............... - Centroids, Cart-like",
      "Kind of set choice criteria........ - Information Radius",
      "Classifier for set choice.......... - cath. 4",
      "Training........................... - supervised",
      "Kind of features choice criterion.. - not determined",
      "Classifier for features choice..... - not determined",
      "Training........................... - not determined",
      "Set counts constrain method........ - Degressive isolation treshold",
      "",
      "Standard deviation multipier (for initial centroids computations) ... 1.50",
      "Input signal averaging parameters:",
      "     1 - averaging: if=1, then was turned On, if = 0, then was turned  Off ",
      "     1 - standarise events:            1 - on, 0 - off     0 - set vector[0] component to 0: 1 - on, "
      "0 - "
      "off    12 - number of averaged frames",
      "     0 - averaging method:running mean",
      " 1.2E+0002 - averaging time [ms]",
      "    10 - frame analysis step [ms]",
      " 22050 - wave sampling frequency",
      "Note: last 3 items are not valid for the txt data input",
      "",
  };
  // Stops the test on a short report, where the range below would run past the end of the lines: 6
  // header lines and 27 of the block need at least 33.
  ASSERT_GE(lines.size(), 6 + expected.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 6, lines.begin() + 6 + std::ptrdiff_t(expected.size())),
            expected);
}

} // namespace
} // namespace tesmar::run
