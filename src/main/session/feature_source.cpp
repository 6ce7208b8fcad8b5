/*
 * Supplies the events of a feature file, from its header values to the stored vectors.
 * spcDataParameters moves the header into the store, the registry and the form, and ends its
 * checks in lifterCutOffChecker, which limits nc to the vector size. SPCvectorAndCathListRead then
 * loops over the events: each record is filled through the inputer, adjusted, stored and measured
 * for the minima and maxima. spcPreprocessor builds such a record from the lists in ctx.store and
 * draws it. The component limit nc is shared by all these steps, so it has to be settled before
 * the loop starts.
 */
#include "feature_source.hpp"

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/events/category_registry.hpp"
#include "engine/events/engine_hooks.hpp"
#include "engine/events/report_lines.hpp"
#include "engine/memory/engine_context.hpp"
#include "engine/preprocessing/preprocess_context.hpp"
#include "engine/preprocessing/preprocessing.hpp"
#include "engine/text_input/text_events_reader.hpp"
#include "errors/catalogue.hpp"
#include "errors/text_utils.hpp"
#include "main/plots/plot_f0.hpp"
#include "main/plots/plot_input.hpp"
#include "main/state/chosen_stream.hpp"
#include "main/state/program_context.hpp"
#include "platform/checked.hpp"
#include "platform/number_forms.hpp"
#include "platform/text1250.hpp"
#include "sets/mega_sets.hpp"

