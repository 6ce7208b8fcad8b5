#include "stream_table.hpp"

#include <array>
#include <string>

#include "header_decoders.hpp"
#include "platform/number_forms.hpp"
#include "reader_init_file.hpp"
#include "reader_messages.hpp"
#include "sets/set_text.hpp"

namespace tesmar::reader {
namespace {

using std::to_string;

// Per stream number, its row of the table: its plot box, its magnification edit and its Output box. The
// window's own members, not its controls looked up by name: the run reads the plot boxes at every repaint.
struct StreamRow {
  CheckBox* plot;
  Edit* edit;
  CheckBox* output;
};

StreamRow rowOf(TForm2& f, std::uint8_t n) {
  if (!knownStream(n))
    throw RangeError("stream number " + to_string(n) + " has no row in the stream table");
  const std::array<StreamRow, maxStreamNbr> rows{{
      {&f.CheckBox10, &f.Edit0, &f.CheckBox30},
      {&f.CheckBox11, &f.Edit1, &f.CheckBox31},
      {&f.CheckBox12, &f.Edit2, &f.CheckBox36},
      {&f.CheckBox13, &f.Edit3, &f.CheckBox32},
      {&f.CheckBox14, &f.Edit4, &f.CheckBox35},
      {&f.CheckBox15, &f.Edit5, &f.CheckBox34},
      {&f.CheckBox16, &f.Edit6, &f.CheckBox33},
      {&f.CheckBox17, &f.Edit7, &f.CheckBox40},
      {&f.CheckBox18, &f.Edit8, &f.CheckBox43},
      {&f.CheckBox19, &f.Edit9, &f.CheckBox42},
      {&f.CheckBox20, &f.Edit10, &f.CheckBox41},
      {&f.CheckBox21, &f.Edit11, &f.CheckBox44},
  }};
  return rows[n];
}

// The Output boxes beside the plot boxes of the streams that cannot be chosen.
std::array<CheckBox*, 3> boxesOfNoStream(TForm2& Form2) {
  return {&Form2.CheckBox37, &Form2.CheckBox38, &Form2.CheckBox39};
}

// The position of the first stream of the file numbered k.
std::optional<std::uint8_t> firstStreamNumbered(const FeatureHeader& h, std::uint8_t k) {
  for (std::size_t s = 0; s < h.StreamsNbrs.size(); ++s)
    if (h.StreamsNbrs[s] == k)
      return std::uint8_t(s);
  return std::nullopt;
}

// The highest component index a stream's rows can hold: the signal window's samples, or a spectrum's bins.
std::int32_t widestComponent(const FeatureHeader& h, std::uint8_t number) {
  return number == 0 ? h.d_count - 1 : h.d_count / 2;
}

// Asks the highest component to analyse until the answer is an integer the stream's rows can hold.
std::int32_t askNc(DataReader& dr, std::string_view streamName, std::int32_t widest) {
  Edit& threshold = dr.ctx.form1.Edit1;
  for (;;) {
    const std::string s = dr.ctx.platform.dialogs().inputBox("Included features index treshold",
                                                             threshold.Text(), threshold.Text());
    const std::optional<std::int32_t> nc = tryStrToInt(s);
    if (!nc)
      showMessage(dr.ctx, Msg::NotAnInteger, {{"s", s}});
    else if (*nc < 0 || *nc > widest)
      showMessage(dr.ctx, Msg::NcBeyondStream, {{"s", s}, {"name", streamName}, {"max", to_string(widest)}});
    else
      return *nc;
  }
}

} // namespace

CheckBox& plotBox(TForm2& Form2, std::uint8_t n) {
  return *rowOf(Form2, n).plot;
}

Edit& magnificationEdit(TForm2& Form2, std::uint8_t n) {
  return *rowOf(Form2, n).edit;
}

CheckBox& outputBox(TForm2& Form2, std::uint8_t n) {
  return *rowOf(Form2, n).output;
}

void editInit(DataReader& dr) {
  for (std::uint8_t n = 0; n < maxStreamNbr; ++n) {
    Edit& edit = magnificationEdit(dr.ctx.Form2, n);
    edit.setText("XXXX");
    edit.setEnabled(false);
  }
}

void streamPointerArrInit(DataReader& dr) {
  for (std::uint8_t n = 0; n < maxStreamNbr; ++n)
    outputBox(dr.ctx.Form2, n).setChecked(false);
}

void editsInitAndEnabler(DataReader& dr) {
  const FeatureHeader& h = header(dr);
  dr.plots.scc.fill(1.0f);
  for (std::size_t s = 0; s < h.StreamsNbrs.size(); ++s) {
    const std::uint8_t n = h.StreamsNbrs[s];
    if (!knownStream(n))
      continue;
    Edit& edit = magnificationEdit(dr.ctx.Form2, n);
    edit.setEnabled(true);
    dr.plots.scc[n] = dollarCaption(h.StreamNamesArr[s]) ? 20.0f : 1.0f;
    edit.setText(floatToStr(dr.plots.scc[n], dr.ctx.platform.locale()));
  }
}

void StreamCheckArrReload(DataReader& dr) {
  for (std::uint8_t n : header(dr).StreamsNbrs)
    if (knownStream(n))
      dr.table.StreamCheckArr[n] = plotBox(dr.ctx.Form2, n).Checked();
}

// Each edit's value goes to its own stream number, whatever the order of the streams in the file.
void scaleCoefficientsRead(DataReader& dr) {
  for (std::uint8_t n = 0; n < maxStreamNbr; ++n) {
    Edit& edit = magnificationEdit(dr.ctx.Form2, n);
    if (!edit.Enabled())
      continue;
    if (const std::optional<long double> v = tryStrToFloat(edit.Text(), dr.ctx.platform.locale())) {
      dr.plots.scc[n] = float(*v);
    } else {
      showMessage(dr.ctx, Msg::MagnifierNotANumber, {{"text", edit.Text()}});
      edit.setText("1");
      dr.plots.scc[n] = 1.0f;
    }
  }
}

int checkStreamsChecking(DataReader& dr) {
  int n = 0;
  for (std::uint8_t k = 0; k < maxStreamNbr; ++k)
    n += outputBox(dr.ctx.Form2, k).Checked() ? 1 : 0;
  return n;
}

void checkedStream(DataReader& dr) {
  TForm2& Form2 = dr.ctx.Form2;
  Tform1& form1 = dr.ctx.form1;
  const FeatureHeader& h = header(dr);
  std::optional<std::uint8_t> k;
  for (std::uint8_t n = 0; n < maxStreamNbr && !k; ++n)
    if (outputBox(Form2, n).Checked())
      k = n;
  // A box of a number the file does not hold has no stream to analyse.
  const std::optional<std::uint8_t> l = k ? firstStreamNumbered(h, *k) : std::nullopt;
  if (!l) {
    showMessage(dr.ctx, Msg::NoStreamChosen, {});
    return;
  }
  dr.table.checkedStreamNbr = *k;
  dr.table.StreamIdx = *l;
  dr.ctx.input.chosenStream = *k;
  const std::string& name = h.StreamNamesArr.at(*l);
  const std::string text = messageText(
      Msg::StreamChosen, {{"l", to_string(*l)},
                          {"k", to_string(*k)},
                          {"name", name},
                          {"lock", Form2.CheckBox29.Caption()},
                          {"label", form1.Label1.Caption()},
                          {"nc", to_string(dr.ctx.store.nc)},
                          {"setLabel", form1.Label111.Caption()},
                          {"set", sets::MegaSetConstructorReconstruction(dr.ctx.sets.featureMegaSet)}});
  if (dr.ctx.platform.dialogs().messageDlg(text, DlgType::Information, {Btn::Yes, Btn::No}) != Btn::Yes)
    return;
  dr.ctx.store.nc = askNc(dr, name, widestComponent(h, *k));
  form1.Edit1.setText(to_string(dr.ctx.store.nc));
  if (form1.Edit1.OnExit)
    form1.Edit1.OnExit();
}

void outCheckClick(DataReader& dr) {
  dr.ctx.Form2.CheckBox29.setChecked(true);
  checkedStream(dr);
  InitWrite(dr);
}

void falseOutChecks(DataReader& dr) {
  TForm2& Form2 = dr.ctx.Form2;
  if (!Form2.CheckBox29.Checked())
    Form2.CheckBox2.setChecked(true);
  for (std::uint8_t n = 0; n < maxStreamNbr; ++n)
    outputBox(Form2, n).setChecked(false);
  for (CheckBox* box : boxesOfNoStream(Form2))
    box->setEnabled(false);
}

// Unchecking "Lock output" while a box is checked unchecks that box, whose handler locks the output again:
// the user is told that no stream is chosen, and a second click unlocks it.
void lockOutputClick(DataReader& dr) {
  TForm2& Form2 = dr.ctx.Form2;
  const bool unlocked = !Form2.CheckBox29.Checked();
  if (unlocked)
    Form2.CheckBox2.setChecked(true);
  for (std::uint8_t n = 0; n < maxStreamNbr; ++n)
    outputBox(Form2, n).setEnabled(plotBox(Form2, n).Checked() && unlocked);
  for (CheckBox* box : boxesOfNoStream(Form2))
    box->setEnabled(false);
  Form2.RadioGroup2.setEnabled(outputBox(Form2, 11).Enabled());
  if (unlocked)
    falseOutChecks(dr);
  dr.ctx.platform.pump();
  Form2.Label1.setVisible(!Form2.CheckBox29.Checked());
  if (!Form2.CheckBox29.Checked())
    showMessage(dr.ctx, Msg::OutputUnlocked, {});
}

void stepPerformanceClick(DataReader& dr) {
  TForm2& Form2 = dr.ctx.Form2;
  const int n = checkStreamsChecking(dr);
  if (!Form2.CheckBox2.Checked() && n != 1) {
    const errors::Values names{{"processed", Form2.Label3.Caption()}, {"lock", Form2.CheckBox29.Caption()}};
    showMessage(dr.ctx, n == 0 ? Msg::NoStreamPointed : Msg::TooManyStreams, names);
    Form2.CheckBox2.setChecked(true);
  }
  const bool stepping = Form2.CheckBox2.Checked();
  Form2.Button3.setEnabled(stepping);
  Form2.Button1.setEnabled(stepping);
  Form2.Button2.setEnabled(stepping);
  focusNext(dr);
  dr.run.manager = cmd::none;
}

void focusNext(DataReader& dr) {
  Button& next = dr.ctx.Form2.Button2;
  if (next.CanFocus())
    next.SetFocus();
}

} // namespace tesmar::reader
