// The reading loop of a text events file.
#include "engine/events/report_lines.hpp"
#include "engine/memory/engine_context.hpp"
#include "engine/memory/memory_reservation.hpp"
#include "engine/preprocessing/preprocessing.hpp"
#include "text_events_reader.hpp"

namespace tesmar::engine {
namespace {

using std::to_string;

// "Break data reading at": event i is the last one read. The point is a signed option and i an unsigned
// count, so they are compared in 64 bits.
bool atBreakPoint(EventsContext& ctx, std::uint32_t i) {
  return ctx.form1.CheckBox36.Checked() && std::int64_t(i) >= std::int64_t(ctx.input.BreakReadingPoint) - 1;
}

} // namespace

void TXTvectorAndCathListRead(EngineContext& ctx, std::uint32_t eventNbr) {
  Tform1& f = ctx.form1;
  EventStore& st = ctx.store;
  TdataRecord& record = st.dataRecord;
  if (!ctx.txt.headerValid) {
    // The header did not read: there is no count to read by.
    txtFormatError(ctx);
    st.readEventNbr = 0;
    return;
  }
  minMaxReset(ctx);
  window(ctx.hooks).blindFrames(colors::clBlack);
  txtGraphCaptions(ctx);
  for (int k = 1; k <= cathVariables; ++k)
    ctx.registry.cathCount(k) = 0;
  ctx.txt.rowsExhausted = false;

  std::uint32_t i = 0;
  while (i < eventNbr && !ctx.input.stopReading) {
    if (atBreakPoint(ctx, i)) {
      ctx.input.stopReading = true;
      f.Button22.setEnabled(true);
    }
    callInputer(ctx, i, record);
    if (ctx.txt.rowsExhausted)
      break;
    if (f.CheckBox30.Checked())
      constantContributionRemove(ctx, f.Panel4, record.vect, i, ctx.txt.xDescr_Glob);
    storeRow(st.vectList, i, record.vect, st.nc);
    minMaxDetermination(ctx, record, i);
    ++i;
    f.Label10.setCaption(to_string(i));
    ctx.platform.pump();
    stepWait(ctx);
  }

  if (!ctx.input.stopReading && !ctx.txt.rowsExhausted) {
    reportLine(ctx, to_string(eventNbr) + " vectors  was read.");
  } else {
    reportLine(ctx, to_string(i) + " vectors of " + to_string(eventNbr) + " was read.");
    st.readEventNbr = i;
    shrinkAfterStop(ctx, i);
  }

  f.PageControl2.setVisible(false);
  f.RadioGroup2.setEnabled(false);
  f.setWindowState(WindowState::Maximized);
  ctx.platform.pump();
  f.Edit12.setText(to_string(eventNbr));
  f.Label155.setCaption(f.Edit12.Text());
  ctx.platform.beep(400, 200);
  reportFlush(ctx);
}

} // namespace tesmar::engine