namespace tesmar::mainwin {
namespace {

using std::to_string;

constexpr std::string_view notKnown = "XXXXXX";

// "Break data reading at": event i is the last one read (the point is signed, the count unsigned).
bool atBreakPoint(EventsContext& ctx, std::uint32_t i) {
  // With the point at 100 this is true from i = 99, the hundredth event. A point of 0 gives -1 and
  // so stops at the first event; unsigned arithmetic would wrap instead. The >= also catches a box
  // checked after the point was passed.
  return ctx.form1.CheckBox36.Checked() && std::int64_t(i) >= std::int64_t(ctx.input.BreakReadingPoint) - 1;
}

bool fileExists(std::string_view path) {
  // The overload with an error code reports a path that cannot be examined as not found instead of
  // throwing.
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(pathOf(path), ec);
}

} // namespace

void spcDataParameters(EventsContext& events, std::uint32_t& EventNbr, std::string_view callChain) {
  const std::string chain = errors::callChainAdd(callChain, "spcDataParameters");
  // The procedure variable takes the events layer; the program's state always holds the preprocessing layer
  // above it, whose frame step and averaging values a feature file sets.
  PreprocessContext& ctx = static_cast<PreprocessContext&>(events);
  Tform1& f = ctx.form1;
  const engine::FeatureHeader& h = ctx.featureHeader;
  const NumLocale& locale = ctx.platform.locale();
  f.Edit15.setText(to_string(EventNbr));
  // Set before spcInputFileParameters, whose last step compares nc with the vector size. Text that
  // is not an integer leaves nc as it was.
  if (const auto nc = tryStrToInt(trimBlanks(f.Edit1.Text())))
    ctx.store.nc = *nc;
  else
    ctx.platform.dialogs().message(f.Edit1.Text() + " is not an integer number!");
  ctx.store.FFTwindowsWidth = h.d_count;
  f.Edit8.setText(to_string(h.d_count));
  const std::uint8_t counts[] = {h.phonNbr, h.personNbr, h.genderNbr, h.ageNbr};
  for (int k = 1; k <= engine::cathVariables; ++k)
    ctx.registry.cathNbr(k) = counts[k - 1];
  spcInputFileParameters(ctx, chain);
  // The header's rate is never 0 (its decoder sees to it).
  ctx.prep.FrameStep = double(h.jump) * 1000.0 / double(h.rate);
  engine::reportLine(ctx, "Wave file: " + (fileExists(h.WaveFileDir) ? errors::Q(h.WaveFileDir)
                                                                     : std::string(" has not been found")));
  engine::reportFlush(ctx);
  if (f.CheckBox30.Checked()) {
    f.Edit20.setText(floatToStr(ctx.prep.AveragingTime, locale));
    f.Edit21.setText(to_string(ctx.prep.NbrOfFrames));
    // A jump of 160 at a rate of 16000 gives a frame step of 160 * 1000 / 16000 = 10 ms.
    f.Edit22.setText(floatToStr(ctx.prep.FrameStep, locale));
    f.Edit23.setText(to_string(h.rate));
  } else {
    f.Edit22.setText(notKnown);
    f.Edit23.setText(notKnown);
  }
  // The copies are taken from the fields and not from the values, so the mark for an unknown
  // number is carried over too.
  f.Edit25.setText(f.Edit20.Text());
  f.Edit24.setText(f.Edit21.Text());
  f.Edit26.setText(f.Edit22.Text());
  f.Edit27.setText(f.Edit23.Text());
}

void spcInputFileParameters(EventsContext& ctx, std::string_view callChain) {
  const std::string chain = errors::callChainAdd(callChain, "spcInputFileParameters");
  Tform1& f = ctx.form1;
  f.RadioGroup11.setItemIndex(ctx.featureHeader.paramRec.pWinShape);
  f.RadioGroup33.setItemIndex(ctx.featureHeader.paramRec.pF0WinShape);
  lifterCutOffChecker(ctx, chain);
}

void lifterCutOffChecker(EventsContext& ctx, std::string_view callChain) {
  const std::string chain = errors::callChainAdd(callChain, "lifterCutOffChecker");
  Tform1& f = ctx.form1;
  engine::EventStore& st = ctx.store;
  // nc is the highest component index and counts from 0, so nc equal to vectorsSize is allowed and
  // needs rows of vectorsSize + 1 entries. With a size of 12, an nc of 20 is cut to 12 and
  // components 0 to 12 are used.
  if (st.vectorsSize < st.nc) {
    // Reported before the cut, while nc still holds the value asked for.
    errors::error71(ctx, narrow<std::uint16_t>(st.nc), st.vectorsSize, chain);
    st.nc = st.vectorsSize;
    f.Edit1.setText(to_string(st.nc));
    f.Label144.setCaption(to_string(st.nc));
    f.Label86.setCaption(to_string(st.nc));
  }
  // Runs whether or not nc was cut, and after the cut, so that it works with the final value.
  engine::window(ctx.hooks).initWrite();
  f.Label86.setCaption(to_string(st.nc));
  f.Label144.setCaption(to_string(st.nc));
}

// Fills dataRecord with event k. The drawing of the values as read must stay before standardise,
// which changes dataRecord.vect in place.
void spcPreprocessor(EventsContext& ctx, std::uint32_t k, engine::TdataRecord& dataRecord) {
  engine::EventStore& st = ctx.store;
  // One test of the largest index covers the whole loop: nc = 12 needs a row of at least 13
  // values. A negative nc copies no component, but the categories and F0 are still set.
  if (st.nc >= 0) {
    std::span<const float> row = st.vectList0.row(k);
    if (std::size_t(st.nc) >= row.size())
      throw RangeError();
    // A component outside featureMegaSet is not written, so its place in the record keeps its
    // earlier content.
    for (std::int32_t j = 0; j <= st.nc; ++j)
      if (sets::inMegaSet(std::uint32_t(j), ctx.sets.featureMegaSet))
        at(dataRecord.vect, j) = row[std::size_t(j)];
  }
  for (int c = 1; c <= engine::cathVariables; ++c)
    dataRecord.dCath(c) = at(st.eventcath(c), k);
  dataRecord.F0 = at(st.F0Arr, k);
  // The procedure variable takes the events layer; the program's state is always the whole program's.
  ProgramContext& program = static_cast<ProgramContext&>(ctx);
  Tform1& f = ctx.form1;
  const engine::TdrawingsParam* drawing = chosenDrawing(ctx);
  const std::uint16_t yRange = drawing ? drawing->yrange : 0;
  const auto width = narrow<std::uint16_t>(st.FFTwindowsWidth);
  const bool show = f.CheckBox13.Checked();
  if (show)
    plots::showSpcInputRecord(program, f.Panel2, dataRecord, width, yRange, false, ctx.txt.xDescr_Glob);
  if (f.CheckBox39.Checked())
    engine::standardise(ctx, dataRecord.vect);
  if (show && f.CheckBox39.Checked())
    plots::showSpcInputRecord(program, f.Panel3, dataRecord, width, 6, true, ctx.txt.xDescr_Glob);
}

// eventNbr is the number of events to read on entry and the number really read on return. The
// minima and maxima are reset first because the loop gathers them event by event.
void SPCvectorAndCathListRead(EngineContext& ctx, std::uint32_t& eventNbr) {
  Tform1& f = ctx.form1;
  engine::EventStore& st = ctx.store;
  engine::TdataRecord& record = st.dataRecord;
  engine::minMaxReset(ctx);
  engine::window(ctx.hooks).blindFrames(colors::clBlack);
  spcGraphCaptions(ctx);
  f.Panel9.setBounds(f.Panel9.Left(), f.Panel7.Top() + 1, f.Panel9.Width(), f.Panel7.Height() - 2);
  f.Panel9.setVisible(true);
  f.Label100.setCaption("T0 plot [ms]");
  ProgramContext& program = static_cast<ProgramContext&>(ctx);
  plots::F0frame(program);

  std::uint32_t i = 0;
  while (i < eventNbr && !ctx.input.stopReading) {
    // Setting the flag here does not skip event i: the rest of the pass still reads and stores it,
    // and the loop condition ends the reading afterwards.
    if (atBreakPoint(ctx, i)) {
      ctx.input.stopReading = true;
      f.Button22.setEnabled(true);
    }
    // The order matters: the constant contribution is removed before the row is stored and
    // measured, so the stored vectors and their minima and maxima agree.
    engine::callInputer(ctx, i, record);
    if (f.CheckBox30.Checked())
      engine::constantContributionRemove(ctx, f.Panel4, record.vect, i, ctx.txt.xDescr_Glob);
    engine::storeRow(st.vectList, i, record.vect, st.nc);
    engine::minMaxDetermination(ctx, record, i);
    if (f.CheckBox13.Checked())
      plots::VQT0plot(program, i, at(st.F0Arr, i), char(at(st.eventcath(1), i)),
                      program.mainPlots.T0plotStart);
    // Raised before the label is written, so that the label shows how many events are done.
    ++i;
    f.Label10.setCaption(to_string(i));
    // Lets clicks be handled between events, so check boxes and stopReading may differ from one
    // pass to the next.
    ctx.platform.pump();
    engine::stepWait(ctx);
  }
  // If 500 events were expected and the break point was 100, i is 100 here and the caller's count
  // becomes 100.
  if (i < eventNbr)
    eventNbr = i;

  f.PageControl2.setVisible(false);
  f.RadioGroup2.setEnabled(false);
  f.setWindowState(WindowState::Maximized);
  ctx.platform.pump();
  f.Label155.setCaption(f.Edit12.Text());
  ctx.platform.beep(400, 200);
  engine::reportFlush(ctx);
}

void spcGraphCaptions(EventsContext& ctx) {
  Tform1& f = ctx.form1;
  const engine::FeatureHeader& h = ctx.featureHeader;
  // A slot beyond the list of names gives an empty caption instead of an access outside the list.
  const std::size_t slot = chosenSlot(ctx);
  const std::string name = slot < h.StreamNamesArr.size() ? h.StreamNamesArr[slot] : std::string();
  const engine::TdrawingsParam* drawing = chosenDrawing(ctx);
  const TColor chart = drawing ? TColor(drawing->chartColor) : colors::clBlack;
  f.Label56.setVisible(true);
  const int stream = ctx.input.chosenStream;
  // Only spectrum and cepstrum streams set the caption's colour here; the other kinds leave it as
  // it was.
  switch (kindOf(stream)) {
  case StreamKind::Signal:
    f.CheckBox32.setVisible(false);
    break;
  case StreamKind::Spectrum:
    f.CheckBox32.setVisible(false);
    f.Label56.setColor(chart);
    f.Label56.setFontColor(stream == 3 ? colors::clWhite : colors::clBlack);
    for (Label* l : {&f.Label58, &f.Label59, &f.Label60, &f.Label153})
      l->setVisible(false);
    break;
  case StreamKind::Cepstrum:
    f.CheckBox32.setVisible(true);
    f.Label56.setColor(chart);
    f.Label56.setFontColor(colors::clBlack);
    f.Label57.setFontColor(colors::clBlack);
    for (Label* l : {&f.Label57, &f.Label58, &f.Label59, &f.Label153})
      l->setVisible(false);
    break;
  case StreamKind::Other:
    break;
  }
  // The text reading's captions follow, with the stream's name kept and the standardised caption in the
  // stream's colour.
  engine::txtGraphCaptions(ctx);
  f.Label56.setCaption(name);
  f.Label57.setColor(f.Label56.Color());
  ctx.platform.pump();
}

} // namespace tesmar::mainwin
