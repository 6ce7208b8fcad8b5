// The tree file as the program writes it: its form pinned for a CART and a Centroids tree, a file read back
// and written again byte for byte, and the first centroids a later run reads from it.
#include "run/tree_file/tree_file_writer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "engine/division/initial_centroids.hpp"
#include "gen/tree_file_gen.hpp"
#include "platform/number_forms.hpp"
#include "run/tree_file/tree_file_read.hpp"
#include "run/tree_file/tree_file_save.hpp"
#include "tree_file_fixture.hpp"

namespace tesmar::run {
namespace {

using testing::readBytes;
using testing::TreeFileTest;

class TreeFileWriterTest : public TreeFileTest {
public:
  // Saved without a question: the file is replaced as it stands.
  std::string save(const std::string& name) {
    std::string file = path(name);
    ctx.form1.CheckBox17.setChecked(true);
    saveTree(ctx, std::uint16_t(ctx.session.CentroidsNb_glob), std::uint16_t(ctx.store.nc), file, ">test");
    EXPECT_TRUE(ctx.treeFile.treeSaved);
    return file;
  }

  // The paths a golden file holds, the same wherever the test runs.
  void fixedPaths() {
    ctx.input.inpFileDir = "/home/user/corpus/s1.spc";
    ctx.report.reportFileDir = "/home/user/Tesmar/Results/s1_Report.txt";
  }

  void expectGolden(const std::string& golden) {
    EXPECT_TRUE(testing::matchesGolden(readBytes(save("tree.vqt")), golden));
  }

  // A later Centroids run that reads its first centroids from the file takes those of the tree's nodes 1
  // and 2.
  void expectFirstCentroidsOfTheTree(const std::string& file) {
    const engine::TmeanVector centroid1(ctx.tree.props(1).centroid);
    const engine::TmeanVector centroid2(ctx.tree.props(2).centroid);
    ctx.division.v1.assign(3, 0);
    ctx.division.v2.assign(3, 0);
    ctx.tree.step = 1;
    ctx.form1.CheckBox16.setChecked(true);
    ctx.initial.treeFileDir = file;
    platform.dialogs().expect(DlgType::Box, "Should I read first centroids", Btn::Yes);
    ASSERT_TRUE(engine::LookForInitialCentroids(ctx, 0));
    for (std::size_t c = 0; c < 3; ++c) {
      EXPECT_EQ(realStr(ctx.division.v1[c]), realStr(centroid1[c])) << c;
      EXPECT_EQ(realStr(ctx.division.v2[c]), realStr(centroid2[c])) << c;
      EXPECT_NEAR(double(ctx.division.v1[c]), double(centroid1[c]), 1e-13 * std::fabs(double(centroid1[c])));
    }
  }
};

// A text input, whose identity lists stay empty though a feature file read before left streams.
TEST_F(TreeFileWriterTest, TheFormOfACartTreeIsPinned) {
  growTree(0);
  fixedPaths();
  ctx.input.inpFileDir = "/home/user/corpus/s1.txt";
  ctx.featureHeader.nbrOfStreams = 2;
  ctx.featureHeader.c[0] = 5;
  expectGolden("tree_file_cart.vqt");
}

// A feature-file input with its stream, window shapes, codes and identity lists, and the leaf sets.
TEST_F(TreeFileWriterTest, TheFormOfACentroidsTreeWithItsLeafSetsIsPinned) {
  growTree(1);
  fixedPaths();
  ctx.input.spc_txt = true;
  ctx.form1.RadioGroup2.setItemIndex(2);
  engine::FeatureHeader& h = ctx.featureHeader;
  h.paramRec = {.pWinShape = 6, .pF0WinShape = 1};
  h.F0Count = 1024;
  h.allNormChecksStatesCode = 0x6001;
  h.allOutChecksStatesCode = 5;
  h.nbrOfStreams = 3;
  h.c = {1, 0, 2};
  h.d = {0, 3, 0};
  ctx.form1.CheckBox24.setChecked(true);
  expectGolden("tree_file_centroids.vqt");
}

TEST_F(TreeFileWriterTest, AFileReadBackIsWrittenAgainByteForByte) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method == 0 ? "CART" : "Centroids");
    growTree(method);
    ctx.form1.CheckBox24.setChecked(method == 1);
    const std::string first = readBytes(save("tree.vqt"));

