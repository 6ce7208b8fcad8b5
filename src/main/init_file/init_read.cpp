// The reader of the init file of last-used options. The file is read into memory first, so that a line that
// fails leaves the reading free to go on with the next one, as the messages of the failures offer.
#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/memory/ram_resources.hpp"
#include "errors/catalogue.hpp"
#include "errors/option_paths.hpp"
#include "errors/text_utils.hpp"
#include "init_file.hpp"
#include "init_file_layout.hpp"
#include "linux_defaults.hpp"
#include "main/options/category_options.hpp"
#include "main/options/option_checks.hpp"
#include "main/state/program_context.hpp"
#include "option_display.hpp"
#include "platform/checked.hpp"
#include "platform/number_forms.hpp"
#include "platform/text1250.hpp"
#include "platform/text_file.hpp"

namespace tesmar::mainwin {
namespace {

// Every file this program writes is longer: a shorter one cannot hold the options.
constexpr std::uint64_t leastInitFileSize = 128;
constexpr std::string_view placeholder = "XXXXXX";

struct InitText {
  std::vector<std::string> lines;
  std::uint64_t size = 0;
  bool readable = true;

  // Line n (1-based); an empty text beyond the end of the file.
  std::string line(int n) const {
    return std::size_t(n) <= lines.size() ? lines[std::size_t(n) - 1] : std::string();
  }
  bool present(int n) const { return std::size_t(n) <= lines.size(); }

