// The start of the reading run: the input file, the report, the header shown, the reading prepared.
#include "reading_run.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <span>

#include "errors/file_dialogs.hpp"
#include "errors/text_utils.hpp"
#include "feature_reading.hpp"
#include "memory_sizing.hpp"
#include "platform/text1250.hpp"
#include "reader_init_file.hpp"
#include "reader_messages.hpp"
#include "reader_plots.hpp"
#include "reader_window.hpp"
#include "run/report/report_file.hpp"
#include "stream_table.hpp"

namespace tesmar::reader {
namespace {

using std::to_string;

constexpr std::string_view inputFilter = "Spectrum files (*.spc)|*.spc|Text files (*.txt)|*txt";

bool fileExists(std::string_view path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(pathOf(path), ec);
}

std::string_view folderOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

std::string_view fileNameOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The note on the main window's break point, shown while its option is checked.
void showBreakNote(DataReader& dr) {
  Tform1& form1 = dr.ctx.form1;
  Label& note = dr.ctx.Form2.Label44;
  note.setVisible(form1.CheckBox36.Checked());
  note.setCaption(messageText(Msg::BreakNote, {{"page", form1.TabSheet6.Caption()},
                                               {"box", form1.CheckBox36.Caption()},
                                               {"edit", form1.Edit29.Text()}}));
}

// The text of each value of a category in the grid: "#" and its code up to 32, else the character itself.
const std::array<std::string, 256>& gridValues() {
  static const std::array<std::string, 256> values = [] {
    std::array<std::string, 256> texts;
    for (unsigned v = 0; v < texts.size(); ++v)
      texts[v] = v <= 32 ? "#" + to_string(v) : std::string(1, char(v));
    return texts;
  }();
  return values;
}

// The header values in the window, as the decoders found them.
void showHeader(DataReader& dr) {
  TForm2& Form2 = dr.ctx.Form2;
  const FeatureHeader& h = header(dr);
  const std::array<Label*, 4> counts{&Form2.Label30, &Form2.Label31, &Form2.Label32, &Form2.Label33};
  const std::array<Label*, 4> names{&Form2.Label34, &Form2.Label35, &Form2.Label36, &Form2.Label37};
  for (int k = 1; k <= 4; ++k) {
    counts[std::size_t(k - 1)]->setCaption(to_string(h.cathNbr(k)));
    names[std::size_t(k - 1)]->setCaption(h.cathNamesArr[std::size_t(k - 1)]);
    showValueSet(Form2, 2 * k - 1, h.headerSet(k));
    showValueSet(Form2, 2 * k, {});
  }
  Form2.Edit12.setText(to_string(h.nbrOfStreams));
  Form2.Label17.setCaption(to_string(h.d_count));
  Form2.Label24.setCaption(to_string(h.F0Count));
  Form2.Label13.setCaption(to_string(h.paramRec.pJump));
  Form2.RadioGroup1.setItemIndex(h.paramRec.pWinShape);
  Form2.RadioGroup3.setItemIndex(h.paramRec.pF0WinShape);
  Form2.Label15.setCaption(h.paramRec.p0component != 0 ? "True" : "False");
  Form2.Label29.setCaption(to_string(eventsToRead(dr)));
  Form2.Label28.setCaption(to_string(std::uint64_t(h.paramRec.pJump) * h.sliceNbr));
  Form2.RadioGroup2.setItemIndex(h.radioItemIndex);
  Form2.Label9.setCaption(h.WaveFileDir);
  Form2.Label11.setCaption(h.cathFileDir);
}

// The last stream of the file that can be chosen.
void chooseLastStream(DataReader& dr) {
  const FeatureHeader& h = header(dr);
  for (std::size_t s = h.StreamsNbrs.size(); s-- > 0;)
    if (knownStream(h.StreamsNbrs[s])) {
      dr.table.checkedStreamNbr = h.StreamsNbrs[s];
      dr.table.StreamIdx = std::uint8_t(s);
      return;
    }
}

// The stream stored in the init file, when the file holds it; else error 7 and the last stream.
void checkStoredStream(DataReader& dr) {
  const FeatureHeader& h = header(dr);
  try {
    InitRead(dr);
  } catch (const std::exception&) {
    chooseLastStream(dr);
    showMessage(dr.ctx, Msg::InitFallback,
                {{"InitDir", dr.InitDir}, {"name", h.StreamNamesArr.at(dr.table.StreamIdx)}});
  }
  const auto it = std::find(h.StreamsNbrs.begin(), h.StreamsNbrs.end(), dr.table.checkedStreamNbr);
  if (it != h.StreamsNbrs.end() && knownStream(*it)) {
    dr.table.StreamIdx = std::uint8_t(it - h.StreamsNbrs.begin());
    return;
  }
  showAndReport(dr.ctx, Msg::Error7,
                {{"InitDir", dr.InitDir},
                 {"checkedStreamNbr", to_string(dr.table.checkedStreamNbr)},
                 {"lock", dr.ctx.Form2.CheckBox29.Caption()}},
                "");
  chooseLastStream(dr);
  InitWrite(dr);
}

// The window and the event lists made ready for the events. False when not even one event fits.
bool prepareReading(DataReader& dr) {
  TForm2& Form2 = dr.ctx.Form2;
  ShowControls(dr);
  DataFrames(dr);
  Form2.Panel1.Hide();
  Form2.Button3.Hide();
  dr.run.nextPortion = false;
  focusNext(dr);
  editsInitAndEnabler(dr);
  checkStoredStream(dr);
  if (!dataRAMallocator(dr))
    return false;
  ReadingRun& r = dr.run;
  r.manager = cmd::none;
  for (auto& set : r.checkSets)
    set.reset();
  r.breakDataReading = false;
  r.fromScratch = false;
  r.setCounters.fill(0);
  r.i = 0;
  r.stored = 0;
  return true;
}

} // namespace

void showValueSet(TForm2& Form2, int row, const engine::TcharSet& set) {
  StringGrid& grid = Form2.StringGrid1;
  // A value's text only for the values in the set: a reading shows eight rows of 255 cells, each row written
  // at once.
  std::array<std::string_view, 255> texts;
  const std::size_t values = std::size_t(std::clamp(grid.ColCount() - 1, 0, int(texts.size())));
  for (std::size_t v = 1; v <= values; ++v)
    texts[v - 1] = set.test(v) ? std::string_view(gridValues()[v]) : std::string_view();
  grid.setCells(row, 1, std::span(texts).first(values));
}

std::string extensionOf(std::string_view path) {
  const std::string_view name = fileNameOf(path);
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

std::string reportNameFor(std::string_view reportFileDir, std::string_view inpFileDir) {
  const std::string_view name = fileNameOf(inpFileDir);
  const std::string ext = extensionOf(name);
  const std::string_view stem = ext.empty() ? name : name.substr(0, name.find(ext));
  const std::string_view folder = folderOf(reportFileDir);
  return (reportFileDir.find('/') == std::string_view::npos ? std::string() : std::string(folder) + "/") +
         std::string(stem) + "_Report.txt";
}

bool OpenFile(DataReader& dr, std::string& FileDir, std::string_view title, std::string_view ext,
              std::string_view filter) {
  InitRead(dr);
  FileDialogRequest request;
  request.title = title;
  request.filter = filter;
  request.initialDir = folderOf(FileDir);
  request.fileName = FileDir;
  request.defaultExt = ext;
  const std::optional<std::string> chosen = dr.ctx.platform.dialogs().fileDialog(request);
  if (chosen) {
    FileDir = *chosen;
    Label& titleLabel = dr.ctx.Form2.Label1;
    titleLabel.setCaption("Choose a stream for processing!");
    titleLabel.setTop(280);
    titleLabel.setLeft(dr.ctx.Form2.Button3.Left() - titleLabel.Width());
  } else if (!fileExists(FileDir)) {
    showMessage(dr.ctx, Msg::NoExistingFile, {{"FileDir", FileDir}});
  }
  InitWrite(dr);
  return chosen.has_value();
}

void dataProcess(DataReader& dr, std::string_view callChain) {
  const std::string chain = errors::callChainAdd(callChain, "dataProcess");
  Tform1& form1 = dr.ctx.form1;
  std::string& inpFileDir = dr.ctx.input.inpFileDir;
  // Whatever ends the run, the input file does not stay open.
  struct CloseInput {
    ItemFile& file;
    ~CloseInput() { file.close(); }
  } closeInput{dr.rs.inpFile};

  showBreakNote(dr);
  if (!OpenFile(dr, inpFileDir, chain + ">" + errors::Q("Input"), "spc", inputFilter)) {
    showMessage(dr.ctx, Msg::InputNotOpened, {{"inpFileDir", inpFileDir}});
    return;
  }
  // A file that does not exist is replaced before the report is named after it.
  if (!fileExists(inpFileDir)) {
    showMessage(dr.ctx, Msg::InputMissing, {{"inpFileDir", inpFileDir}});
    if (!errors::openDialog(dr.ctx, inpFileDir, 5, "Open event data file", form1.Edit5, chain)) {
      showMessage(dr.ctx, Msg::InputNotOpened, {{"inpFileDir", inpFileDir}});
      return;
    }
    // the init file is read again before the stream is checked: it must name the file chosen here
    InitWrite(dr);
  }
  dr.ctx.report.reportFileDir = reportNameFor(dr.ctx.report.reportFileDir, inpFileDir);
  run::OpenReportFile(dr.ctx, chain);
  if (extensionOf(inpFileDir) != ".spc") {
    dr.ctx.Form2.Hide();
    hooks(dr).dataPrepare2(chain);
    return;
  }
  dr.rs.inpFile.open(pathOf(inpFileDir));
  form1.CheckBox15.setCaption("Stepwise data processing");

  dr.ctx.Form2.Label7.setCaption("");
  if (readHeader(dr.ctx, dr.rs) == HeaderRead::Refused)
    return;
  showHeader(dr);
  if (!prepareReading(dr))
    return;
  eventLoop(dr);
  endOfReading(dr, chain);
}

} // namespace tesmar::reader
