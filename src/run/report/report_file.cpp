#include "report_file.hpp"

#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/events/category_registry.hpp"
#include "engine/events/procedure_variables.hpp"
#include "errors/catalogue.hpp"
#include "errors/file_dialogs.hpp"
#include "errors/text_utils.hpp"
#include "platform/number_forms.hpp"
#include "platform/text1250.hpp"
#include "report_h0.hpp"
#include "report_table1.hpp"
#include "run/collection/collection_file.hpp"
#include "run/state/run_context.hpp"

namespace tesmar::run {
namespace {

namespace fs = std::filesystem;

// Two paths name one file: compared as files when both exist, else as absolute paths with their links
// resolved, so that different spellings of one file are caught. A path that names a file and one that
// surely names none are different without resolving either: the usual case of a new report beside its
// input, where resolving walked every folder of both paths.
bool sameFile(std::string_view a, std::string_view b) {
  if (a.empty() || b.empty())
    return false;
  const fs::path pa = pathOf(a);
  const fs::path pb = pathOf(b);
  std::error_code eca, ecb;
  const bool ea = fs::exists(pa, eca);
  const bool eb = fs::exists(pb, ecb);
  std::error_code ec;
  if (ea && eb) {
    const bool same = fs::equivalent(pa, pb, ec);
    return !ec && same;
  }
  if (ea != eb && !eca && !ecb)
    return false;
  const fs::path ca = fs::weakly_canonical(fs::absolute(pa, ec), ec);
  const fs::path cb = fs::weakly_canonical(fs::absolute(pb, ec), ec);
  return !ec && ca == cb;
}

// The file the report's name would take the place of: the input it is to report on, or the collection file
// written beside it.
struct Clash {
  std::string_view what;
  std::string path;
};
std::optional<Clash> clashOf(const RunContext& ctx, std::string_view reportPath) {
  if (sameFile(reportPath, ctx.input.inpFileDir))
    return Clash{"the input file", ctx.input.inpFileDir};
  if (sameFile(reportPath, ctx.collection.Table2CollectionFileDir))
    return Clash{"the Table2 Collection File", ctx.collection.Table2CollectionFileDir};
  return std::nullopt;
}

// The name is taken, or cannot be created: a file of that name exists or its folder does not.
bool nameTaken(std::string_view path) {
  const fs::path p = pathOf(path);
  std::error_code ec;
  if (fs::exists(p, ec))
    return true;
  const fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
  return !fs::is_directory(dir, ec);
}

// Chooses the report's name with the save dialog until it takes no other file's place; ends the program when
// the user gives up.
void chooseName(RunContext& ctx, std::string_view chain) {
  std::string& path = ctx.report.reportFileDir;
  bool ask = nameTaken(path);
  for (;;) {
    if (ask &&
        !errors::saveDialog(ctx.platform, path, 2, errors::saveDialogTitle(chain, "report file saving"))) {
      ctx.platform.dialogs().message("The final report will not be created. The old one, namely " +
                                     errors::Q(path) + " remains,\r\nthe program will be halted now!");
      throw ProgramHalt{};
    }
    const std::optional<Clash> clash = clashOf(ctx, path);
    if (!clash)
      return;
    ctx.platform.dialogs().message("The report file " + errors::Q(path) + " and " + std::string(clash->what) +
                                   " " + errors::Q(clash->path) +
                                   " are the same file.\r\nChoose another name for the report file.");
    ask = true;
  }
}

// Flushes and closes w; false when either fails. The file is closed either way.
bool closeChecked(TextWriter& w, std::string_view lastLine) {
  if (!w.isOpen())
    return true;
  bool ok = true;
  try {
    if (!lastLine.empty())
      w.writeLine(lastLine);
    w.flush();
  } catch (const InOutError&) {
    ok = false;
  }
  try {
    w.close();
  } catch (const InOutError&) {
    ok = false;
  }
  return ok;
}

} // namespace

bool ReportFileCopy::openForWriting() const {
  return report_.reportFile.isOpen();
}

bool ReportFileCopy::fileExists() const {
  std::error_code ec;
  return fs::exists(pathOf(report_.reportFileDir), ec);
}

void ReportFileCopy::writeLine(std::string_view text) {
  report_.reportFile.writeLine(text);
}

void ReportFileCopy::flush() {
  report_.reportFile.flush();
}

void OpenReportFile(RunContext& ctx, std::string_view callChain) {
  const std::string chain = errors::callChainAdd(callChain, "OpenReportFile");
  ReportState& r = ctx.report;
  // Opened again (a second start of the reading before a run): what the open report holds is kept.
  if (r.reportFile.isOpen()) {
    r.reportFile.flush();
    r.reportFile.close();
  }
  chooseName(ctx, chain);
  try {
    r.reportFile.rewrite(pathOf(r.reportFileDir));
  } catch (const InOutError&) {
    errors::error36(ctx, r.reportFileDir, ctx.store.FFTwindowsWidth);
  }
  ctx.form1.Edit17.setText(r.reportFileDir);
  OpenTable2CollectionFile(ctx, chain);
  ctx.form1.Edit17.setText(r.reportFileDir);
  r.reportDate = dateTimeStr(ctx.platform.now(), ctx.platform.locale());
  TextWriter& out = r.reportFile;
  out.writeLine(toolchainLine);
  out.writeLine("Vector Quantization.");
  out.writeLine("report created at the " + r.reportDate + ".");
  out.writeLine("Report file            " + errors::Q(r.reportFileDir));
  out.writeLine("Table2 Collection File " + errors::Q(ctx.collection.Table2CollectionFileDir));
  out.writeLine("Processed file         " + errors::Q(ctx.input.inpFileDir));
  out.flush();
}

TextWriter& report(RunContext& ctx) {
  if (!ctx.report.reportFile.isOpen())
    throw InOutError("I/O error: the report file \"" + ctx.report.reportFileDir +
                     "\" is not open for output");
  return ctx.report.reportFile;
}

void closeReport(RunContext& ctx) {
  TextWriter& out = ctx.report.reportFile;
  if (!out.isOpen())
    return;
  out.flush();
  out.close();
}

bool closeOutputFiles(RunContext& ctx, std::string_view lastLine) {
  bool ok = closeChecked(ctx.report.reportFile, lastLine);
  ok = closeChecked(ctx.collection.Table2CollectionFile, {}) && ok;
  if (!ok)
    ctx.platform.dialogs().message("There is something wrong with \"\r\n" + ctx.report.reportFileDir +
                                   "\"\r\nfile.\r\nCheck directories.");
  return ok;
}

void bindTableForm(RunContext& ctx) {
  ReportState& r = ctx.report;
  switch (ctx.form1.RadioGroup17.ItemIndex()) {
  case 0:
    r.RowsToReportTableCaption = RowsToReportTableCaptionTXT;
    r.H0ToReport = H0ToreportTXT;
    break;
  case 1:
    r.RowsToReportTableCaption = RowsToReportTableCaptionEXCEL;
    r.H0ToReport = H0ToreportExcel;
    break;
  default:
    break;
  }
}

void callBound(RunContext& ctx, ReportWriter writer, std::string_view name) {
  engine::bound(writer, name)(ctx);
}

std::string codeChar(const RunContext& ctx, int k, std::uint32_t code) {
  if (code == 0)
    return " ";
  return std::string(1, char(at(ctx.registry.cath(k).CodeList, code)));
}

} // namespace tesmar::run
