// A tree file read at the start of a run that excludes an earlier run's rare events: its 33 header lines
// read and checked, the settings restored through the controls, then its exclude set read.
//
// After any file: only the reading's messages; a refused file changes no setting, binds nothing and leaves
// one line in the report; a read file leaves the threshold within the events' components, an exclude set as
// long as the events read now with no member beyond them and no more than 5 % of them (the warning's OK
// empties a larger one), and the response checker bound and the options written once each. And a round trip
// through the program's own writer of the header: the header written of what was restored reads back to the
// settings the file gave (those a restore takes as they stand), and the file with that header restores to
// settings that write the same header again.
#include <cmath>
#include <sstream>

#include "fuzz_support.hpp"
#include "run/state/run_context.hpp"
#include "run/tree_file/tree_file_read.hpp"
#include "run/tree_file/tree_file_writer.hpp"
#include "sets/set_text.hpp"

using namespace tesmar;
using namespace tesmar::fuzz;

namespace {

constexpr std::uint32_t eventsReadNow = 100;
constexpr std::uint16_t vectorsSize = 15;

std::vector<DialogKind> treeMessages() {
  return {plainWith("Attention!\r\nThe program works in the"),
          plainWith("\r\ncan not be read: "),
          catalogueKind(2),
          catalogueKind(44),
          catalogueKind(45),
          catalogueKind(53),
          catalogueKind(66),
          catalogueKind(67),
          catalogueKind(68)};
}

// Every setting a restore may change, as one text.
std::string settings(RunContext& ctx) {
  Tform1& f = ctx.form1;
  std::ostringstream s;
  s << ctx.store.nc << '|' << ctx.store.wholeEventNbr << '|' << ctx.tree.heapTop << '|'
    << ctx.featureHeader.WaveFileDir << '|' << ctx.prep.NbrOfFrames << '|' << ctx.prep.FrameStep << '|'
    << ctx.exclude.excludeSetCard << '|'
    << sets::MegaSetConstructorReconstruction(ctx.exclude.excludeEventsMegaSet) << '|'
    << sets::MegaSetConstructorReconstruction(ctx.sets.featureMegaSet);
  for (int k = 1; k <= engine::cathVariables; ++k)
    s << '|' << ctx.registry.cathSet(k).to_string();
  for (const RadioGroup* g : treeRestoredGroups(f))
    s << '|' << g->ItemIndex();
  for (const CheckBox* b : treeRestoredBoxes(f))
    s << '|' << b->Checked();
  s << '|' << f.ComboBox1.ItemIndex();
  return s.str();
}

// The file's header lines (a line ends at LF, with an optional CR before it) and the bytes after them.
std::pair<std::vector<std::string>, std::string> headerAndRest(std::string_view file) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (lines.size() < std::size_t(engine::treeHeaderLineCount) && at < file.size()) {
    const std::size_t end = std::min(file.find('\n', at), file.size());
    std::string line(file.substr(at, end - at));
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(std::move(line));
    at = end + 1;
  }
  return {lines, std::string(file.substr(std::min(at, file.size())))};
}

// The header the program writes of its settings now, as a tree file's writer writes it.
std::vector<std::string> writtenHeader(const RunContext& ctx) {
  return engine::treeHeaderLines(
      run::currentTreeHeader(ctx, std::uint16_t(ctx.session.CentroidsNb_glob), std::uint16_t(ctx.store.nc)),
      run::currentHeaderTexts(ctx));
}

// Reals are written with 15 significant digits: a file may give more than its writer keeps.
bool sameReal(double written, double file) {
  return written == file || std::abs(written - file) <= 1e-14 * std::abs(file);
}

// The settings a restore takes from the file as they stand: they read back from the header written of them.
void compareRestored(const engine::TreeFileHeader& file, const engine::TreeFileHeader& written) {
  check(written.WaveFileDir == file.WaveFileDir && written.wholeEventNbr == file.wholeEventNbr &&
            written.heapTop == file.heapTop && written.centroidsNb == file.centroidsNb &&
            written.lifterTreshold == file.lifterTreshold && written.nc == file.nc,
        "the wave file, events, heap top, groups, lifter threshold or threshold written is not the file's");
  check(written.FFTwindowsWidth == file.FFTwindowsWidth && written.pWinShape == file.pWinShape &&
            written.F0Count == file.F0Count && written.pF0WinShape == file.pF0WinShape,
        "the window width, shapes or F0 count written is not the file's");
  check(written.cathSets == file.cathSets, "a value set written is not the file's");
  check(sets::MegaSetConstructorReconstruction(written.featureMegaSet) ==
            sets::MegaSetConstructorReconstruction(file.featureMegaSet),
        "the feature set written is not the file's");
  check(written.AveragingTime == file.AveragingTime && written.NbrOfFrames == file.NbrOfFrames &&
            sameReal(written.FrameStep, file.FrameStep) && written.rate == file.rate &&
            written.averagingManner == file.averagingManner,
        "an averaging setting written is not the file's");
  check(written.rareEventNbr1 == file.rareEventNbr1 && written.rareEventNbr2 == file.rareEventNbr2,
        "a rare events threshold written is not the file's");
  check(written.radioItems[0] == file.radioItems[0] && written.radioItems[6] == file.radioItems[6] &&
            written.radioItems[7] == file.radioItems[7],
        "a choice written is not the file's");
}

