// An earlier run's tree file read back through the program's own handlers: the first run leaves its exclude
// set in its tree file; the options change; the second run, in the mode that reads an earlier tree, takes the
// settings and the set back, and its own tree file names the settings of the first.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tree/tree_file_text.hpp"
#include "session_fixture.hpp"
#include "sets/set_text.hpp"

namespace tesmar::mainwin::testing {
namespace {

using TreeReadBackRoad = SessionTest;

std::vector<std::string> headerOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (lines.size() < std::size_t(engine::treeHeaderLineCount) && start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 2;
  }
  return lines;
}

TEST_F(TreeReadBackRoad, ASecondRunTakesTheFirstRunsSettingsAndExcludeSetBack) {
  startWithOptions(30, 400);
  handOver();
  readData();
  // Leaves of up to 2 events become the exclude set.
  f.Edit13.setText("8");
  startRun();
  const std::string firstTree = ctx.session.prevTreeFileDir;
  const std::uint32_t card = ctx.exclude.excludeSetCard;
  ASSERT_GT(card, 0u);
  ASSERT_LE(20 * card, 400u);
  const std::vector<std::string> first = headerOf(readFile(firstTree));
  ASSERT_EQ(first.size(), std::size_t(engine::treeHeaderLineCount));

  // Other settings, which the tree file gives back: groups, distortion measure, degressive threshold,
  // elimination threshold.
  f.Edit2.setText("5");
  f.RadioGroup4.setItemIndex(1 - f.RadioGroup4.ItemIndex());
  f.CheckBox19.setChecked(!f.CheckBox19.Checked());
  f.Edit13.setText("1");
  f.RadioGroup3.setItemIndex(1);
  platform.dialogs()
      .expect(DlgType::Box, "Turn off \"Show history\"", Btn::Yes)
      .expect(DlgType::Plain, "Choose a tree file, from which an exclude set should be read")
      .expectFile(false, firstTree, "Open tree data file for exclude set reading")
      .expect(DlgType::Plain, "Attention!\r\nThe program works in the \"Read from an earlier obtained "
                              "quantization tree\" mode.")
      .expect(DlgType::Plain, "Results quantisation tree was saved in")
      .expect(DlgType::Plain, "Program finished.");
  platform.user([&] { f.Button12.Click(); });
  EXPECT_EQ(platform.dialogs().pending(), 0u);
  EXPECT_EQ(f.Edit36.Text(), firstTree);
  EXPECT_EQ(f.Edit2.Text(), "30");
  EXPECT_EQ(f.Label6.Caption(), "Now created");

  const std::string secondTree = ctx.session.prevTreeFileDir;
  ASSERT_NE(secondTree, firstTree);
  const std::vector<std::string> second = headerOf(readFile(secondTree));
  ASSERT_EQ(second.size(), first.size());
  // What differs by design: line 4 names the session's own report, which carries the session counter; line 8
  // begins with the heap top of the second run's own tree; line 24 holds the thresholds the second run took
  // again from its fields after the restore (elimination "1" as the user left it).
  for (std::size_t line = 1; line <= first.size(); ++line) {
    const std::string& was = first[line - 1];
    const std::string& is = second[line - 1];
    if (line == 4)
      EXPECT_EQ(is, reportNamed("events_Report1.txt"));
    else if (line == 8)
      EXPECT_EQ(is.substr(5), was.substr(5));
    else if (line == 24)
      EXPECT_TRUE(is.ends_with(" 1 rareEventNbr1, rareEventNbr2")) << is;
    else
      EXPECT_EQ(is, was) << "line " << line;
  }
  const std::string report = readFile(reportNamed("events_Report1.txt"));
  EXPECT_TRUE(contains(report, "Quantization tree file for exclude set read from \"" + firstTree + "\""))
      << report;
}

} // namespace
} // namespace tesmar::mainwin::testing
