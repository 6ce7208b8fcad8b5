/*
 * Prepares the reader's form, switches it between a bare start view and the full view, and starts
 * a reading. FormCreate lays out the controls and leaves the start view through HideControls.
 * ShowControls takes names, colours and stream numbers from the header, so the header must be
 * filled before it runs. The marks around the check boxes are drawn on the form's canvas, not on
 * the controls, and share its pen. Button3Click keeps dr.run.running set until dataProcess returns
 * or throws.
 */
#include "reader_window.hpp"

#include <string>

#include "errors/text_utils.hpp"
#include "reader_messages.hpp"
#include "reading_run.hpp"
#include "stream_table.hpp"

namespace tesmar::reader {
namespace {

constexpr TColor skyBlue = rgb(166, 202, 240);

// The rows of the category grid: "h." the values the header names, "d." those met in the events.
constexpr std::array<const char*, 8> gridRows{"h. Phon",   "d. Phon",   "h. Person", "d. Person",
                                              "h. Gender", "d. Gender", "h. Age",    "d. Age"};

// The check boxes of stream numbers the file does not hold are cleared, so that no stream of an earlier
// file can be plotted or chosen for this one.
void clearAbsentStreams(DataReader& dr) {
  const FeatureHeader& h = header(dr);
  // Goes by stream number, not file order: with streams 0 and 2 in the header, number 1 and those
  // from 3 up are cleared.
  for (std::uint8_t n = 0; n < maxStreamNbr; ++n) {
    if (std::find(h.StreamsNbrs.begin(), h.StreamsNbrs.end(), n) != h.StreamsNbrs.end())
      continue;
    plotBox(dr.ctx.Form2, n).setChecked(false);
    plotBox(dr.ctx.Form2, n).setEnabled(false);
    outputBox(dr.ctx.Form2, n).setEnabled(false);
  }
}

} // namespace

void FormCreate(DataReader& dr) {
  TForm2& Form2 = dr.ctx.Form2;
  const Size screen = dr.ctx.platform.screenSize();
  if (screen.width != 1920 || screen.height != 1080) {
    const std::string text = messageText(Msg::ScreenSize, {{"width", std::to_string(screen.width)},
                                                           {"height", std::to_string(screen.height)}});
    // Any answer but Abort carries on with the layout unchanged; the halt is thrown before any
    // control is touched.
    if (dr.ctx.platform.dialogs().messageDlg(text, DlgType::Information, {Btn::Abort, Btn::Ignore}) ==
        Btn::Abort)
      throw ProgramHalt{};
  }
  Form2.setBounds(0, 0, Form2.Width(), Form2.Height());
  Form2.setVertScroll(900, 0);
  Form2.setHorzScroll(1600, 0);
  Form2.setWindowState(WindowState::Maximized);
  // The window library fills a form canvas's shapes with the form's colour until a brush is chosen.
  Form2.canvas().Brush.color = Form2.Color();

  Form2.Label1.setCaption("Data reader");
  Form2.Label1.setLeft(300);
  Form2.Label1.setTop(340);
  // The font is a copy, so the new size takes effect only through setFont.
  TFont title = Form2.Label1.Font();
  title.setSize(32);
  Form2.Label1.setFont(title);
  Form2.Label42.Hide();
  Form2.ListBox1.Hide();
  Form2.Button9.Hide();
  Form2.Button1.setEnabled(false);
  Form2.CheckBox3.setChecked(true);
  Form2.CheckBox7.setChecked(true);
  Form2.RadioGroup3.setEnabled(false);
  Form2.RadioGroup1.setEnabled(false);
  Form2.Panel9.setBounds(Form2.Panel1.Left() + 10, Form2.Panel1.Top() + 1, Form2.Panel9.Width(),
                         Form2.Panel1.Height());
  Form2.Panel9.Show();
  HideControls(dr);

  StringGrid& grid = Form2.StringGrid1;
  for (int col = 1; col < grid.ColCount(); ++col)
    grid.setCell(col, 0, std::to_string(col));
  // Row 0 holds the column numbers, so row 2k is the "d." row of category k: k = 3 gives row 6,
  // "d. Gender", the number endOfReading passes to showValueSet.
  for (int row = 1; row <= 8; ++row)
    grid.setCell(0, row, gridRows[std::size_t(row - 1)]);
}

void HideControls(DataReader& dr) {
  TForm2& Form2 = dr.ctx.Form2;
  for (const auto& c : Form2.controls())
    c->Hide();
  Form2.Button3.Show();
  Form2.Label1.Show();
}

void ShowControls(DataReader& dr) {
  TForm2& Form2 = dr.ctx.Form2;
  const FeatureHeader& h = header(dr);
  dr.ctx.platform.pump();
  Canvas& c = Form2.canvas();
  const int penWidth = c.Pen.width;
  c.Pen.width = 1;
  Form2.Label1.setCaption("");
  for (const auto& control : Form2.controls())
    if (control.get() != &Form2.Label44)
      control->Show();
  clearAbsentStreams(dr);
  // Names and colours go by file order s, boxes by stream number n: with streams 0 and 3, s = 1
  // puts the second name on the box of number 3. An unknown number is skipped without shifting the
  // later ones.
  for (std::size_t s = 0; s < h.StreamsNbrs.size(); ++s) {
    const std::uint8_t n = h.StreamsNbrs[s];
    allCheckRectangle(dr);
    if (knownStream(n)) {
      CheckBox& plot = plotBox(Form2, n);
      plot.setCaption(h.StreamNamesArr[s]);
      plot.setEnabled(true);
      // Keeps the low 24 bits, the three colour components: 0x120080FF becomes 0x0080FF.
      plot.setColor(TColor(h.drawingsArr[s].chartColor) & 0xFFFFFFu);
      plot.setChecked(true);
      outputBox(Form2, n).setEnabled(plot.Checked());
      checkColorUnderLine(dr, plot);
    }
    dr.ctx.platform.pump();
  }
  // The loop above showed this panel too; it must go again because the T0 strip is drawn on the
  // canvas beneath it.
  Form2.Panel1.Hide();
  Form2.Edit13.Hide();
  Form2.Label5.Hide();
  c.Pen.width = penWidth;
}

void allCheckRectangle(DataReader& dr) {
  TForm2& Form2 = dr.ctx.Form2;
  Canvas& c = Form2.canvas();
  for (const auto& control : Form2.controls()) {
    if (control->kind() != ControlKind::CheckBox)
      continue;
    const Rect r = control->windowRect();
    // An outline in the window's own colour would not be seen.
    c.Pen.color = control->Color() == Form2.Color() ? skyBlue : control->Color();
    // One pixel beyond the box on each side, since the control covers the canvas within its
    // bounds.
    c.Rectangle(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1);
  }
  dr.ctx.platform.pump();
}

void checkColorUnderLine(DataReader& dr, const CheckBox& box) {
  Canvas& c = dr.ctx.Form2.canvas();
  const Rect r = box.windowRect();
  c.Pen.color = box.Color();
  c.MoveTo(r.left, r.bottom + 1);
  c.LineTo(r.right, r.bottom + 1);
}

void labelColor(DataReader& dr, Label& label, Point at) {
  const TColor under = dr.ctx.Form2.canvas().Pixel(at.x, at.y);
  if (under == invalidColor)
    return; // a control covers the canvas there
  label.setColor(under);
  // Only exact black gets white text; any other colour, however dark, gets black.
  label.setFontColor(under == colors::clBlack ? colors::clWhite : colors::clBlack);
  dr.ctx.platform.pump();
}

void Button3Click(DataReader& dr) {
  TForm2& Form2 = dr.ctx.Form2;
  // The message pump runs during a reading, so a click can arrive in the middle of one. The flag
  // decides, not the button's state, because endOfReading enables Button3 itself.
  if (dr.run.running)
    return;
  const std::string chain = errors::buttonChain("TForm2.Button3Click", Form2.Button3);
  Form2.Button3.setEnabled(false);
  editInit(dr);
  streamPointerArrInit(dr);
  // On every way out Start can begin the next reading.
  struct RunScope {
    DataReader& dr;
    explicit RunScope(DataReader& d) : dr(d) { dr.run.running = true; }
    ~RunScope() {
      dr.run.running = false;
      dr.ctx.Form2.Button3.setEnabled(true);
      dr.ctx.Form2.Button3.Show();
      dr.ctx.Form2.Button9.Show();
    }
  } scope(dr);
  dataProcess(dr, chain);
}

} // namespace tesmar::reader
