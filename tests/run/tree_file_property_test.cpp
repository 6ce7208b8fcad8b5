// Random changes of valid tree files: the reading never fails and never leaves a restore half done. Either
// the file is refused and nothing has changed, or every setting of its header is restored.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "gen/tree_file_gen.hpp"
#include "run/tree_file/tree_file_applier.hpp"
#include "run/tree_file/tree_file_read.hpp"
#include "run/tree_file/tree_file_save.hpp"
#include "run/tree_file/tree_file_writer.hpp"
#include "tree_file_fixture.hpp"

namespace tesmar::run {
namespace {

// Dialogs that take every message, in any number, with its first button: OK, or Yes.
class AnsweringDialogs : public ScriptedDialogs {
public:
  using ScriptedDialogs::ScriptedDialogs;
  Btn show(const DialogRequest& request) override {
    shown.push_back(request.text);
    return request.buttons.has(Btn::OK) ? Btn::OK : Btn::Yes;
  }
  std::vector<std::string> shown;
};

class AnsweringPlatform : public HeadlessPlatform {
public:
  ScriptedDialogs& dialogs() override { return answering; }
  AnsweringDialogs answering{*this};
};

// A valid file changed at random: bytes replaced, inserted or dropped, mostly among the header's, where
// every change matters, or the file cut short.
std::string mutated(std::string bytes, std::mt19937& rng) {
  static constexpr std::string_view palette = "0123456789 -+.,[]xE\r\n\t";
  auto pick = [&](std::size_t n) { return n == 0 ? 0 : std::size_t(rng() % n); };
  auto someByte = [&] { return rng() % 3 == 0 ? char(rng() % 256) : palette[pick(palette.size())]; };
  const int changes = 1 + int(rng() % 3);
  for (int i = 0; i < changes && !bytes.empty(); ++i) {
    const std::size_t at = pick(rng() % 4 == 0 ? bytes.size() : std::min<std::size_t>(bytes.size(), 1400));
    switch (rng() % 5) {
    case 0:
      bytes.insert(bytes.begin() + std::ptrdiff_t(at), someByte());
      break;
    case 1:
      bytes.erase(at, 1);
      break;
    case 2:
      bytes.resize(at);
      break;
    default:
      bytes[at] = someByte();
      break;
    }
  }
  return bytes;
}

// Every setting of the file's header is what the program holds now: the header the program would write,
// with the file's own words for what a restore does not take (the input file, the report, the events read)
// and line 1's method as the later line 26 left it.
void expectRestored(const RunContext& ctx, engine::TreeFileHeader file) {
  engine::TreeFileHeader held =
      currentTreeHeader(ctx, std::uint16_t(ctx.session.CentroidsNb_glob), std::uint16_t(ctx.store.nc));
  held.inpFileDir = file.inpFileDir;
  held.reportFileDir = file.reportFileDir;
  held.readEventNbr = file.readEventNbr;
  held.method = file.method = file.radioItems[1];
  const engine::TreeHeaderTexts texts = currentHeaderTexts(ctx);
  EXPECT_EQ(engine::treeHeaderLines(held, texts), engine::treeHeaderLines(file, texts));
}

TEST(TreeFileProperty, RandomChangesNeverFailAndNeverLeaveARestoreHalfDone) {
  AnsweringPlatform platform;
  RunContext ctx{platform};
  testing::FakeReport report;
  testing::RecordingMainWindow mainWindow;
  engine::testing::FakeHooks hooks;
  ctx.catalogue.report = &report;
  ctx.catalogue.mainWindow = &mainWindow;
  ctx.hooks = {&hooks, &hooks};
  ctx.input.spc_txt = false;

  // Valid files written by the program from grown trees, and one of the generator's.
  std::vector<std::string> valid;
  const std::string file = (platform.programDir() / "tree.vqt").string();
  ctx.form1.CheckBox17.setChecked(true);
  for (int method : {0, 1}) {
    testing::growTree(ctx, method);
    std::string name = file;
    saveTree(ctx, 3, 2, name, ">test");
    valid.push_back(testing::readBytes(file));
  }
  gen::TreeFileText described;
  described.readEventNbr = 40;
  described.nc = 2;
  described.featureSet = "[0..2]";
  described.excludeSetCard = 1;
  described.excludeBytes = {0, 0, 0, 0, 1, 0};
  gen::writeLines(file, gen::treeFileLines(described));
  valid.push_back(testing::readBytes(file));
  ctx.input.inpFileDir = described.inpFileDir;

  std::mt19937 rng(1302);
  int refused = 0, read = 0;
  for (int iteration = 0; iteration < 1500; ++iteration) {
    const std::string bytes = mutated(valid[std::size_t(iteration) % valid.size()], rng);
    SCOPED_TRACE("iteration " + std::to_string(iteration));
    // A new file each time: a file cut and written again is flushed to the disk when it closes.
    std::filesystem::remove(file);
    std::ofstream(file, std::ios::binary) << bytes;
    ctx.form1.RadioGroup3.setItemIndex(1);
    hooks.calls.clear();
    const std::string before = testing::restoredState(ctx);

    ExcludeSetRead outcome{};
    ASSERT_NO_THROW(outcome = readExcludeSet(ctx, file, ">test"));
    ASSERT_TRUE(platform.failures().empty()) << platform.failures().front();
    if (outcome == ExcludeSetRead::Refused) {
      ++refused;
      ASSERT_EQ(testing::restoredState(ctx), before);
      EXPECT_TRUE(hooks.calls.empty());
      EXPECT_TRUE(platform.answering.shown.back().starts_with("The tree file\r\n\"" + file +
                                                              "\"\r\ncan not be read"));
      continue;
    }
    ++read;
    std::istringstream in(bytes);
    std::vector<std::string> lines;
    for (std::string line; lines.size() < 33 && std::getline(in, line);)
      lines.push_back(line.ends_with('\r') ? line.substr(0, line.size() - 1) : line);
    const engine::ParsedTreeHeader parsed = engine::parseTreeHeader(lines);
    ASSERT_FALSE(parsed.fault);
    expectRestored(ctx, parsed.header);
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"ResponseCheckerSettings", "initWrite"}));
  }
  // The changes reach both outcomes.
  EXPECT_GT(refused, 300);
  EXPECT_GT(read, 300);
}

} // namespace
} // namespace tesmar::run
