// For random valid files from the generator, the store equals the generator's model.
#include <gtest/gtest.h>

#include "txt_reader_fixture.hpp"

namespace tesmar::engine {
namespace {

using testing::TxtReaderTest;

// Each round draws a file shape, writes the file, reads it through the fixture's steps and
// compares the store with the model returned beside the file. Rows and count are drawn apart, so
// 10 rows may meet a count of 25, where rows are used again, or a count of 4.
TEST_F(TxtReaderTest, RandomValidFilesAreStoredAsTheGeneratorModelsThem) {
  // The fixed seed gives the same sequence of files on every run, so a failing iteration can be
  // repeated.
  std::mt19937 rng(20240611);
  for (int iteration = 0; iteration < 60; ++iteration) {
    gen::RandomFileOptions opts;
    opts.size = std::uniform_int_distribution<int>(1, 24)(rng);
    opts.readComponents = std::uniform_int_distribution<int>(1, opts.size)(rng);
    opts.rows = std::uniform_int_distribution<std::uint32_t>(1, 40)(rng);
    opts.count = std::uniform_int_distribution<std::uint32_t>(1, 80)(rng);
    opts.values = {"ab", "xyz!", "\xe1\xe9", "0123456789"};
    opts.noise = iteration % 3;
    gen::Generated g = gen::randomFile(opts, rng);
    SCOPED_TRACE("iteration " + std::to_string(iteration) + ":\n" + gen::render(g.file));

    open(g.file);
    ctx.store.nc = opts.readComponents - 1;
    // The fixture lives through all the rounds, so codes from the previous file would shift the
    // numbering checked below.
    for (int k = 1; k <= cathVariables; ++k)
      ctx.registry.cathSet(k).reset();
    ASSERT_EQ(header(), g.model.count);
    read();
    ASSERT_EQ(platform.dialogs().shown().size(), 0u);

    const EventStore& st = ctx.store;
    EXPECT_EQ(st.vectorsSize, g.model.vectorsSize);
    EXPECT_EQ(ctx.txt.txtStretch, g.model.range);
    for (int k = 1; k <= cathVariables; ++k)
      EXPECT_EQ(ctx.registry.YName(k), g.model.names[std::size_t(k - 1)]);
    ASSERT_EQ(st.readEventNbr, g.model.count);
    for (std::uint32_t i = 0; i < g.model.count; ++i) {
      std::string expected(g.model.cats[i].begin(), g.model.cats[i].end());
      ASSERT_EQ(cats(i), expected) << "event " << i;
      ASSERT_EQ(stored(st.vectList0, i), g.model.vects[i]) << "event " << i;
      ASSERT_EQ(stored(st.vectList, i), g.model.vects[i]) << "event " << i;
    }
    for (int k = 1; k <= cathVariables; ++k) {
      const auto& order = g.model.codeOrder[std::size_t(k - 1)];
      EXPECT_EQ(ctx.registry.cathCount(k), order.size());
      // Codes count from 1 in the model's order: its first value must have code 1, its second code
      // 2.
      for (std::size_t c = 0; c < order.size(); ++c)
        EXPECT_EQ(ctx.registry.cathCode(k, order[c]), c + 1);
    }
    EXPECT_EQ(report.lines.back(), std::to_string(g.model.count) + " vectors  was read.");
  }
}

} // namespace
} // namespace tesmar::engine
