// A feature file read by the Data Reader's whole reading run, as its Start button runs it: the file chosen,
// the header read and shown, the Output stream checked, the event lists sized, every event read into the
// store, and the events handed over to the input preparation and its header parameters. The first byte is
// the threshold nc plus one (-1..254), the second the break point ("Break data reading at" checked when it
// is not 0), the rest the file.
//
// After any file: only the Data Reader's messages and those of the hand-over; the input file closed; a
// refused file hands nothing over; and a file handed over holds, by this target's own decoding of its
// records, exactly the events stored: their count (the events the header announces, within the whole
// records of the file, up to the break point, a category's 256th value or the cut of the memory, which
// moves the break point to what fits), each one's components of the Output stream up to the threshold (the
// whole window of the signal), its four category values and its F0; the hand-over's event count, window
// width and numbers of category values those of the file.
//
// Then the options file (TesmarInit) the program writes after the reading is read back by another program
// state, as at the next start: it reads without a failure, and the options the reading set come back as the
// program holds them: the paths, the category names (a line end in a text as "?": the writer keeps each on
// its line), the stream, the sizes and the counts, the break point and the frame values (a real to the
// file's 15 digits).
#include <algorithm>
#include <array>
#include <bit>
#include <type_traits>
#include <utility>

#include "errors/catalogue.hpp"
#include "errors/option_paths.hpp"
#include "errors/text_utils.hpp"
#include "feature_decoder.hpp"
#include "fuzz_support.hpp"
#include "main/init_file/init_file.hpp"
#include "main/session/feature_source.hpp"
#include "main/state/program_context.hpp"
#include "platform/number_forms.hpp"
#include "read_backs_passed.hpp"
#include "reader/reader_window.hpp"
#include "reader/reading_run.hpp"
#include "reader_kinds.hpp"

using namespace tesmar;
using namespace tesmar::fuzz;
using reader::Msg;