  static InitText load(const std::filesystem::path& path) {
    InitText text;
    try {
      TextReader reader;
      reader.open(path);
      text.size = reader.size();
      while (!reader.eof())
        text.lines.push_back(reader.readLine());
    } catch (const InOutError&) {
      text.readable = false;
    }
    return text;
  }
};

// The first count numbers of line n, as texts: "0" each beyond the end of the file. A line with fewer
// numbers fails as a number that does not convert.
std::vector<std::string> numberTokens(const InitText& text, int n, std::size_t count) {
  if (!text.present(n))
    return std::vector<std::string>(count, "0");
  std::vector<std::string> tokens;
  const std::string line = text.line(n);
  std::size_t i = 0;
  while (tokens.size() < count) {
    while (i < line.size() && static_cast<unsigned char>(line[i]) <= ' ')
      ++i;
    if (i == line.size())
      throw ConvertError("Invalid numeric input");
    std::size_t end = i;
    while (end < line.size() && static_cast<unsigned char>(line[end]) > ' ')
      ++end;
    tokens.push_back(line.substr(i, end - i));
    i = end;
  }
  return tokens;
}

std::int32_t intOf(const std::string& token) {
  if (auto v = tryStrToInt(token))
    return *v;
  throw ConvertError("Invalid numeric input");
}

// The reals of the file are written with "." whatever the user's locale.
long double realOf(const std::string& token) {
  if (auto v = tryStrToFloat(token, NumLocale{}))
    return *v;
  throw ConvertError("Invalid numeric input");
}

// A real of the file as the option holds it: one beyond the option's range would be stored as an infinity,
// which the file cannot hold when written again, so it fails as a number that does not convert.
template <class Real> Real realIn(const std::string& token) {
  const auto v = static_cast<Real>(realOf(token));
  if (!std::isfinite(v))
    throw ConvertError("Invalid numeric input");
  return v;
}

std::vector<std::int32_t> ints(const InitText& text, int n, std::size_t count) {
  std::vector<std::int32_t> values;
  for (const std::string& token : numberTokens(text, n, count))
    values.push_back(intOf(token));
  return values;
}

std::string pathLine(const InitText& text, int n) {
  return errors::shortText(text.line(n));
}

// The event store's sizes and the value counts of line 6, in place while the run arrays are planned with
// them, and back as they were afterwards, whatever happens.
class PlannedSizes {
public:
  PlannedSizes(ProgramContext& ctx, std::uint16_t vectorsSize, std::int32_t nc,
               const std::vector<std::int32_t>& counts)
      : ctx_(ctx), vectorsSize_(ctx.store.vectorsSize), nc_(ctx.store.nc) {
    for (int k = 1; k <= engine::cathVariables; ++k) {
      counts_[std::size_t(k - 1)] = ctx.registry.cathNbr(k);
      ctx.registry.cathNbr(k) = std::uint8_t(counts[std::size_t(k - 1)]);
    }
    ctx.store.vectorsSize = vectorsSize;
    ctx.store.nc = std::min<std::int32_t>(nc, vectorsSize);
  }
  ~PlannedSizes() {
    ctx_.store.vectorsSize = vectorsSize_;
    ctx_.store.nc = nc_;
    for (int k = 1; k <= engine::cathVariables; ++k)
      ctx_.registry.cathNbr(k) = counts_[std::size_t(k - 1)];
  }
  PlannedSizes(const PlannedSizes&) = delete;
  PlannedSizes& operator=(const PlannedSizes&) = delete;

private:
  ProgramContext& ctx_;
  std::uint16_t vectorsSize_;
  std::int32_t nc_;
  std::array<std::uint8_t, engine::cathVariables> counts_{};
};

// The run arrays of K groups for vectors of vectorsSize components and the stored value counts fit the
// memory: restoring line 6 sizes them, and a stored option must never end the program at start. They are
// planned with the method the window has then, CART, whose node heap is the largest.
bool runArraysFit(ProgramContext& ctx, std::int32_t K, std::uint16_t vectorsSize, std::int32_t nc,
                  const std::vector<std::int32_t>& counts) {
  PlannedSizes sizes(ctx, vectorsSize, nc, counts);
  return engine::planRunArrays(ctx, engine::runArraySizes(ctx, std::uint16_t(K)))
      .fits(ctx.memory, ctx.platform.memory());
}

// Line 6: the sizes, the thresholds and the value counts, used only when the number of groups is one the
// program can run with.
void restoreLine6(ProgramContext& ctx, const InitText& text) {
  const std::vector<std::int32_t> v = ints(text, 6, 10);
  const auto vectorsSize = static_cast<std::uint16_t>(v[0]);
  const std::vector<std::int32_t> counts{v[5] & 0xFF, v[6] & 0xFF, v[7] & 0xFF, v[8] & 0xFF};
  if (v[2] < 1 || v[2] > 65535)
    throw RangeError("The number of groups " + std::to_string(v[2]) + " is outside 1..65535");
  if (!runArraysFit(ctx, v[2], vectorsSize, v[1], counts))
    throw OutOfMemory();
  ctx.store.vectorsSize = vectorsSize;
  ctx.store.nc = v[1];
  ctx.session.CentroidsNb_glob = v[2];
  ctx.search.rareEventNbr1 = v[3];
  ctx.exclude.rareEventNbr2 = v[4];
  for (int k = 1; k <= engine::cathVariables; ++k)
    ctx.registry.cathNbr(k) = std::uint8_t(counts[std::size_t(k - 1)]);
  Tform1& f = ctx.form1;
  f.Edit35.setText(std::to_string(vectorsSize + 1));
  // The threshold's field lowers the threshold to the vectors' size and sizes the run arrays for it when its
  // text is written, but a field that already shows the stored text fires no handler: it is fired then, so
  // that a threshold beyond the vectors' size is never kept because the field happened to show it.
  const bool ncShown = f.Edit1.Text() == std::to_string(ctx.store.nc);
  showStoredCounts(ctx);
  if (ncShown && f.Edit1.OnChange)
    f.Edit1.OnChange();
  const auto combo = static_cast<std::int16_t>(v[9]);
  f.ComboBox1.setItemIndex(combo);
  f.ComboBox2.setItemIndex(combo);
}

void restoreLines1To10(ProgramContext& ctx, const InitText& text, const std::string& fileText) {
  if (!text.readable)
    throw InOutError("The file " + fileText + " can not be read");
  ctx.input.inpFileDir = pathLine(text, 2);
  ctx.initial.treeFileDir = pathLine(text, 3);
  ctx.report.reportFileDir = pathLine(text, 4);
  ctx.session.prevTreeFileDir = pathLine(text, 5);
  ctx.form1.Edit36.setText(ctx.session.prevTreeFileDir);
  try {
    restoreLine6(ctx, text);
  } catch (const std::exception&) {
    errors::error60(ctx, fileText, "initRead");
  }
  // From a line that fails on, each group is restored with the value it holds: its handler runs in the
  // order of the lines, as in a whole reading, so that no group keeps a state that a later group's handler
  // changes (a classifier or a multiplier chosen for a method or criterion that has none). The failure is
  // reported once every group has followed.
  std::exception_ptr failure;
  for (int line = 7; line <= 10; ++line) {
    const auto rows = storedLine(line);
    std::vector<std::int32_t> values;
    if (!failure) {
      try {
        values = ints(text, line, rows.size());
      } catch (const std::exception&) {
        failure = std::current_exception();
      }
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const Control& control = ctx.form1.control(rows[i].name);
      restore(ctx, rows[i], failure ? storedValue(control) : storedFromFile(control, values[i]));
    }
  }
  radioGroupsAfterRestore(ctx);
  if (failure)
    std::rethrow_exception(failure);
}

void restoreLines11To22(ProgramContext& ctx, const InitText& text) {
  Tform1& f = ctx.form1;
  // Line 11 shows the resulting feature set, which is computed again from lines 20 and 21.
  ctx.sets.featureMegaSet = sets::TarrSet();
  ctx.input.BreakReadingPoint = checkedSub<std::int32_t>(ints(text, 12, 1)[0], 1);
  f.Edit29.setText(f.CheckBox36.Checked() ? std::to_string(ctx.input.BreakReadingPoint)
                                          : std::string(placeholder));
  for (int k = 1; k <= engine::cathVariables; ++k) {
    ctx.registry.YName(k) = text.line(12 + k).substr(0, engine::nameStrMax);
    showName(ctx, k);
  }
  showThresholds(ctx);
  const std::vector<std::string> averaging = numberTokens(text, 17, 5);
  ctx.prep.AveragingTime = realIn<float>(averaging[0]);
  ctx.prep.NbrOfFrames = intOf(averaging[1]);
  ctx.prep.FrameStep = realIn<double>(averaging[2]);
  ctx.featureHeader.rate = intOf(averaging[3]);
  ctx.initial.multStdDev = realIn<float>(averaging[4]);
  showAveraging(ctx, fileExtension(ctx.input.inpFileDir) == ".spc");
  restoreInsertSet(ctx, text.line(18));
  restoreFissionSet(ctx, text.line(19));
  restoreIncludeSet(ctx, text.line(20));
  restoreExcludeSet(ctx, text.line(21));
  recomputeFeatureSet(ctx);
  showFeatureSet(ctx);
  ctx.collection.Table2CollectionFileDir = pathLine(text, 22);
}

// The restore has finished: the option handlers may speak from now on.
void restoreFinished(ProgramContext& ctx) {
  ctx.mainWindow.initFileRead = true;
  const CheckBox& degressive = ctx.form1.CheckBox22;
  if (!degressive.Checked())
    ctx.platform.dialogs().message("The checkbox " + errors::Q(degressive.Caption()) +
                                   " is not checked, check it if you want this function should to work");
}

} // namespace

void initRead(ProgramContext& ctx, std::string_view) {
  const std::filesystem::path file = errors::TesmarinitDir(ctx.platform);
  const std::string fileText = textOf(file);
  ctx.form1.Edit6.setText(programFileText(ctx.platform));
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    errors::error61(ctx, " does not exists.");
    restoreFinished(ctx);
    return;
  }
  const InitText text = InitText::load(file);
  if (text.readable && (text.size < leastInitFileSize || text.line(1) != TesmarinitFileLogo)) {
    errors::error61(ctx, " is not an proper init file! (the first row of the file should contain the text " +
                             errors::Q(TesmarinitFileLogo) + ") ");
    return;
  }
  try {
    restoreLines1To10(ctx, text, fileText);
  } catch (const std::exception&) {
    if (errors::error59(ctx, fileText)) {
      initDefaults(ctx);
      return;
    }
  }
  try {
    restoreLines11To22(ctx, text);
  } catch (const std::exception&) {
    if (errors::error59(ctx, fileText)) {
      initDefaults(ctx);
      return;
    }
  }
  restoreFinished(ctx);
}

} // namespace tesmar::mainwin
