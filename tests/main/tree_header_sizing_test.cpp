// The settings of an earlier run's tree file restored through the program's own handlers, as "Read from an
// earlier obtained quantization tree" reads them: the run arrays are sized for the settings the file gives,
// not for a mixture of those and the options the window had before.
#include <gtest/gtest.h>

#include "engine/memory/ram_resources.hpp"
#include "gen/tree_file_gen.hpp"
#include "main/options/option_edits.hpp"
#include "main_fixture.hpp"
#include "run/tree_file/tree_file_read.hpp"

namespace tesmar::mainwin::testing {
namespace {

using TreeHeaderSizing = ProgramTest;

// The window classifies four categories of 255 values each "For all cathegories"; the file is of a
// Centroids run of 8191 groups without classification. Its own arrays take about 10 MB: a heap of 16,383
// nodes of 16 components. Sized before the classification boxes follow the file, the same heap with the
// window's distributions asks for about 670 MB (per category 16,383 rows of 256 values of 40 bytes), which a
// budget of 256 MiB refused with Error 47, and the program ended.
TEST_F(TreeHeaderSizing, TheArraysAreSizedForTheFilesSettingsAlone) {
  firstStart();
  ctx.store.readEventNbr = 100;
  ctx.store.vectorsSize = 15;
  ctx.input.inpFileDir = "/home/user/events.txt";
  for (int k = 1; k <= engine::cathVariables; ++k)
    ctx.registry.cathNbr(k) = 255;
  f.CheckBox1.setChecked(false);
  for (CheckBox* box : {&f.CheckBox2, &f.CheckBox3, &f.CheckBox4, &f.CheckBox28})
    box->setChecked(true);
  f.RadioGroup18.setItemIndex(1);
  f.Edit1.setText("3");
  reserveRunArrays(ctx, ">test");
  ASSERT_EQ(ctx.runSizes.cathEntries[0], 256u);
  ASSERT_TRUE(ctx.runSizes.distributions);

  gen::TreeFileText file;
  file.inpFileDir = ctx.input.inpFileDir;
  file.method = 1;
  file.centroidsNb = 8191;
  file.heapTop = 3;
  file.nc = 1;
  file.classification = {1, 0, 0, 0, 0, 0};
  file.cartLike = 0;
  file.excludeSetCard = 1;
  file.excludeBytes = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const std::string path = (platform.programDir() / "earlier_Tree.vqt").string();
  gen::writeLines(path, gen::treeFileLines(file));
  platform.memory().setLimit(std::uint64_t(256) << 20);

  platform.dialogs().expect(DlgType::Plain, "Attention!\r\nThe program works in the ");
  ASSERT_EQ(run::readExcludeSet(ctx, path, ">test"), run::ExcludeSetRead::Read);
  EXPECT_EQ(platform.dialogs().pending(), 0u);
  EXPECT_EQ(ctx.runSizes.nodeHeapTop, 16383u);
  for (std::uint64_t entries : ctx.runSizes.cathEntries)
    EXPECT_EQ(entries, 0u);
  EXPECT_FALSE(ctx.runSizes.distributions);
  EXPECT_EQ(f.Edit16.Text(), "16383");
}

} // namespace
} // namespace tesmar::mainwin::testing