    scrambleRestoredSettings();
    ctx.form1.RadioGroup3.setItemIndex(1);
    platform.dialogs().expect(DlgType::Plain, "Attention!");
    ASSERT_EQ(readExcludeSet(ctx, path("tree.vqt"), ">test"), ExcludeSetRead::Read);
    EXPECT_EQ(readBytes(save("tree.vqt")), first);
  }
}

TEST_F(TreeFileWriterTest, TheFirstCentroidsReadBackAreThoseWritten) {
  growTree(1);
  const std::string file = save("tree.vqt");

  // A feature set with members beyond nc holds centroid lines for its members up to nc only.
  for (const std::string set : {"[0..2]", "[0..9]"}) {
    SCOPED_TRACE(set);
    ctx.sets.featureMegaSet = sets::TarrSet(2);
    sets::includeRange(ctx.sets.featureMegaSet, 0, set == "[0..2]" ? 2 : 9);
    save("tree.vqt");
    expectFirstCentroidsOfTheTree(file);
  }
}

// A feature file's wave path, stream names and category names may hold any byte but zero; the input and
// report paths, any a file name holds. Their line ends stay inside their lines, so that a path or the
// stream's name cannot end a header line early and give the readers settings or a tree of their own, and a
// category's name cannot break a node's block.
TEST_F(TreeFileWriterTest, PathsAndNamesWithLineEndsStayOnTheirLines) {
  growTree(1);
  const std::string wave = gen::pathSpellingATree(
      std::to_string(ctx.store.nc), sets::MegaSetConstructorReconstruction(ctx.sets.featureMegaSet), 3, true);
  ASSERT_LE(wave.size(), 255u);
  ctx.featureHeader.WaveFileDir = wave;
  ctx.input.inpFileDir = path("events\nof\r\nday 1.txt");
  ctx.report.reportFileDir = path("report\n.txt\r");
  ctx.input.spc_txt = true;
  ctx.form1.RadioGroup2.setItem(2, "2. power\nspectrum");
  ctx.form1.RadioGroup2.setItemIndex(2);
  ctx.registry.YName(1) = "\n";
  ctx.registry.YName(3) = "a\nb";
  const std::string file = save("tree.vqt");

  // Every line end in the file is one the writer ended a line with.
  const std::string bytes = readBytes(file);
  std::size_t lineEnds = 0;
  for (std::size_t at = 0; (at = bytes.find("\r\n", at)) != std::string::npos; at += 2)
    ++lineEnds;
  EXPECT_EQ(std::size_t(std::count(bytes.begin(), bytes.end(), '\n')), lineEnds);
  std::vector<std::string> lines;
  std::istringstream text(bytes);
  for (std::string line; lines.size() < 7 && std::getline(text, line);)
    lines.push_back(line);
  ASSERT_EQ(lines.size(), 7u);
  std::string waveLine = wave;
  std::replace(waveLine.begin(), waveLine.end(), '\n', '?');
  EXPECT_EQ(lines[1], waveLine + "\r");
  EXPECT_EQ(lines[2], path("events?of\r?day 1.txt") + "\r");
  EXPECT_EQ(lines[3], path("report?.txt\r") + "\r");
  EXPECT_EQ(lines[4], std::to_string(ctx.store.readEventNbr) +
                          " of data vectors which were read from the teaching events file\r");
  EXPECT_TRUE(lines[6].starts_with("2 2. power?spectrum - analysed feature")) << lines[6];

  expectFirstCentroidsOfTheTree(file);

  // The same input read again: its path is the one the file holds, so no other input is reported.
  scrambleRestoredSettings();
  ctx.form1.RadioGroup3.setItemIndex(1);
  platform.dialogs().expect(DlgType::Plain, "Attention!");
  ASSERT_EQ(readExcludeSet(ctx, file, ">test"), ExcludeSetRead::Read);
  EXPECT_EQ(ctx.featureHeader.WaveFileDir, waveLine);
  EXPECT_EQ(readBytes(save("tree.vqt")), bytes);
}

} // namespace
} // namespace tesmar::run
