// The handlers of the Data Reader's window and controls. The stepping buttons leave their command for the
// reading run, which takes it between two events.
#include <string>

#include "cursor_readout.hpp"
#include "reader_messages.hpp"
#include "reader_plots.hpp"
#include "reader_window.hpp"
#include "stream_table.hpp"

namespace tesmar::reader {
namespace {

// The run holds one command at a time, so a second click before the first is taken replaces it.
void command(DataReader& dr, char c) {
  dr.run.manager = c;
}

// Panel1 keeps 50 pixels free at its right and never falls below a width of 1: a window 1200 wide
// with the panel at 100 gives 1050, one 120 wide gives 1 instead of -30. The plots take their
// scales from the panel's rectangle, hence the repaint.
void FormResize(DataReader& dr) {
  TForm2& Form2 = dr.ctx.Form2;
  Form2.Panel1.setWidth(std::max(1, Form2.Width() - Form2.Panel1.Left() - 50));
  command(dr, cmd::repaint);
  if (Form2.windowState() == WindowState::Minimized)
    dr.ctx.form1.Button25.Show();
  dr.ctx.platform.pump();
}

void FormMouseMove(DataReader& dr, Point at) {
  TForm2& Form2 = dr.ctx.Form2;
  // The readout only informs: whatever fails in it is passed over.
  try {
    // The caption shows the cursor on the screen, while the readout below works from the position
    // in the window.
    const Point screen = dr.ctx.platform.cursorPos();
    Form2.Label6.setCaption("(x, y)=(" + std::to_string(screen.x) + ", " + std::to_string(screen.y) + ")");
    labelColor(dr, Form2.Label7, at);
    const Readout r = cursorReadout(Form2, dr.plots, header(dr), at, dr.ctx.platform.locale());
    if (!r.shown) {
      Form2.Label7.Hide();
      return;
    }
    Form2.Label7.setCaption(r.text);
    Form2.Label7.setLeft(r.at.x);
    Form2.Label7.setTop(r.at.y);
    Form2.Label7.Show();
  } catch (const std::exception&) {
  }
}

// The answer only raises a flag; any answer other than Yes leaves the run as it is.
void Button9Click(DataReader& dr) {
  if (dr.ctx.platform.dialogs().messageBox(messageText(Msg::FinishQuestion, {}), "Finish?",
                                           {Btn::Yes, Btn::No}) == Btn::Yes)
    dr.run.breakDataReading = true;
}

void Button2Click(DataReader& dr) {
  TForm2& Form2 = dr.ctx.Form2;
  command(dr, cmd::next);
  dr.run.nextPortion = true;
  Form2.Button3.setEnabled(true);
  // Button1 sends the back command, so it is offered only while CheckBox2 is checked.
  Form2.Button1.setEnabled(Form2.CheckBox2.Checked());
}

void Button6Click(DataReader& dr) {
  CheckBox& stepping = dr.ctx.Form2.CheckBox2;
  stepping.setChecked(!stepping.Checked());
  // Left last, so that goOnStop stays the pending command whatever the change of the box has set
  // off.
  command(dr, cmd::goOnStop);
}

// showGraph draws no stream while CheckBox1 is unchecked, so the stepping controls follow its
// state. The T0 trace does not ask this box.
void CheckBox1Click(DataReader& dr) {
  TForm2& Form2 = dr.ctx.Form2;
  const bool show = Form2.CheckBox1.Checked();
  Form2.CheckBox2.setChecked(show);
  Form2.CheckBox3.setChecked(show);
  Form2.Button3.setEnabled(show);
}

// The Output stream drawn once more, in white, over the record shown.
void Button10Click(DataReader& dr) {
  dr.ctx.Form2.CheckBox2.setChecked(true);
  const TinPutRecord& rec = dr.rs.inPutRecord;
  FeatureHeader& h = header(dr);
  const std::uint32_t s = dr.table.StreamIdx;
  if (rec.items.empty() || rec.items.size() != rec.layout.items || s >= h.drawingsArr.size())
    return; // no record read
  // the stream's own colour comes back however the drawing ends
  struct White {
    // A reference into the header's drawing parameters, because showGraph takes its colour from
    // there and has no argument for it.
    std::int32_t& color;
    std::int32_t own;
    explicit White(std::int32_t& c) : color(c), own(c) { color = std::int32_t(colors::clWhite); }
    ~White() { color = own; }
  } white(h.drawingsArr[s].chartColor);
  // On area 2 the wave is erased before each drawing, so the white curve stands there alone; areas
  // 3 to 5 are erased only when their clear flag is set, so there it covers the curve already
  // drawn.
  showGraph(dr, s, dr.plots.scc[h.StreamsNbrs[s] % maxStreamNbr], rec.IstreamArray(s), rec.IF0);
}

// The coefficients are read before the command is left, so the repaint already finds the new ones.
void magnificationChanged(DataReader& dr) {
  scaleCoefficientsRead(dr);
  command(dr, cmd::repaint);
}

} // namespace

// Each handler keeps a plain pointer to dr, so dr must outlive the handlers bound here.
void bindHandlers(DataReader& dr) {
  TForm2& Form2 = dr.ctx.Form2;
  DataReader* r = &dr;
  Form2.OnCreate = [r] { FormCreate(*r); };
  Form2.OnActivate = [r] { allCheckRectangle(*r); };
  Form2.OnScroll = [r](bool) { command(*r, cmd::repaint); };
  Form2.OnResize = [r] { FormResize(*r); };
  Form2.OnMouseWheel = [r](int, Point, bool&) { DataFrames(*r); };
  Form2.OnMouseMove = [r](Point at) { FormMouseMove(*r, at); };

  Form2.Button3.OnClick = [r] { Button3Click(*r); };
  Form2.Button9.OnClick = [r] { Button9Click(*r); };
  Form2.Button1.OnClick = [r] { command(*r, cmd::back); };
  Form2.Button2.OnClick = [r] { Button2Click(*r); };
  Form2.Button6.OnClick = [r] { Button6Click(*r); };
  Form2.Button7.OnClick = [r] {
    command(*r, cmd::repeat);
    focusNext(*r);
  };
  Form2.Button8.OnClick = [r] {
    command(*r, cmd::repaint);
    focusNext(*r);
    allCheckRectangle(*r);
  };
  Form2.Button10.OnClick = [r] { Button10Click(*r); };

  Form2.CheckBox2.OnClick = [r] { stepPerformanceClick(*r); };
  Form2.CheckBox1.OnClick = [r] { CheckBox1Click(*r); };
  Form2.CheckBox3.OnClick = [r] {
    focusNext(*r);
    // With no last value remembered, the next nonzero category value is written above the T0 trace
    // even if it has not changed.
    r->plots.zn1 = 0;
  };
  for (CheckBox* box : {&Form2.CheckBox4, &Form2.CheckBox5, &Form2.CheckBox6})
    box->OnClick = [r] { command(*r, cmd::repaint); };
  Form2.CheckBox29.OnClick = [r] { lockOutputClick(*r); };

  for (std::uint8_t n = 0; n < maxStreamNbr; ++n) {
    plotBox(Form2, n).OnClick = [r] {
      StreamCheckArrReload(*r);
      command(*r, cmd::repaint);
      focusNext(*r);
    };
    Edit& edit = magnificationEdit(Form2, n);
    edit.OnClick = [r] { magnificationChanged(*r); };
    edit.OnExit = [r] { magnificationChanged(*r); };
    // Enter applies the edit without leaving it; other keys pass unchanged and wait for a click or
    // the exit.
    edit.OnKeyPress = [r](char& key) {
      if (key == '\r')
        magnificationChanged(*r);
    };
    // n is captured by value, since the loop's counter is gone when the click comes.
    outputBox(Form2, n).OnClick = [r, n] {
      if (n == 11) {
        r->ctx.Form2.Edit13.Show();
        r->ctx.Form2.Label5.Show();
      }
      outCheckClick(*r);
      r->run.fromScratch = true;
    };
  }
}

} // namespace tesmar::reader