namespace {

// Every message of the Data Reader (placeholders any text), the lines of the sets that differ from the
// header's, which come as one message, and the hand-over's own.
std::vector<DialogKind> readingMessages() {
  std::vector<DialogKind> kinds;
  for (int id = 0; id <= int(Msg::MagnifierNotANumber); ++id)
    for (DlgType type : {DlgType::Plain, DlgType::Information, DlgType::Box})
      kinds.push_back(readerKind(Msg(id), type));
  kinds.push_back({DlgType::Plain, readerKind(Msg::SetsDiffer).pattern + "\x01"});
  kinds.push_back(catalogueKind(71));
  return kinds;
}

// The check boxes of a window as it was made, set back quietly before each reading, so that each starts
// from the same window whatever the reading before left (an Output box it checked, the step mode its end
// switched on).
class BoxesAsMade {
public:
  explicit BoxesAsMade(const Form& form) {
    for (const auto& c : form.controls())
      if (auto* box = dynamic_cast<CheckBox*>(c.get()))
        boxes_.emplace_back(box, box->Checked());
  }
  void restore() const {
    for (auto [box, checked] : boxes_)
      setQuietly(*box, checked);
  }

private:
  std::vector<std::pair<CheckBox*, bool>> boxes_;
};

// The program state before a reading: made once with the Data Reader's window created, its engine and run
// layers renewed, the Data Reader's reading state and check boxes as at its making, its window shown; no
// step mode, no plots; no init file of the Data Reader, so that every reading chooses its stream the same
// way; the report opened alone, in no other report's place.
ProgramContext& beforeReading(FuzzPlatform& platform) {
  static ProgramContext ctx{platform};
  static const BoxesAsMade boxes = [] {
    reader::FormCreate(ctx.dataReader);
    return BoxesAsMade(ctx.Form2);
  }();
  renewRunState(ctx);
  reader::DataReader& dr = ctx.dataReader;
  dr.run = {};
  dr.table = {};
  dr.plots = {};
  dr.rs.inPutRecord = {};
  dr.rs.singleArr.clear();
  for (const char* file : {"DataReaderInit.txt", "input_Report.txt"})
    std::filesystem::remove(platform.programDir() / file);
  ctx.report.reportFileDir = (platform.programDir() / "report.txt").string();
  // The collection file opens with the report only until a first run has ended; the reading is all this
  // target drives.
  ctx.collection.perfCounter = 2;
  boxes.restore();
  setQuietly(ctx.form1.CheckBox13, false);
  setQuietly(ctx.Form2.CheckBox2, false);
  setQuietly(ctx.Form2.CheckBox3, false);
  ctx.Form2.Show();
  return ctx;
}

// The events of the file: those the header announces, all the whole records when it announces none or more.
std::size_t eventsOfFile(const DecodedHeader& d, std::size_t size) {
  const std::size_t whole = eventRecords(d, size);
  return d.announced == 0 || d.announced > whole ? whole : d.announced;
}

// The events a reading of up to `limit` events stores: up to the first whose category value would be a
// category's 256th.
std::size_t eventsHeld(const std::uint8_t* data, const DecodedHeader& d, std::size_t limit) {
  std::array<engine::TcharSet, 4> met;
  for (std::size_t e = 0; e < limit; ++e) {
    const std::array<std::uint8_t, 4> c = eventOf(data, d, e).categories(d.streams);
    for (std::size_t k = 0; k < 4; ++k)
      if (!met[k].test(c[k]) && met[k].count() == 255)
        return e;
    for (std::size_t k = 0; k < 4; ++k)
      met[k].set(c[k]);
  }
  return limit;
}

// Each category's values registered as the events read met them: the codes 1, 2... in the order of first
// appearance, and the set of them.
void compareRegistry(const ProgramContext& ctx, const std::uint8_t* data, const DecodedHeader& d,
                     std::size_t events) {
  std::array<std::vector<std::uint8_t>, 4> order;
  std::array<engine::TcharSet, 4> met;
  for (std::size_t e = 0; e < events; ++e) {
    const std::array<std::uint8_t, 4> c = eventOf(data, d, e).categories(d.streams);
    for (std::size_t k = 0; k < 4; ++k)
      if (!met[k].test(c[k])) {
        met[k].set(c[k]);
        order[k].push_back(c[k]);
      }
  }
  for (int k = 1; k <= 4; ++k) {
    const engine::CathRegistry& r = ctx.registry.cath(k);
    const std::vector<std::uint8_t>& values = order[std::size_t(k - 1)];
    check(r.Set == met[k - 1], "a category's registered values are not those the events met");
    for (std::size_t code = 1; code <= values.size(); ++code)
      check(code < r.CodeList.size() && r.CodeList[code] == values[code - 1],
            "a category's codes are not in the order the events met its values");
  }
}

// Event e of the store against record 8 + e: the Output stream's components (a signal's two samples an
// item, another stream's items as reals), the category values and F0.
void compareEvent(const ProgramContext& ctx, const std::uint8_t* data, const DecodedHeader& d, std::size_t e,
                  std::size_t components) {
  const auto where = [e] { return " (event " + std::to_string(e) + ")"; };
  const engine::EventStore& st = ctx.store;
  const std::size_t s = ctx.dataReader.table.StreamIdx;
  const bool signal = ctx.featureHeader.StreamsNbrs.at(s) == 0;
  const DecodedRecord ev = eventOf(data, d, e);
  const std::span<const float> row = st.vectList0.row(std::uint32_t(e));
  check(row.size() >= components, [&] { return "a stored row shorter than its components" + where(); });
  for (std::size_t j = 0; j < components; ++j) {
    const std::uint32_t item = ev.streamItem(s, signal ? j / 2 : j);
    const float expected =
        signal ? float(std::int16_t(j % 2 == 0 ? item : item >> 16)) : std::bit_cast<float>(item);
    check(std::bit_cast<std::uint32_t>(row[j]) == std::bit_cast<std::uint32_t>(expected), [&] {
      return "a stored component is not the file's" + where() + " component " + std::to_string(j);
    });
  }
  const std::array<std::uint8_t, 4> c = ev.categories(d.streams);
  for (int k = 1; k <= 4; ++k)
    check(st.eventcath(k).at(e) == c[std::size_t(k - 1)],
          [&] { return "a stored category value is not the file's" + where(); });
  check(std::bit_cast<std::uint32_t>(st.F0Arr.at(e)) == ev.f0Bits(d.streams),
        [&] { return "a stored F0 is not the file's" + where(); });
}

// An option the options file stores, by name, as text.
struct Option {
  const char* name;
  std::string value;
};

// The options a reading sets or keeps that the options file stores. `written`: the texts from outside the
// program (the paths, the category names) as the file holds them, "?" for each line end.
std::vector<Option> readingOptions(const ProgramContext& ctx, bool written) {
  const auto text = [written](const std::string& t) { return written ? errors::keptOnItsLine(t) : t; };
  const Tform1& f = ctx.form1;
  std::vector<Option> o{
      {"input path", text(ctx.input.inpFileDir)},
      {"tree path", text(ctx.initial.treeFileDir)},
      {"report path", text(ctx.report.reportFileDir)},
      {"last tree path", text(ctx.session.prevTreeFileDir)},
      {"collection path", text(ctx.collection.Table2CollectionFileDir)},
      {"stream", std::to_string(f.RadioGroup2.ItemIndex())},
      {"vectors' size", std::to_string(ctx.store.vectorsSize)},
      {"threshold", std::to_string(ctx.store.nc)},
      {"groups", std::to_string(ctx.session.CentroidsNb_glob)},
      {"break checked", f.CheckBox36.Checked() ? "1" : "0"},
      {"break point", std::to_string(ctx.input.BreakReadingPoint)},
      {"rate", std::to_string(ctx.featureHeader.rate)},
      {"frame step", realStr(ctx.prep.FrameStep)},
      {"averaging time", realStr(ctx.prep.AveragingTime)},
      {"frames", std::to_string(ctx.prep.NbrOfFrames)},
  };
  static constexpr const char* names[] = {"name 1", "name 2", "name 3", "name 4"};
  static constexpr const char* counts[] = {"count 1", "count 2", "count 3", "count 4"};
  for (int k = 1; k <= engine::cathVariables; ++k) {
    o.push_back({names[k - 1], text(ctx.registry.YName(k))});
    o.push_back({counts[k - 1], std::to_string(ctx.registry.cathNbr(k))});
  }
  return o;
}

// A value other than x, and not 0 (a rate, a number of frames, divide).
template <class Number> Number awayFrom(Number x) {
  if constexpr (std::is_floating_point_v<Number>)
    return x == 0 ? Number(1) : -x;
  else
    return x == 1 ? Number(2) : Number(x ^ 1);
}

// Every option the file must give back set, in the next start's state, to a value other than the one it must
// read, so that an option the reading leaves as it was cannot pass for one read. Cheaper than the built-in
// options, which sized the run arrays for 256 components and back at each input (a third of the target's
// time), and stronger: a built-in value may be the one expected.
void setAwayFrom(ProgramContext& next, const ProgramContext& ctx) {
  for (auto [to, from] :
       {std::pair{&next.input.inpFileDir, &ctx.input.inpFileDir},
        {&next.initial.treeFileDir, &ctx.initial.treeFileDir},
        {&next.report.reportFileDir, &ctx.report.reportFileDir},
        {&next.session.prevTreeFileDir, &ctx.session.prevTreeFileDir},
        {&next.collection.Table2CollectionFileDir, &ctx.collection.Table2CollectionFileDir}})
    *to = *from + "\x01";
  for (int k = 1; k <= engine::cathVariables; ++k) {
    next.registry.YName(k) = ctx.registry.YName(k) + "\x01";
    next.registry.cathNbr(k) = awayFrom(ctx.registry.cathNbr(k));
  }
  RadioGroup& stream = next.form1.RadioGroup2;
  const Handler click = std::exchange(stream.OnClick, nullptr);
  stream.setItemIndex(ctx.form1.RadioGroup2.ItemIndex() == 0 ? 1 : 0);
  stream.OnClick = click;
  next.store.vectorsSize = awayFrom(ctx.store.vectorsSize);
  next.store.nc = awayFrom(ctx.store.nc);
  next.session.CentroidsNb_glob = awayFrom(ctx.session.CentroidsNb_glob);
  setQuietly(next.form1.CheckBox36, !ctx.form1.CheckBox36.Checked());
  next.input.BreakReadingPoint = awayFrom(ctx.input.BreakReadingPoint);
  next.featureHeader.rate = awayFrom(ctx.featureHeader.rate);
  next.prep.FrameStep = awayFrom(ctx.prep.FrameStep);
  next.prep.AveragingTime = awayFrom(ctx.prep.AveragingTime);
  next.prep.NbrOfFrames = awayFrom(ctx.prep.NbrOfFrames);
}

// The options file the program writes after a reading, read by the next start: its own program state, kept
// from input to input, with its main window's flags as at its making.
void checkOptionsFileReadsBack(FuzzPlatform& platform, ProgramContext& ctx) {
  static ProgramContext next{platform};
  static const std::vector<DialogKind> kinds = initFileKinds();
  static const std::filesystem::path optionsFile = errors::TesmarinitDir(platform);
  static std::string written;
  static ReadBacksPassed passed;
  mainwin::initWrite(ctx, ">fuzz");
  const std::vector<Option> expected = readingOptions(ctx, true);
  const std::string& key = passed.key(bytesOfFile(optionsFile, written), expected, &Option::value);
  if (passed.contains(key))
    return;
  GoingOnDialogs& dialogs = platform.dialogs();
  dialogs.startRun(kinds);
  mainwin::MainWindowState& w = next.mainWindow;
  w = {.radio23Caption = w.radio23Caption, .DataReading = w.DataReading};
  setAwayFrom(next, ctx);
  {
    // A start sizes the run arrays for the options it reads (main_init explores that); here only the values
    // read count, and the sizing, for up to 65,536 components at each input, took most of the read-back.
    const engine::RunArraysHeld held(next);
    mainwin::initRead(next, ">fuzz");
  }
  for (std::uint16_t nr : {59, 60, 61})
    check(dialogs.count(initFileFailure(nr)) == 0, [&] {
      return "the options file written after a reading fails at the next start: error" + std::to_string(nr);
    });
  const std::vector<Option> found = readingOptions(next, false);
  for (std::size_t i = 0; i < expected.size(); ++i)
    check(found[i].value == expected[i].value, [&] {
      return std::string("the options file does not give back the reading's ") + expected[i].name + ": \"" +
             expected[i].value + "\" written, \"" + found[i].value + "\" read";
    });
  passed.add(key);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t inputSize) {
  if (inputSize < 2)
    return 0;
  const std::int32_t nc = std::int32_t(input[0]) - 1;
  const std::int32_t breakPoint = input[1];
  const std::uint8_t* data = input + 2;
  const std::size_t size = inputSize - 2;
  static const std::vector<DialogKind> kinds = readingMessages();
  FuzzPlatform& platform = FuzzPlatform::forRun(kinds);
  GoingOnDialogs& dialogs = platform.dialogs();
  const ForgetAtEnd forget{dialogs};
  const std::filesystem::path path = platform.write("input.spc", bytesOf(data, size));
  dialogs.preferNo();
  dialogs.answerFileDialogs(path.string());

  ProgramContext& ctx = beforeReading(platform);
  ctx.store.nc = nc;
  // The threshold's field shows it, as after the user typed it; its handler, which sizes the run's lists for
  // it (a quarter of the time), is left to the reading.
  Handler typedAlready = std::exchange(ctx.form1.Edit1.OnChange, nullptr);
  ctx.form1.Edit1.setText(std::to_string(nc));
  ctx.form1.Edit1.OnChange = std::move(typedAlready);
  setQuietly(ctx.form1.CheckBox36, breakPoint != 0);
  ctx.input.BreakReadingPoint = breakPoint;
  try {
    reader::dataProcess(ctx.dataReader, ">fuzz");
  } catch (const ProgramHalt&) {
    check(dialogs.count(readerKind(Msg::ImproperStreamsNumber)) == 1,
          "the program ended without its message");
    return 0;
  }
  check(!ctx.dataReader.rs.inpFile.isOpen(), "the input file left open");
  if (ctx.input.DataParameters != mainwin::spcDataParameters) {
    checkOptionsFileReadsBack(platform, ctx);
    return 0; // refused, or not even one event fits
  }

  const std::optional<DecodedHeader> decoded = decodeHeader(data, size);
  check(decoded.has_value(), "a file handed over without its first four records");
  const DecodedHeader& d = *decoded;
  const engine::EventStore& st = ctx.store;
  const std::size_t inFile = eventsOfFile(d, size);
  const std::size_t toRead =
      breakPoint != 0 && inFile > std::size_t(breakPoint) ? std::size_t(breakPoint) : inFile;
  // The memory may cut the reading; it says so by moving the break point to what fits.
  const std::uint32_t target = ctx.dataReader.run.target;
  check(target == toRead || (target < toRead && ctx.input.BreakReadingPoint == std::int32_t(target)),
        "the reading's target is not the events to read: " + std::to_string(target) + " for " +
            std::to_string(toRead));
  const std::size_t held = eventsHeld(data, d, target);
  check(st.readEventNbr == held,
        "the events stored are not those the file holds: " + std::to_string(st.readEventNbr) + " stored, " +
            std::to_string(held) + " held");
  check(st.wholeEventNbr == inFile, "the events handed over are not the file's");
  check(ctx.form1.Edit15.Text() == std::to_string(st.wholeEventNbr),
        "the event count shown is not the one handed over");
  check(st.FFTwindowsWidth == d.d_count && ctx.form1.Edit8.Text() == std::to_string(d.d_count),
        "the window width handed over is not the file's");
  // Record 0's category item holds the number of values of each category.
  const std::array<std::uint8_t, 4> counts = recordOf(data, d, 0).categories(d.streams);
  for (int k = 1; k <= 4; ++k)
    check(ctx.registry.cathNbr(k) == counts[std::size_t(k - 1)],
          "a category's number of values handed over is not the file's");
  check(st.nc <= st.vectorsSize, "a threshold beyond the vectors handed over");

  const bool signal = ctx.featureHeader.StreamsNbrs.at(ctx.dataReader.table.StreamIdx) == 0;
  const std::size_t components =
      signal ? d.d_count : std::size_t(std::clamp<std::int32_t>(nc, -1, d.d_count / 2) + 1);
  for (std::size_t e = 0; e < st.readEventNbr; ++e)
    compareEvent(ctx, data, d, e, components);
  compareRegistry(ctx, data, d, st.readEventNbr);
  checkOptionsFileReadsBack(platform, ctx);
  return 0;
}
