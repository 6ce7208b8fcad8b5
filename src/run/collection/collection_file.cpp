/*
 * Gathers the conditions and results of an analysis into one "|"-separated text row and keeps the
 * file those rows go to. Opening settles, through the dialogs, whether an existing file is
 * continued or a file is created under a chosen name, then writes the header block. Each later row
 * is built from the run context and the main form's controls, cleaned cell by cell, joined and
 * flushed. Both steps share the writer and the path in the context's collection state, so opening
 * has to come before the rows: a row that finds the writer closed is dropped.
 */
#include "collection_file.hpp"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "errors/catalogue.hpp"
#include "errors/file_dialogs.hpp"
#include "errors/text_utils.hpp"
#include "platform/number_forms.hpp"
#include "platform/text1250.hpp"
#include "run/state/run_context.hpp"

namespace tesmar::run {
namespace {

using errors::Q;

// The two rule lines of the header differ only in their left part; from the middle of the
// "CART-like" column on they share this text, so a change of a column width here reaches both.
constexpr std::string_view rule1Tail =
    "=====|============|================|=========|=============|===============|=========|=========|=======|"
    "======|=======|=======|============||========|========|========|========||========|========|========|"
    "========|";

// The four category names right-aligned in 8 and separated by "|", twice: the information radius and the
// error columns.
std::string nameCells(const RunContext& ctx) {
  // For names A, B, C and D the result is A|B|C|D||A|B|C|D| with each name padded to 8, the width
  // of the dashes in the line above it. The double bar stands for the empty cell that the rows
  // carry between the two groups.
  std::string four;
  for (int k = 1; k <= engine::cathVariables; ++k)
    four += (k > 1 ? "|" : "") + padLeft(ctx.registry.YName(k), 8);
  return four + "||" + four + "|";
}

std::string checkRadio(const RadioGroup& radio) {
  // An index below zero has to be caught before the cast to an unsigned size, and one past the
  // list must not be read; either way the cell reads "*", which the header explains.
  const int i = radio.ItemIndex();
  if (i < 0 || std::size_t(i) >= radio.Items().size())
    return "*";
  return radio.Items()[std::size_t(i)];
}

std::string yesNo(bool on) {
  return on ? "Y" : "N";
}

// 6 significant digits, an exponent of at least 2 digits, the locale's decimal separator.
std::string ftsF(const RunContext& ctx, long double x) {
  return floatToStrF(x, FloatFormat::Exponent, 6, 2, ctx.platform.locale());
}

// A real rounded to an integer, halves to the even neighbour; "*" when there is no such integer.
std::string roundedCell(long double x) {
  // The bound lies just under 2^63, about 9.22e18, because llrint gives no defined value beyond
  // the range of its result. An infinity or NaN, as a division may leave, stops here too.
  if (!std::isfinite(x) || std::fabs(x) > 9.2e18L)
    return "*";
  return intStr(std::llrint(x));
}

// A cell holds no "|" (it would split the row) and no control character (it would break the line).
std::string cleanCell(std::string s) {
  for (char& c : s) {
    // "a|b" becomes "a/b", and a tab or line break becomes a blank. The cast to unsigned char
    // matters where char is signed: letters from 0x80 up would otherwise compare as negative and
    // be blanked.
    if (c == '|')
      c = '/';
    else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      c = ' ';
  }
  return s;
}

bool fileExists(std::string_view path) {
  // With the error code passed, a path that cannot be examined counts as not existing instead of
  // throwing. A folder of that name counts as existing.
  std::error_code ec;
  return std::filesystem::exists(pathOf(path), ec);
}

bool AppendOrRewrite(RunContext& ctx) {
  const std::string& path = ctx.collection.Table2CollectionFileDir;
  const std::string text = "Append or Rewrite the " + Q(path) + "?\r\nFile " + Q(path) +
                           "exists.\r\nWould you Append the current table 2 results to this collection, or "
                           "rewrite it?\r\n" +
                           Q("No") + " - means you have choosed " + Q("Rewrite it") +
                           " or create a new one, with different name, \r\nwhile\r\n" + Q("Yes") +
                           " - means " + Q("Append") + " to it'";
  // Any answer but Yes leads to the save dialog, so the existing file is not touched until a name
  // has been confirmed there.
  return ctx.platform.dialogs().messageDlg(text, DlgType::Confirmation, {Btn::Yes, Btn::No}) == Btn::Yes;
}

// Asks for a file name until a file was created under it; a file that cannot be created ends the program
// (error36).
void fileSaveDialog(RunContext& ctx, std::string_view chain) {
  CollectionState& c = ctx.collection;
  const std::string title = errors::saveDialogTitle(chain, "Table2Collection file saving");
  // The dialog works on the stored path itself, so the name it settles is the one created below
  // and offered again at the next opening.
  while (!errors::saveDialog(ctx.platform, c.Table2CollectionFileDir, 2, title)) {
  }
  try {
    c.Table2CollectionFile.rewrite(pathOf(c.Table2CollectionFileDir));
  } catch (const InOutError&) {
    errors::error36(ctx, c.Table2CollectionFileDir, ctx.store.FFTwindowsWidth);
  }
}

} // namespace

std::vector<std::string> Table2CollectionHeader(const RunContext& ctx) {
  const std::string now = dateTimeStr(ctx.platform.now(), ctx.platform.locale());
  return {
      "",
      "New append, date: " + now,
      "This document contains data gathered in the table 2. supplied with all analysis conditions",
      "The data will be added automaticaly  after each session to a chosen, existing *.txt file, which can "
      "contain data gathered in previous analyses or a new, not existing file or can be overwriten such a "
      "file",
      "",
      "Note!'This document is intended for opening and processing wit the MS EXCEL program.",
      "The opening should use the" + Q("|") + " sign as the table columns delimitier",
      "",
      "Y - means " + Q("Yes"),
      "N - means " + Q("Not"),
      "* - means " + Q("does not concern to..."),
      "|======|============|============|======|=======|=========|===================|==========|==========="
      "|" +
          std::string(rule1Tail),
      "|      |            |            |      |       |         |Fathomer analyses  |          |           |"
      "     |            |                |         |             |               |         |         |      "
      " |"
      "      |       |       |            ||Information Radius||||Auto Error [%]||||",
      "|report| report     |report crea-|Stream|Nbr of |Processed|checkboxes settings|Resulting |Sets divi- |"
      "CART-|Kind of set |Classifier for  |Training |Kind of feat.|Classifier for |Training "
      "|standard.|y[0]:=0|"
      "nbr of|distor-|Averag.|nbr of aver.||--------|--------|--------|--------||--------|--------|--------|"
      "--------|",
      "|nbr   | file       |ted at the  |nbr   |events |file     | Output  |standard.|feat. set:|ding method|"
      "like |choice crit.|set choice crit.|supervis.|choice crit. |features choice|supervis.|         |      "
      " |"
      "steps |tion   |[ms]   |slides      ||" +
          nameCells(ctx),
      "|======|============|============|======|=======|=========|=========|=========|======================"
      "|" +
          std::string(rule1Tail),
  };
}

// Reads the form's controls as they stand at the moment of the call, so the row records the
// settings shown when the summary is written.
std::vector<std::string> Table2CollectionCells(const RunContext& ctx) {
  const Tform1& f = ctx.form1;
  const engine::EventStore& st = ctx.store;
  const engine::LeafTotals& t = ctx.totals;
  const engine::PreprocessState& prep = ctx.prep;
  const std::uint16_t step = ctx.tree.step;
  // A summary before the first division has made no step: its sums are divided by 1, as Table 2 does.
  const long double steps = step == 0 ? 1 : step;
  // The cells follow the header's columns by position alone; one added, dropped or moved here
  // needs the same change in the header lines. The empty last entry of this list produces the "||"
  // before the information radii.
  std::vector<std::string> cells{
      intStr(std::int64_t(ctx.collection.perfCounter) - 1),
      ctx.report.reportFileDir,
      ctx.report.reportDate,
      checkRadio(f.RadioGroup2),
      uintStr(st.trueEventNbr),
      ctx.input.inpFileDir,
      uintStr(ctx.featureHeader.allOutChecksStatesCode),
      uintStr(ctx.featureHeader.allNormChecksStatesCode),
      f.Label112.Caption(),
      checkRadio(f.RadioGroup12),
      yesNo(f.CheckBox42.Checked() && f.RadioGroup12.ItemIndex() == 1),
      checkRadio(f.RadioGroup22),
      checkRadio(f.RadioGroup24),
      checkRadio(f.RadioGroup26),
      checkRadio(f.RadioGroup23),
      checkRadio(f.RadioGroup25),
      checkRadio(f.RadioGroup27),
      yesNo(f.CheckBox39.Checked()),
      yesNo(f.CheckBox45.Checked()),
      uintStr(step),
      ftsF(ctx, t.distortion / static_cast<long double>(st.trueEventNbr)),
      roundedCell(prep.AveragingTime),
      prep.FrameStep == 0 ? "*" : roundedCell(prep.AveragingTime / static_cast<long double>(prep.FrameStep)),
      "",
  };
  // The sums run over all steps, so each is divided by their number: a sum of 0.6 after 3 steps is
  // written as 0.2.
  for (double ir : t.cathIrGlobs)
    cells.push_back(ftsF(ctx, ir / steps));
  cells.emplace_back();
  for (std::uint32_t errors : t.cathRecErrSums)
    cells.push_back(ftsF(ctx, errors * ctx.frames.percNorm_glob));
  // Cleaning comes last so that paths and captions pass through it as well, and the number of
  // cells stays as built.
  for (std::string& cell : cells)
    cell = cleanCell(std::move(cell));
  return cells;
}

void OpenTable2CollectionFile(RunContext& ctx, std::string_view callChain) {
  const std::string chain = errors::callChainAdd(callChain, "OpenTable2Collection");
  CollectionState& c = ctx.collection;
  // Once the counter has moved on, the file opened earlier stays in use and no further header is
  // written.
  if (c.perfCounter != 1)
    return;
  // Opened again (a second start of the reading before a run): what the file holds is kept.
  if (c.Table2CollectionFile.isOpen()) {
    c.Table2CollectionFile.flush();
    c.Table2CollectionFile.close();
  }
  if (fileExists(c.Table2CollectionFileDir)) {
    // Stays false both when the user declines to append and when appending fails, so both cases
    // end in the save dialog.
    bool opened = false;
    if (AppendOrRewrite(ctx)) {
      try {
        c.Table2CollectionFile.append(pathOf(c.Table2CollectionFileDir));
        opened = true;
      } catch (const InOutError&) {
        errors::error37(ctx, c.Table2CollectionFileDir);
      }
    }
    if (!opened)
      fileSaveDialog(ctx, chain);
    // The dialog may have changed the path, so the edit is set after it.
    ctx.form1.Edit39.setText(c.Table2CollectionFileDir);
  } else {
    fileSaveDialog(ctx, chain);
  }
  TextWriter& out = c.Table2CollectionFile;
  // The header goes out after an append too, so a continued collection holds a dated block in
  // front of each group of rows.
  for (const std::string& line : Table2CollectionHeader(ctx))
    out.writeLine(line);
  out.flush();
}

void Table2CollectionRow(RunContext& ctx, std::string_view) {
  TextWriter& out = ctx.collection.Table2CollectionFile;
  if (!out.isOpen())
    return;
  // The opening bar and one bar after each cell give "|a|b|" for the cells a and b, the same
  // framing as the header lines.
  std::string row = "|";
  for (const std::string& cell : Table2CollectionCells(ctx))
    row += cell + "|";
  out.writeLine(row);
  // Flushing after each row hands it on at once, so rows already written do not wait in the writer
  // for the program's end.
  out.flush();
}

} // namespace tesmar::run
