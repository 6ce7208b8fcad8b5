#include "text_events_reader.hpp"

#include <string>

#include "engine/events/category_registry.hpp"
#include "engine/events/events_context.hpp"
#include "engine/events/report_lines.hpp"
#include "engine/preprocessing/preprocessing.hpp"
#include "errors/catalogue.hpp"
#include "errors/option_paths.hpp"
#include "errors/text_utils.hpp"
#include "platform/checked.hpp"
#include "text_events_format.hpp"

namespace tesmar::engine {
namespace {

using std::to_string;

// The file's rows cannot give an event: after a return to the first row no row followed, or the file's end
// came inside an event before any row since the first one was read whole.
struct RowsExhausted : RunError {
  RowsExhausted() : RunError("the events file has no event rows") {}
};

constexpr std::int64_t maxVectorsSize = 32768; // 2 x size - 1 must fit the 16-bit window width

std::string clampMessage(EventsContext& ctx, std::int64_t highest) {
  Tform1& f = ctx.form1;
  const std::string& threshold = f.Label1.Caption();
  return "The \"" + threshold + "\"=" + f.Edit1.Text() +
         ", was bigger than vectors size, i.e. =" + to_string(highest) + ". It will be assigned the \"" +
         to_string(highest) + " value for now.\r\n" +
         "Change it if necessary\r\nTo check and correct to suitable value the \"" + threshold +
         "\" at the \"" + f.TabSheet1.Caption() + "(click the \"" + errors::optionsMenuCaption(f) +
         "\" at the main menu).";
}

Edit& nameField(Tform1& f, int k) {
  return cathControl(k, f.Edit30, f.Edit31, f.Edit32, f.Edit37);
}

Label& valueLabel(Tform1& f, int k) {
  return cathControl(k, f.Label31, f.Label32, f.Label33, f.Label148);
}

// The next category character, the first of an event row when rowStart; at the end of the file the reading
// returns to the first event row, where the header read by txtDataParameters ended: the preamble, sizes and
// header are the file's, read once, not skipped again on every return. The end of the file inside a row,
// before any row since the first one was read whole, means that no row of the file completes an event;
// that and a file without rows raise RowsExhausted instead of returning forever.
std::uint8_t skipper(EventsContext& ctx, bool rowStart) {
  TextReader& f = ctx.txt.txtEventFile;
  bool returned = false;
  for (;;) {
    int c = f.get();
    if (c > 32)
      return std::uint8_t(c);
    if (c != -1)
      continue;
    if (returned || (!rowStart && !ctx.txt.rowCompleted))
      throw RowsExhausted();
    try {
      f.seek(ctx.txt.firstRowAt);
    } catch (const RunError&) {
      throw RowsExhausted();
    }
    ctx.txt.rowCompleted = false;
    returned = true;
  }
}

// The end of building an event: its plots and its standardisation.
void showAndStandardise(EventsContext& ctx, TdataRecord& dataRecord) {
  Tform1& f = ctx.form1;
  bool show = f.CheckBox13.Checked();
  if (show)
    window(ctx.hooks).showTxtInputRecord(f.Panel2, dataRecord, ctx.txt.txtStretch, ctx.txt.xDescr_Glob);
  if (f.CheckBox39.Checked()) {
    standardise(ctx, dataRecord.vect);
    if (show)
      window(ctx.hooks).showTxtInputRecord(f.Panel3, dataRecord, 2, ctx.txt.xDescr_Glob);
  }
}

// The rows cannot give the event: the format message, once, and the reading loop ends.
void rowsRunOut(EventsContext& ctx) {
  ctx.txt.rowsExhausted = true;
  txtFormatError(ctx);
}

} // namespace

void txtFormatError(EventsContext& ctx) {
  errors::error100(ctx, ctx.txt.txtEventFile.pathText());
}

std::int32_t checkIncludeTreshold(EventsContext& ctx, std::int32_t newVal) {
  std::int32_t highest = std::int32_t(ctx.store.vectorsSize) - 1;
  std::int32_t result = newVal > highest || newVal == 0 ? highest : newVal;
  std::string text = to_string(result);
  ctx.form1.Edit1.setText(text);
  ctx.form1.Label144.setCaption(text);
  ctx.form1.Label86.setCaption(text);
  return result;
}

void txtDataParameters(EventsContext& ctx, std::uint32_t& EventNbr, std::string_view callChain) {
  Tform1& f = ctx.form1;
  EventStore& st = ctx.store;
  TextReader& file = ctx.txt.txtEventFile;
  ctx.txt.headerValid = false;
  ctx.txt.rowsExhausted = false;
  ctx.txt.rowCompleted = false;
  std::string header;
  try {
    std::uint64_t count = findCountLine(file);
    // The count must be an event count: "greater than 0", and within the 32-bit count.
    if (count == 0 || count > UINT32_MAX)
      throw RangeError("the number of events is out of range");
    EventNbr = std::uint32_t(count);
    f.Edit15.setText(to_string(EventNbr));

    std::int64_t size = readInteger(file);
    skipRestOfLine(file);
    if (size < 1 || size > maxVectorsSize)
      throw RangeError("the vector size is out of range");
    st.vectorsSize = std::uint16_t(size);
    f.Edit35.setText(to_string(size + 1));
    if (st.nc > size - 1) {
      ctx.platform.dialogs().message(clampMessage(ctx, size - 1));
      ctx.platform.pump();
      st.nc = checkIncludeTreshold(ctx, st.nc);
    }
    f.Label144.setCaption(to_string(size));
    f.Label86.setCaption(to_string(size));
    st.dataRecord.vect.resize(std::size_t(size) + 1);
    st.FFTwindowsWidth = std::uint16_t(2 * size - 1);

    ctx.txt.txtStretch = narrow<std::int16_t>(readInteger(file));
    skipRestOfLine(file);
    header = readShortLine(file);
    ctx.txt.firstRowAt = file.position();
    ctx.txt.headerValid = true;
  } catch (const std::exception&) {
    // Nothing may be sized or read from a count this file did not give.
    EventNbr = 0;
    txtFormatError(ctx);
  }

  for (int k = 1; k <= cathVariables; ++k) {
    ctx.registry.YName(k) = name(header, std::uint8_t(k)).substr(0, nameStrMax);
    nameField(f, k).setText(ctx.registry.YName(k));
  }
  window(ctx.hooks).YnameActualize();
  f.Edit1.setText(to_string(st.nc));
  f.Label86.setCaption(f.Edit1.Text());
  f.Edit8.setText("XXXXXX");
  txtInputFileParameters(ctx, errors::callChainAdd(callChain, "txtDataParameters"));
  f.Label144.setCaption(to_string(st.vectorsSize));
  if (!f.CheckBox30.Checked())
    for (Edit* e : {&f.Edit20, &f.Edit21, &f.Edit22, &f.Edit23})
      e->setText("XXXXXX");
  f.Edit25.setText(f.Edit20.Text());
  f.Edit24.setText(f.Edit21.Text());
  f.Edit26.setText(f.Edit22.Text());
  f.Edit27.setText(f.Edit23.Text());
  f.CheckBox32.setChecked(true);
  f.CheckBox32.setEnabled(false);
  reportLine(ctx, "Wave file - does not apply here");
}

void txtInputFileParameters(EventsContext& ctx, std::string_view) {
  Tform1& f = ctx.form1;
  f.RadioGroup11.setItemIndex(-1);
  f.RadioGroup33.setItemIndex(-1);
  f.Label86.setCaption(to_string(ctx.store.nc));
  f.Label144.setCaption(to_string(ctx.store.nc));
}

void txtInputer(EventsContext& ctx, std::uint32_t n, TdataRecord& dataRecord) {
  EventStore& st = ctx.store;
  TextReader& file = ctx.txt.txtEventFile;
  bool rowRead = false;
  try {
    for (int k = 1; k <= cathVariables; ++k)
      dataRecord.dCath(k) = skipper(ctx, k == 1);
    for (int k = 1; k <= cathVariables; ++k) {
      std::uint8_t value = dataRecord.dCath(k);
      at(st.eventcath(k), n) = value;
      cathSetAndListCreate(ctx, k, value, ctx.registry.cathCount(k));
      valueLabel(ctx.form1, k).setCaption(std::string(1, char(value)));
    }
    std::int32_t j = 0;
    for (; j <= st.nc; ++j) {
      const std::optional<float> v = readReal(file);
      if (!v)
        break; // the components from j on keep the previous event's values
      at(dataRecord.vect, j) = *v;
    }
    if (j > st.nc) {
      skipRestOfLine(file);
      ctx.txt.rowCompleted = true;
      rowRead = true;
    }
  } catch (const RowsExhausted&) {
    rowsRunOut(ctx);
    return;
  } catch (const std::exception&) {
    // the row failed as a bad word fails it
  }
  if (!rowRead) {
    // A row that the end of the file cuts short, when no row has been read whole since the first one, is
    // the only kind of row the file has: reading on would show the message for every announced event.
    if (file.eof() && !ctx.txt.rowCompleted) {
      rowsRunOut(ctx);
      return;
    }
    txtFormatError(ctx);
    // The rest of a bad row must not be read as the next event.
    skipRestOfLine(file);
  }
  storeRow(st.vectList0, n, dataRecord.vect, st.nc);
  showAndStandardise(ctx, dataRecord);
}

void txtPreprocessor(EventsContext& ctx, std::uint32_t n, TdataRecord& dataRecord) {
  EventStore& st = ctx.store;
  if (st.nc >= 0) {
    std::span<const float> row = st.vectList0.row(n);
    if (std::size_t(st.nc) >= row.size())
      throw RangeError();
    for (std::int32_t j = 0; j <= st.nc; ++j)
      at(dataRecord.vect, j) = row[std::size_t(j)];
  }
  for (int k = 1; k <= cathVariables; ++k)
    dataRecord.dCath(k) = at(st.eventcath(k), n);
  showAndStandardise(ctx, dataRecord);
}

void txtGraphCaptions(EventsContext& ctx) {
  Tform1& f = ctx.form1;
  f.CheckBox36.setEnabled(false);
  f.Edit29.setEnabled(false);
  bool removal = f.CheckBox30.Checked();
  bool standardised = f.CheckBox39.Checked();
  // Panel4 stays hidden: it only gives the preprocessed plot its rectangle, and shown it would cover the
  // plot drawn there.
  if (removal) {
    f.Label60.setCaption("Time mean");
    f.Label157.setCaption(standardised ? "Time constant removed && standardised" : "Time constant removed");
  }
  f.Label60.setVisible(removal);
  f.Label157.setVisible(removal);
  f.Label100.setVisible(false);
  ctx.platform.pump();
  f.Label56.setVisible(true);
  f.Label56.setCaption("Original data vector");
  f.Label57.setVisible(standardised);
  f.Label57.setCaption(f.CheckBox45.Checked() ? "Standardised data vector, zero component:=0"
                                              : "Standardised data vector, orig. zero comp. included");
  ctx.platform.pump();
}

} // namespace tesmar::engine
