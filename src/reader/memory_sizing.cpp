#include "memory_sizing.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/events/report_lines.hpp"
#include "engine/memory/memory_reservation.hpp"
#include "errors/text_utils.hpp"
#include "platform/number_forms.hpp"
#include "reader_messages.hpp"
#include "stream_table.hpp"

namespace tesmar::reader {
namespace {

using errors::equStr;
using std::to_string;

// One line of the memory log; the window stays usable while the search goes on.
void logLine(DataReader& dr, std::string_view text) {
  dr.ctx.Form2.ListBox2.addItem(text);
  dr.ctx.platform.pump();
}

// A line of the search: the try, its mark and the bounds bottom, mid and up.
void logTry(DataReader& dr, std::string_view head, std::uint32_t b, std::uint32_t P, std::uint32_t a) {
  logLine(dr,
          std::string(head) + equStr(to_string(b), 10) + equStr(to_string(P), 10) + equStr(to_string(a), 10));
}

engine::MemoryPlan eventListsPlan(DataReader& dr, std::uint64_t events, std::uint64_t components) {
  engine::MemoryPlan plan;
  engine::planEventLists(dr.ctx, plan, events, components, true);
  return plan;
}

bool eventListsFit(DataReader& dr, std::uint64_t events, std::uint64_t components) {
  return eventListsPlan(dr, events, components).fits(dr.ctx.memory, dr.ctx.platform.memory());
}

// The lists of `events` events, rows of `components` reals; OutOfMemory when they do not fit.
void sizeEventLists(DataReader& dr, std::uint64_t events, std::uint64_t components) {
  eventListsPlan(dr, events, components).commit(dr.ctx.memory, dr.ctx.platform.memory());
}

void error10(DataReader& dr, std::uint32_t P) {
  const std::uint64_t bytes = (std::uint64_t(P) + 1) * std::uint64_t(std::int64_t(dr.ctx.store.nc)) * 4;
  showAndReport(dr.ctx, Msg::Error10, {{"bytes", to_string(bytes)}, {"P", to_string(P)}}, "\r\nend.");
}

// Memory cut the sample to n events: the main window's break point and its option say so, and the report.
void breakAtWhatFits(DataReader& dr, std::uint32_t n) {
  Tform1& form1 = dr.ctx.form1;
  TForm2& Form2 = dr.ctx.Form2;
  dr.ctx.input.BreakReadingPoint = std::int32_t(std::min<std::uint32_t>(n, INT32_MAX));
  // unchecked and checked again, so that its handler sees the option switched on
  form1.CheckBox36.setChecked(false);
  form1.CheckBox36.setChecked(true);
  Form2.Label44.Show();
  form1.Edit29.setText(to_string(dr.ctx.input.BreakReadingPoint));
  const std::string text = messageText(Msg::BreakCut, {{"page", form1.TabSheet6.Caption()},
                                                       {"box", form1.CheckBox36.Caption()},
                                                       {"edit", form1.Edit29.Text()}});
  Form2.Label44.setCaption(text);
  engine::reportLine(dr.ctx, text + "\r\nEnd.");
  engine::reportFlush(dr.ctx);
  dr.ctx.platform.pump();
}

} // namespace

std::uint32_t approx(DataReader& dr, std::uint32_t sliceNbr, std::uint16_t nc) {
  const std::uint64_t components = std::uint64_t(nc) + 1;
  std::uint32_t a = sliceNbr, b = 0, P = a, b1 = 0;
  bool OK = true;
  std::int32_t step = 0;
  logLine(dr, "Data RAM allocating process");
  logLine(dr,
          equStr("NR", 3) + equStr("T|F", 3) + equStr("Bottom", 10) + equStr("mid", 10) + equStr("Up", 10));
  logTry(dr, equStr("0", 3) + " - ", b, P, a);
  do {
    ++step;
    if (eventListsFit(dr, P, components)) {
      b1 = b;
      OK = true;
      b = P;
      P = std::uint32_t((std::uint64_t(a) + b) / 2);
      logTry(dr, equStr(to_string(step), 3) + "T:", b, P, a);
    } else {
      if (step == 1)
        error10(dr, P);
      // the lower bound 0 is assumed, never tried: when it fails too, nothing fits
      if (P == 0)
        return 0;
      a = P;
      P = std::uint32_t((std::uint64_t(a) + b) / 2);
      OK = false;
      logTry(dr, equStr(to_string(step), 3) + "F:", b, P, a);
    }
  } while (!(OK && (b == b1 || b == P || step == 1)));
  return P;
}

std::uint32_t eventsToRead(DataReader& dr) {
  const std::uint32_t sliceNbr = header(dr).sliceNbr;
  const std::int64_t breakPoint = dr.ctx.input.BreakReadingPoint;
  if (dr.ctx.form1.CheckBox36.Checked() && std::int64_t(sliceNbr) > breakPoint)
    return std::uint32_t(std::max<std::int64_t>(breakPoint, std::min<std::int64_t>(sliceNbr, 1)));
  return sliceNbr;
}

bool dataRAMallocator(DataReader& dr) {
  Tform1& form1 = dr.ctx.form1;
  engine::EventStore& st = dr.ctx.store;
  const FeatureHeader& h = header(dr);
  outputBox(dr.ctx.Form2, dr.table.checkedStreamNbr).setChecked(true);
  const bool signal = h.StreamsNbrs.at(dr.table.StreamIdx) == 0;
  st.vectorsSize = signal ? std::uint16_t(h.d_count - 1) : std::uint16_t(h.d_count / 2);
  form1.Edit35.setText(to_string(st.vectorsSize + 1));
  const std::uint32_t t = eventsToRead(dr);
  const std::uint32_t sliceNbr = h.sliceNbr;

  // The signal's rows take the whole window; another stream's rows components 0..nc, nc never above the
  // stream's highest component.
  std::uint16_t rowNc = h.d_count;
  if (signal) {
    st.nc = h.d_count - 1;
  } else {
    st.nc = std::min<std::int32_t>(st.nc, h.d_count / 2);
    rowNc = std::uint16_t(std::max(st.nc, 0));
  }
  form1.Edit1.setText(to_string(st.nc));
  std::uint32_t N = 0;
  bool cut = false;
  try {
    N = approx(dr, t, rowNc);
    cut = N < t;
    if (N > 0)
      sizeEventLists(dr, N, std::uint64_t(rowNc) + 1);
    if (!signal) {
      const std::int64_t dataSize = std::int64_t(N) * st.nc * 4;
      logLine(dr, "It can  be read up to " + to_string(N) + " events.");
      logLine(dr, "This data sample contains " + to_string(std::uint64_t(sliceNbr) + 1) +
                      "events, its size =" + to_string(dataSize) + " bytes,");
      logLine(dr, "i.e. 2^" +
                      floatToStr(std::log2(static_cast<long double>(dataSize)), dr.ctx.platform.locale()));
    }
  } catch (const std::exception&) {
    showAndReport(dr.ctx, Msg::TooMuchEvents,
                  {{"half", to_string(sliceNbr / 2 + 1)}, {"whole", to_string(std::uint64_t(sliceNbr) + 1)}},
                  "\r\nend.");
    try {
      N = std::min(sliceNbr / 2, t);
      cut = N < t;
      if (N > 0)
        sizeEventLists(dr, N, std::uint64_t(rowNc) + 1);
    } catch (const std::exception&) {
      // nothing is sized for the events: reading them would fail at the first one
      showAndReport(dr.ctx, Msg::StillTooMuch, {}, "\r\nend.");
      return false;
    }
  }
  if (N == 0 && t > 0) {
    showAndReport(dr.ctx, Msg::NoEventFits,
                  {{"name", h.StreamNamesArr.at(dr.table.StreamIdx)},
                   {"budget", to_string(dr.ctx.platform.memory().limit())}},
                  "\r\nend.");
    return false;
  }
  if (cut)
    breakAtWhatFits(dr, N);
  form1.Label39.setCaption(to_string(std::int64_t(N) * (4 * std::int64_t(st.nc) + 8)));
  dr.run.target = N;
  st.wholeEventNbr = sliceNbr;
  return true;
}

} // namespace tesmar::reader
