// The event loop of the reading run, the wait between two events, and the end of the reading.
#include <algorithm>
#include <string>

#include "engine/events/category_registry.hpp"
#include "feature_reading.hpp"
#include "memory_sizing.hpp"
#include "reader_messages.hpp"
#include "reader_plots.hpp"
#include "reading_run.hpp"
#include "stream_table.hpp"

namespace tesmar::reader {
namespace {

using std::to_string;

// A category value that would be the 256th of its category: the registry holds at most 255.
bool valueTooMany(DataReader& dr) {
  const TinPutRecord& rec = dr.rs.inPutRecord;
  for (int k = 1; k <= 4; ++k) {
    const std::uint8_t v = rec.Icath(k);
    if (dr.ctx.registry.cathSet(k).test(v) || dr.run.setCounters[std::size_t(k - 1)] < 255)
      continue;
    showMessage(dr.ctx, Msg::TooManyValues,
                {{"name", header(dr).cathNamesArr[std::size_t(k - 1)]},
                 {"event", to_string(dr.run.i)},
                 {"value", to_string(v)},
                 {"events", to_string(dr.run.stored)}});
    return true;
  }
  return false;
}

// The record read becomes event i of the store: the Output stream's components 0..nc, the four category
// values (registered) and F0.
void storeEvent(DataReader& dr) {
  engine::EventStore& st = dr.ctx.store;
  const FeatureHeader& h = header(dr);
  const TinPutRecord& rec = dr.rs.inPutRecord;
  const std::uint32_t i = std::uint32_t(dr.run.i);
  const std::span<const Item> items = rec.IstreamArray(dr.table.StreamIdx);
  const bool signal = h.StreamsNbrs.at(dr.table.StreamIdx) == 0;
  std::span<float> row = st.vectList0.row(i);
  // The signal's item j holds samples 2j (its low half) and 2j + 1.
  const std::size_t available = signal ? 2 * items.size() : items.size();
  const std::size_t components = std::min({std::size_t(std::max(st.nc, -1) + 1), row.size(), available});
  for (std::size_t j = 0; j < components; ++j) {
    if (signal) {
      const TsingInt pair = singInt(items[j / 2]);
      row[j] = j % 2 == 0 ? pair.lo : pair.hi;
    } else {
      row[j] = itemReal(items[j]);
    }
  }
  for (int k = 1; k <= 4; ++k) {
    const std::uint8_t v = rec.Icath(k);
    dr.run.checkSets[std::size_t(k - 1)].set(v);
    st.eventcath(k).at(i) = v;
    engine::cathSetAndListCreate(dr.ctx, k, v, dr.run.setCounters[std::size_t(k - 1)]);
  }
  st.F0Arr.at(i) = rec.IF0;
}

// The event in the window: its numbers, its category values, the plots wanted and its T0 point.
void showEvent(DataReader& dr) {
  TForm2& Form2 = dr.ctx.Form2;
  const FeatureHeader& h = header(dr);
  const TinPutRecord& rec = dr.rs.inPutRecord;
  Form2.Label22.setCaption(to_string(dr.run.i + 1));
  Form2.Label21.setCaption(to_string(std::int64_t(h.paramRec.pJump) * dr.run.i));
  Form2.Label38.setCaption(std::string(1, char(rec.Iphon)));
  Form2.Label39.setCaption(std::string(1, char(rec.Iperson)));
  Form2.Label40.setCaption(std::string(1, char(rec.Igender)));
  Form2.Label41.setCaption(to_string(rec.Iage));
  for (std::uint32_t s = 0; s < h.StreamsNbrs.size(); ++s) {
    const std::uint8_t n = h.StreamsNbrs[s];
    if (knownStream(n) && dr.table.StreamCheckArr[n])
      showGraph(dr, s, dr.plots.scc[n], rec.IstreamArray(s), rec.IF0);
  }
  if (Form2.CheckBox3.Checked())
    T0plot(dr, std::uint32_t(dr.run.i), rec.IF0, rec.Iphon);
}

// The reading reached the file's last complete record while the header announced more (or none): a record
// cut short after it gets the message of a record that cannot be read, a file that simply ends gets the
// two counts. No event is read beyond the complete ones.
void reportMissingRecords(DataReader& dr) {
  const FeatureHeader& h = header(dr);
  if (h.headerSliceNbr == h.sliceNbr || dr.run.i < std::int64_t(h.sliceNbr) ||
      h.sliceNbr != eventRecordsInFile(h, dr.rs))
    return;
  const std::uint64_t completeItems = (head + std::uint64_t(h.sliceNbr)) * layoutOf(h).items;
  if (dr.rs.inpFile.sizeBytes() > completeItems * sizeof(Item)) {
    seekEvent(h, dr.rs, h.sliceNbr);
    inputRecordFromFile(dr.ctx, dr.rs);
  } else if (h.headerSliceNbr > h.sliceNbr) {
    showMessage(dr.ctx, Msg::FewerRecords,
                {{"announced", to_string(h.headerSliceNbr)}, {"held", to_string(h.sliceNbr)}});
  }
}

bool stepCommand(char manager) {
  return manager == cmd::back || manager == cmd::repaint || manager == cmd::repeat;
}

} // namespace

void eventLoop(DataReader& dr) {
  ReadingRun& r = dr.run;
  TForm2& Form2 = dr.ctx.Form2;
  for (;;) {
    if (r.fromScratch) {
      // another Output stream: its rows may be of another length
      r.stored = 0;
      if (!dataRAMallocator(dr))
        return;
      r.fromScratch = false;
      seekEvent(header(dr), dr.rs, 0);
      r.i = 0;
    }
    if (!Form2.Visible())
      r.breakDataReading = true; // the window closed while reading: as Finish
    if (r.breakDataReading)
      return;
    if (r.i >= r.target) {
      reportMissingRecords(dr);
      return;
    }
    setClearFlags(dr);
    if (!inputRecordFromFile(dr.ctx, dr.rs) || valueTooMany(dr))
      return;
    storeEvent(dr);
    showEvent(dr);
    ++r.i;
    r.stored = std::max(r.stored, std::uint32_t(r.i));
    readingSteering(dr);
  }
}

void readingSteering(DataReader& dr) {
  ReadingRun& r = dr.run;
  TForm2& Form2 = dr.ctx.Form2;
  r.waiting = true;
  ++r.pauses;
  dr.ctx.platform.waitUntil([&] {
    return !Form2.CheckBox2.Checked() || r.nextPortion || stepCommand(r.manager) || r.breakDataReading ||
           !Form2.Visible();
  });
  r.waiting = false;
  r.nextPortion = false;
  if (r.manager == cmd::back) {
    // the event before the one just shown is read again at its own index
    if (r.i >= 2) {
      r.i -= 2;
      seekEvent(header(dr), dr.rs, std::uint64_t(r.i));
    } else {
      Form2.Button1.setEnabled(false);
    }
    if (r.i <= 0) {
      Form2.Button1.setEnabled(false);
      focusNext(dr);
    }
    r.manager = cmd::none;
  } else if (r.manager == cmd::repaint || r.manager == cmd::repeat) {
    // the event just shown is read and drawn again
    r.manager = cmd::none;
    FramesRepaint(dr);
    if (r.i >= 1) {
      r.i -= 1;
      seekEvent(header(dr), dr.rs, std::uint64_t(r.i));
    } else {
      Form2.Button1.setEnabled(false);
    }
  }
}

void endOfReading(DataReader& dr, std::string_view callChain) {
  TForm2& Form2 = dr.ctx.Form2;
  ReadingRun& r = dr.run;
  const FeatureHeader& h = header(dr);
  showMessage(dr.ctx, Msg::InTotal, {{"i", to_string(r.stored)}});
  dr.ctx.store.readEventNbr = r.stored;
  Form2.CheckBox1.setChecked(true);
  Form2.Button3.setEnabled(Form2.CheckBox1.Checked());
  dr.rs.inpFile.close();
  for (int k = 1; k <= 4; ++k) {
    const engine::TcharSet& met = r.checkSets[std::size_t(k - 1)];
    showValueSet(Form2, 2 * k, met);
    r.setCounters[std::size_t(k - 1)] = std::uint8_t(met.count());
  }
  // The file read to its end (not stopped by Finish or at a break point): its values against its header's.
  if (!r.breakDataReading && r.target >= h.sliceNbr) {
    std::string differ;
    for (int k = 1; k <= 4; ++k)
      if (h.headerSet(k) != r.checkSets[std::size_t(k - 1)])
        differ += messageText(Msg::SetsDiffer, {{"name", h.cathNamesArr[std::size_t(k - 1)]}}) +
                  (k < 4 ? "\r\n" : "");
    if (!differ.empty())
      dr.ctx.platform.dialogs().message(differ);
    // the places of the summary, per category
    constexpr std::array<std::array<std::string_view, 3>, 4> places{{{"name1", "counter1", "nbr1"},
                                                                     {"name2", "counter2", "nbr2"},
                                                                     {"name3", "counter3", "nbr3"},
                                                                     {"name4", "counter4", "nbr4"}}};
    errors::Values summary;
    for (int k = 1; k <= 4; ++k) {
      const auto& place = places[std::size_t(k - 1)];
      summary.emplace_back(place[0], h.cathNamesArr[std::size_t(k - 1)]);
      summary.emplace_back(place[1], to_string(r.setCounters[std::size_t(k - 1)]));
      summary.emplace_back(place[2], to_string(h.cathNbr(k)));
    }
    showMessage(dr.ctx, Msg::SetsSummary, summary);
  }
  dr.rs.inPutRecord.items.clear();
  dr.rs.singleArr.clear();
  Form2.Hide();
  hooks(dr).dataPrepare2(callChain);
}

} // namespace tesmar::reader
