/*
 * Takes the window through one reading of events, from the settings note to the offer of a run.
 * DataReading calls finishDataStepIn, which waits in Radio2 until the options are confirmed, then
 * reserves memory and runs the loop for a feature file or for text. The number of events stored
 * decides between offerRun and a message that nothing was read. Both ways share the closing steps,
 * which reset the flags and controls for the next reading. The steps pass their results through
 * ctx.store, ctx.input and the form's own fields.
 */
#include "data_reading.hpp"

#include "engine/events/category_registry.hpp"
#include "engine/memory/memory_reservation.hpp"
#include "engine/text_input/text_events_reader.hpp"
#include "errors/catalogue.hpp"
#include "errors/text_utils.hpp"
#include "feature_source.hpp"
#include "input_preparation.hpp"
#include "main/handlers/page_handlers.hpp"
#include "main/init_file/init_file.hpp"
#include "main/options/option_checks.hpp"
#include "main/options/option_pages.hpp"
#include "main/state/program_context.hpp"
#include "platform/checked.hpp"
#include "platform/number_forms.hpp"
#include "run/report/report_file.hpp"

namespace tesmar::mainwin {
namespace {

using errors::Q;
using std::to_string;

// Stands in a field whose number is not available or not wanted: frame step and rate without
// CheckBox30, the proposed threshold with CheckBox19.
constexpr std::string_view notKnown = "XXXXXX";

// Gives an empty string when nothing is selected. The sign is tested before the cast, since -1
// would become a huge index.
std::string chosenItem(const RadioGroup& radio) {
  const int i = radio.ItemIndex();
  return i >= 0 && std::size_t(i) < radio.Items().size() ? radio.Items()[std::size_t(i)] : std::string();
}

// The note on the settings found, and the wait until the options are confirmed by an OK. From here on the
// paths and the array sizes are fixed.
void Radio2(ProgramContext& ctx, std::string_view callChain) {
  const std::string chain = errors::callChainAdd(callChain, "Radio2");
  Tform1& f = ctx.form1;
  ctx.platform.dialogs().message(
      chain + "\r\n" +
      errors::delAmpers("The parameter\r\n\"" + f.Label1.Caption() + "\"\r\nhas been set to a value " +
                        f.Edit1.Text() + " due to found settings, i.e. \"" + f.RadioGroup12.Caption() + "\\" +
                        chosenItem(f.RadioGroup12) +
                        "\",\r\nwhile vector size is=" + to_string(ctx.store.vectorsSize) +
                        ".\r\nThis can not be changed because of RAM allocations which were already done."
                        "\r\nNow set of taken into account vectors component (features) is =" +
                        f.Label112.Caption() + ".\r\nChange it if necessary..."));
  button22ClickInside(ctx, 0, f.Button1);
  // Cleared just before the wait, so that an OK from an earlier visit to the pages does not end it
  // at once.
  ctx.mainWindow.optionsSelected = false;
  ctx.platform.waitUntil([&ctx] { return ctx.mainWindow.optionsSelected; });
  // DataReading enables this menu again when it ends; the controls in the loop below are not
  // enabled again there.
  f.Parameters1.setEnabled(false);
  for (Control* c : std::initializer_list<Control*>{&f.Edit17, &f.Edit18, &f.Edit39, &f.Button17, &f.Button18,
                                                    &f.Button10})
    c->setEnabled(false);
}

// Before reading: the report, the input's labels, the number of groups, the proposed isolation threshold,
// then the note and the wait.
void finishDataStepIn(ProgramContext& ctx, std::string_view callChain) {
  const std::string chain = errors::callChainAdd(callChain, "finishDataStepIn");
  Tform1& f = ctx.form1;
  const bool featureFile = ctx.input.spc_txt;
  if (!ctx.report.reportFile.isOpen())
    run::OpenReportFile(ctx, chain);
  f.Label141.setCaption(f.Edit5.Text());
  if (f.Edit5.Text().size() >= 44)
    f.Label141.setHint(f.Edit5.Text());
  f.Label142.setCaption(featureFile ? chosenItem(f.RadioGroup2)
                                    : "does not concern as it is only one in the text data version");
  for (Label* l : {&f.Label100, &f.Label60, &f.Label157})
    l->setVisible(false);
  dataReadingBox(ctx, chain);
  // There are three cases: without CheckBox30 both fields get the mark, a feature file fills them
  // from its header, and a text input leaves them as they stand.
  if (!f.CheckBox30.Checked()) {
    f.Edit22.setText(notKnown);
    f.Edit23.setText(notKnown);
  } else if (featureFile) {
    f.Edit22.setText(floatToStr(ctx.prep.FrameStep, ctx.platform.locale()));
    f.Edit23.setText(to_string(ctx.featureHeader.rate));
  }
  f.Edit26.setText(f.Edit22.Text());
  f.Edit27.setText(f.Edit23.Text());
  // The count is a divisor in the threshold below, so a zero or negative value is handed to
  // error42 first.
  std::int32_t& groups = ctx.session.CentroidsNb_glob;
  if (groups <= 0)
    errors::error42(ctx, groups, f.Edit2, f.Label5, "procedure dataReading");
  // An eighth of the mean group size plus a half, rounded with ties to even. For 10 groups, 1000
  // events give 12.5 + 0.5 = 13, while 960 give 12 + 0.5 = 12.5, which goes to 12. The divisor
  // 8.0L keeps the division from being done in integers.
  f.Edit7.setText(f.CheckBox19.Checked()
                      ? std::string(notKnown)
                      : to_string(roundHalfEven(ctx.store.readEventNbr / (8.0L * groups) + 0.5L)));
  f.Label160.setCaption(f.Edit7.Text());
  Radio2(ctx, chain);
}

// The main window while events are read.
void dataReadingControlSettings(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  f.Button12.setVisible(false);
  // Shown and enabled before the focus is requested, because a hidden or disabled control cannot
  // take it.
  f.Button15.setVisible(true);
  f.Button15.setEnabled(true);
  focusIfPossible(f.Button15);
  f.Button24.setVisible(false);
  f.GroupBox1.setLeft(f.GroupBox2.Left());
  f.GroupBox1.setVisible(true);
  f.Button3.setVisible(false);
  // The feature-file loop draws its input plots only while this box is checked. It is left enabled
  // so that the user can switch the drawing off during the reading.
  f.CheckBox13.setChecked(true);
  f.CheckBox13.setEnabled(true);
  ctx.platform.pump();
  for (CheckBox* box : {&f.CheckBox10, &f.CheckBox21, &f.CheckBox25, &f.CheckBox27, &f.CheckBox38})
    box->setVisible(false);
  f.CheckBox46.setEnabled(true);
  f.Label66.setCaption("");
  f.Label64.setVisible(false);
  f.PageControl2.setVisible(false);
  f.Panel1.setVisible(true);
  ctx.platform.pump();
}

// "Start quantization" offered, or the option pages when asked for or when no feature component is left.
void offerRun(ProgramContext& ctx, std::string_view s, std::string_view chain) {
  Tform1& f = ctx.form1;
  const Btn answer = ctx.platform.dialogs().messageBox(
      "Data " + std::string(s) +
          " finished. Click yes, if you want to check options (strongly recommended!)\r\nAfter then click " +
          Q(f.Button12.Caption()) + " to begin processing",
      "Check options", {Btn::Yes, Btn::No});
  // FeatureSetCheck is called only after a No, because a Yes already leads to the option pages.
  // Either way into this branch returns before initWrite and before Button12 is shown.
  if (answer == Btn::Yes || FeatureSetCheck(ctx)) {
    f.CheckBox36.setEnabled(false);
    f.Edit29.setEnabled(false);
    controlPageShow(ctx, 0, f.Button1);
    return;
  }
  initWrite(ctx, chain);
  if (f.CheckBox9.Checked()) {
    f.GroupBox2.setTop(f.Label56.Top());
    f.GroupBox2.setLeft(f.Panel2.Left() + f.Panel2.Width() + 80);
  }
  f.GroupBox2.setVisible(f.CheckBox9.Checked() || f.CheckBox23.Checked());
  f.Button12.setVisible(true);
  focusIfPossible(f.Button12);
  f.Button3.setVisible(f.Button12.Visible());
  f.Label66.setCaption("Event's Space Quantization");
}

} // namespace

void button22ClickInside(ProgramContext& ctx, int page, Control& button) {
  Tform1& f = ctx.form1;
  controlPageShow(ctx, std::uint8_t(page), button);
  certifAverFill(ctx);
  f.PageControl2.setVisible(true);
  ctx.platform.pump();
  f.GroupBox6.setVisible(true);
  f.GroupBox6.setEnabled(true);
  f.CheckBox36.setEnabled(true);
  f.Edit29.setEnabled(true);
  // Only a feature file has several streams to choose from.
  f.RadioGroup2.setEnabled(ctx.input.spc_txt);
}

// The options are confirmed before memory is reserved, and memory is reserved before the loop
// stores its first row. Keep this order when adding steps.
void DataReading(ProgramContext& ctx, std::string&, std::string_view callChain) {
  const std::string chain = errors::callChainAdd(callChain, "DataReading");
  Tform1& f = ctx.form1;
  engine::EventStore& st = ctx.store;
  engine::InputState& in = ctx.input;
  // The destructor clears the flag on every way out, also when an exception such as a halt leaves
  // the function during the wait or the loop.
  struct ReadingFlag {
    bool& reading;
    ~ReadingFlag() { reading = false; }
  } flag{ctx.mainWindow.reading = true};

  finishDataStepIn(ctx, chain);
  dataReadingControlSettings(ctx);
  std::string_view s;
  if (in.spc_txt) {
    s = "inspection";
    // The event count is known beforehand here and sizes the lists. The loop takes the same
    // variable by reference and lowers it when the reading stops early.
    engine::MemoryReservation(ctx, st.readEventNbr, chain);
    f.Label53.setCaption(to_string(st.readEventNbr));
    SPCvectorAndCathListRead(ctx, st.readEventNbr);
  } else {
    s = "reading";
    // Room is reserved for the whole input in both cases below, even when only the events already
    // stored are processed again.
    engine::MemoryReservation(ctx, st.wholeEventNbr, chain);
    f.Label53.setCaption(to_string(st.readEventNbr));
    // After a run, or once the preprocessing changed, the stored events are processed again.
    if (ctx.session.sessionCounter > 0 || in.PreprocessChange) {
      in.inputer = engine::txtPreprocessor;
      engine::TXTvectorAndCathListRead(ctx, st.readEventNbr);
    } else {
      engine::TXTvectorAndCathListRead(ctx, st.wholeEventNbr);
    }
    st.trueEventNbr = engine::countNotComputed;
  }
  // Written after the loop, since only then is the number of events final.
  f.Edit12.setText(to_string(st.readEventNbr));
  for (CheckBox* box : {&f.CheckBox10, &f.CheckBox21, &f.CheckBox38})
    box->setEnabled(true);

  if (st.readEventNbr == 0) {
    ctx.platform.dialogs().message("No event has been read from " + Q(in.inpFileDir) +
                                   ", so no quantization can start.\r\nChoose another input file in the "
                                   "Data Reader (menu " +
                                   Q(errors::delAmpers(f.Run1.Caption())) + ").");
    // the road the message names
    f.Run1.setEnabled(true);
  } else {
    offerRun(ctx, s, chain);
  }

  f.GroupBox1.setVisible(false);
  f.Button3.setVisible(true);
  f.Parameters1.setEnabled(true);
  ctx.platform.pump();
  // Called after the loop, so that the registry's counts are passed on as the reading left them.
  engine::callSetClassifiersNumbers(ctx, ctx.registry.cathNbr(1), ctx.registry.cathNbr(2),
                                    ctx.registry.cathNbr(3), ctx.registry.cathNbr(4));
  // A reading without events does not count as data read. stopReading must be cleared here, as a
  // leftover true would end the next feature-file loop before its first event.
  in.dataread = st.readEventNbr > 0;
  in.PreprocessChange = false;
  in.stopReading = false;
  f.Button15.setEnabled(false);
  f.CheckBox13.setChecked(false);
  for (CheckBox* box : {&f.CheckBox13, &f.CheckBox14, &f.CheckBox15, &f.CheckBox26, &f.CheckBox46})
    box->setEnabled(false);
  for (CheckBox* box : {&f.CheckBox10, &f.CheckBox21, &f.CheckBox38})
    box->setVisible(true);
  f.Button21.setEnabled(true);
}

} // namespace tesmar::mainwin
