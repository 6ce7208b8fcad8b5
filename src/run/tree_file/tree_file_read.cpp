#include "tree_file_read.hpp"

#include <bit>
#include <exception>
#include <vector>

#include "engine/events/report_lines.hpp"
#include "errors/catalogue.hpp"
#include "errors/file_dialogs.hpp"
#include "errors/text_utils.hpp"
#include "platform/checked.hpp"
#include "platform/number_forms.hpp"
#include "platform/text1250.hpp"
#include "tree_file_applier.hpp"

namespace tesmar::run {
namespace {

using errors::Q;

constexpr std::uint8_t treeFilesFilter = 4;

// A header the program does not take: the message, on screen and in the report.
void refuse(RunContext& ctx, const std::string& path, const std::string& why) {
  const std::string text = "The tree file\r\n" + Q(path) + "\r\ncan not be read: " + why +
                           ".\r\nNo setting has been restored and the quantization is not performed.";
  ctx.platform.dialogs().message(text);
  engine::reportLine(ctx, text);
  engine::reportFlush(ctx);
}

struct NotAByte : ConvertError {
  NotAByte() : ConvertError("not a byte of the exclude set") {}
};

// The next number of a line or of the lines after it, as the bytes of the set are written.
std::uint8_t nextByte(TextReader& file) {
  const std::optional<std::int64_t> v = tryStrToInt64(file.readTokenView());
  if (!v || *v < 0 || *v > 255)
    throw NotAByte();
  return std::uint8_t(*v);
}

// The bits of byte i that stand for events read now.
std::uint8_t eventsOfByte(std::uint64_t i, std::uint32_t events) {
  if (8 * i + 8 <= events)
    return 0xFF;
  return 8 * i >= events ? 0 : std::uint8_t((1u << (events - 8 * i)) - 1);
}

// The set's bytes, one for every 8 events the earlier run read (n), read one at a time: n only says how
// many bytes follow, while the set keeps the events read now. members counts the members of all the bytes
// read, as the file recorded them; what was read stays in the set also when a byte fails.
void readExcludeBytes(RunContext& ctx, TextReader& file, std::uint32_t n, std::uint64_t& members) {
  const std::uint32_t events = ctx.store.readEventNbr;
  sets::TarrSet& set = ctx.exclude.excludeEventsMegaSet;
  set = sets::TarrSet((std::size_t(events) + 1) / 8 + 1);
  members = 0;
  const std::uint64_t bytes = (std::uint64_t(n) + 1) / 8 + 1;
  for (std::uint64_t i = 0; i < bytes; ++i) {
    const std::uint8_t b = nextByte(file);
    members += std::uint64_t(std::popcount(b));
    if (i < set.length())
      set.bytes()[i] = b & eventsOfByte(i, events);
  }
  file.skipLine();
}

void showCard(Tform1& f, std::uint32_t card) {
  f.Label49.setCaption(std::to_string(card));
  f.Label167.setCaption(std::to_string(card));
}

// The exclude set after the header: the marker, the recorded card and the bytes, then the checks of what
// was read.
void readExcludeSetBlock(RunContext& ctx, TextReader& file, std::uint32_t n, const std::string& path,
                         const std::string& chain) {
  ExcludeSetState& x = ctx.exclude;
  Tform1& f = ctx.form1;
  for (;;) {
    if (file.eof()) {
      errors::error2(ctx, file);
      return;
    }
    if (file.readLine() == engine::excludeSetMarker)
      break;
  }
  // The members as they stand, until bytes are read.
  std::uint64_t counted = sets::cardMegaSet(x.excludeEventsMegaSet);
  try {
    const std::optional<std::int64_t> card = tryStrToInt64(file.readTokenOnLine());
    if (!card || !std::in_range<std::uint32_t>(*card))
      throw NotAByte();
    file.skipLine();
    x.excludeSetCard = std::uint32_t(*card);
    showCard(f, x.excludeSetCard);
    f.Label6.setCaption("Actual");
    if (x.excludeSetCard == 0) {
      errors::error44(ctx, x.rareEventNbr2);
      sets::emptyMegaSet(x.excludeEventsMegaSet);
      file.close();
      f.RadioGroup3.setItemIndex(0);
      return;
    }
    readExcludeBytes(ctx, file, n, counted);
  } catch (const std::exception&) {
    const std::uint32_t whole = ctx.store.wholeEventNbr;
    errors::error45(ctx, x.excludeSetCard, whole, whole, path);
  }
  file.close();
  if (counted != x.excludeSetCard)
    errors::error53(ctx, std::uint32_t(std::min<std::uint64_t>(counted, UINT32_MAX)), x.excludeSetCard, path);
  const std::uint32_t m = sets::cardMegaSet(x.excludeEventsMegaSet);
  if (20 * std::uint64_t(m) > ctx.store.readEventNbr) {
    errors::Error66(ctx, m, ctx.store.readEventNbr, x.excludeEventsMegaSet, chain);
    // OK empties the set: the recorded count follows it.
    if (m > 0 && sets::cardMegaSet(x.excludeEventsMegaSet) == 0) {
      x.excludeSetCard = 0;
      showCard(f, 0);
    }
  }
}

} // namespace

bool openTreeFile(RunContext& ctx, std::string& path, std::string_view callChain) {
  const std::string chain = errors::callChainAdd(callChain, "openTreeFile");
  Tform1& f = ctx.form1;
  const std::string title = errors::saveDialogTitle(chain, "Open tree data file for exclude set reading");
  if (errors::openDialog(ctx, path, treeFilesFilter, title, f.Edit18, chain)) {
    engine::reportLine(ctx, "Quantization tree file for exclude set read from " + Q(path));
    return true;
  }
  const RadioGroup& mode = f.RadioGroup3;
  const std::string text = "Session with the mode " + Q(at(mode.Items(), 1)) + " was given up, the switch " +
                           Q(mode.Caption()) + " was turned on to the " + Q(at(mode.Items(), 0)) +
                           " position .";
  ctx.platform.dialogs().message(text);
  f.RadioGroup3.setItemIndex(0);
  engine::reportLine(ctx, text);
  engine::reportFlush(ctx);
  return false;
}

ExcludeSetRead readExcludeSet(RunContext& ctx, const std::string& treeFileDir, std::string_view callChain) {
  const std::string chain = errors::callChainAdd(callChain, "readExcludeSet");
  Tform1& f = ctx.form1;
  ctx.platform.dialogs().message(
      "Attention!\r\nThe program works in the " + Q(at(f.RadioGroup3.Items(), f.RadioGroup3.ItemIndex())) +
      " mode.\r\nAll settings by which the exclude set was obtained will be automatically restoread.\r\n"
      "The settings and the exclude set itself are read from the tree file.");
  f.Edit36.setText(treeFileDir);
  TextReader file;
  std::vector<std::string> lines;
  try {
    file.open(pathOf(treeFileDir));
    lines = engine::readTreeHeaderLines(file);
  } catch (const InOutError& e) {
    refuse(ctx, treeFileDir, e.what());
    return ExcludeSetRead::Refused;
  }
  const engine::ParsedTreeHeader parsed = engine::parseTreeHeader(lines);
  std::optional<engine::LineFault> fault = parsed.fault;
  if (!fault)
    fault = engine::checkTreeHeader(parsed.header, treeHeaderLimits(ctx));
  if (fault) {
    refuse(ctx, treeFileDir, "its line " + std::to_string(fault->line) + " " + fault->what);
    return ExcludeSetRead::Refused;
  }
  applyTreeHeader(ctx, parsed.header, chain);
  readExcludeSetBlock(ctx, file, parsed.header.readEventNbr, treeFileDir, chain);
  // Also when the set could not be taken: the restored criteria need their response checker, and the options
  // file takes the restored settings.
  engine::WindowHooks& window = engine::window(ctx.hooks);
  window.ResponseCheckerSettings();
  window.initWrite();
  return ExcludeSetRead::Read;
}

} // namespace tesmar::run