// The state a tree file is read in: each input the same, whatever the one before restored.
void beforeReading(const FuzzPlatform& platform, RunContext& ctx, QuietLayers& quiet) {
  static const ChoicesKept choices(treeRestoredGroups(ctx.form1), treeRestoredBoxes(ctx.form1),
                                   {&ctx.form1.ComboBox1});
  renewRunState(ctx);
  quiet.renew();
  choices.restore();
  ctx.report.reportFileDir = (platform.programDir() / "report.txt").string();
  ctx.input.inpFileDir = "/home/user/events.txt";
  ctx.input.spc_txt = false;
  ctx.store.readEventNbr = eventsReadNow;
  ctx.store.vectorsSize = vectorsSize;
  ctx.form1.RadioGroup3.setItemIndex(1);
  // The exclude set of the run before, with its card.
  ctx.exclude.excludeEventsMegaSet = sets::TarrSet((eventsReadNow + 1) / 8 + 1);
  sets::includeRange(ctx.exclude.excludeEventsMegaSet, 50, 50);
  ctx.exclude.excludeSetCard = 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<DialogKind> kinds = treeMessages();
  FuzzPlatform& platform = FuzzPlatform::forRun(kinds);
  const std::filesystem::path path = platform.write("earlier.vqt", bytesOf(data, size));

  static RunContext ctx{platform};
  static QuietLayers quiet(ctx);
  const ForgetAtEnd forget{platform.dialogs(), &quiet};
  beforeReading(platform, ctx, quiet);
  const QuietReport& report = quiet.report;
  const QuietHooks& hooks = quiet.hooks;
  const std::string before = settings(ctx);

  const run::ExcludeSetRead read = run::readExcludeSet(ctx, path.string(), ">fuzz");
  if (read == run::ExcludeSetRead::Refused) {
    check(settings(ctx) == before, "a refused tree file changed settings");
    check(hooks.initWrites == 0 && hooks.responseCheckerSettings == 0, "a refused tree file bound or wrote");
    check(report.lines == 1, "a refused tree file without its one report line");
    return 0;
  }
  check(ctx.store.nc >= 0 && ctx.store.nc < vectorsSize, "a threshold beyond the events' components");
  const sets::TarrSet& set = ctx.exclude.excludeEventsMegaSet;
  check(set.length() == (eventsReadNow + 1) / 8 + 1, "an exclude set not as long as the events read now");
  const std::uint32_t members = sets::cardMegaSet(set);
  for (std::uint32_t e = eventsReadNow; e < 8 * set.length(); ++e)
    check(!sets::inMegaSet(e, set), "an excluded event beyond the events read now");
  check(20 * std::uint64_t(members) <= eventsReadNow, "an exclude set above 5 % of the events kept");
  check(hooks.responseCheckerSettings == 1 && hooks.initWrites == 1,
        "the restored criteria not bound, or the options not written, exactly once");

  const auto [fileHeader, rest] = headerAndRest(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::vector<std::string> written = writtenHeader(ctx);
  const engine::ParsedTreeHeader again = engine::parseTreeHeader(written);
  check(!again.fault, "the header written of a restore does not read back");
  compareRestored(engine::parseTreeHeader(fileHeader).header, again.header);
  std::string file;
  for (const std::string& line : written)
    file += line + "\r\n";
  file += rest;
  platform.write("earlier.vqt", bytesOf(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
  beforeReading(platform, ctx, quiet);
  check(run::readExcludeSet(ctx, path.string(), ">fuzz") == run::ExcludeSetRead::Read,
        "the file with the header written of its restore is refused");
  check(writtenHeader(ctx) == written,
        "the file with the header written of its restore writes another header");
  return 0;
}
