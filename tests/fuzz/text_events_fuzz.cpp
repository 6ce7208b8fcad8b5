// A text events file read as the program reads it: the hand-over opens it with the text procedures bound,
// the header is read, the lists are sized and the loop reads the events. The first two bytes are the options
// the reading depends on (the time-constant removal, standardising, the input plots; the threshold nc), the
// rest is the file.
//
// After any file: only the reader's messages (its format message, the threshold's clamp, the memory and
// category messages); a header that fails leaves no count and nothing sized; the reading counts no more
// events than announced or than the break point lets it read, and never one it did not read (each counted
// event has the four category values of a row, bytes above the blank); and its report line says what it
// counted.
#include <algorithm>
#include <string>

#include "engine/memory/engine_context.hpp"
#include "engine/memory/memory_reservation.hpp"
#include "engine/text_input/text_events_reader.hpp"
#include "fuzz_support.hpp"
#include "text_events_decoder.hpp"

using namespace tesmar;
using namespace tesmar::fuzz;

namespace {

// Every input reads at most this many events, through the program's own "Break data reading at", and the
// lists of those fit this budget: a run stays short whatever count a file announces.
constexpr std::int32_t breakPoint = 300;
constexpr std::uint64_t budget = std::uint64_t(32) << 20;

std::vector<DialogKind> readerMessages() {
  return {catalogueKind(100), plainWith("was bigger than vectors size"),
          catalogueKind(47),  catalogueKind(48),
          catalogueKind(26),  catalogueKind(260)};
}

struct Options {
  bool removal, standardise, plots;
  std::int32_t nc;
};

Options optionsOf(std::uint8_t flags, std::uint8_t nc) {
  return {bool(flags & 1), bool(flags & 2), bool(flags & 4), std::int32_t(nc) - 1};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2)
    return 0;
  static const std::vector<DialogKind> kinds = readerMessages();
  FuzzPlatform& platform = FuzzPlatform::forRun(kinds);
  platform.memory().setLimit(budget);
  const Options o = optionsOf(data[0], data[1]);
  const std::filesystem::path path = platform.write("events.txt", bytesOf(data + 2, size - 2));

  static EngineContext ctx{platform};
  static QuietLayers quiet(ctx);
  const ForgetAtEnd forget{platform.dialogs(), &quiet};
  renewEngineState(ctx);
  quiet.renew();
  const QuietReport& report = quiet.report;
  Tform1& f = ctx.form1;
  f.CheckBox13.setChecked(o.plots);
  f.CheckBox30.setChecked(o.removal);
  f.CheckBox39.setChecked(o.standardise);
  f.CheckBox36.setChecked(true);
  ctx.input.BreakReadingPoint = breakPoint;
  ctx.input.spc_txt = false;
  ctx.input.extension = ".txt";
  ctx.input.inputer = engine::txtInputer;
  ctx.store.nc = o.nc;

  // The hand-over: the file opened, the header read, the counts set from it.
  ctx.txt.txtEventFile.open(path);
  std::uint32_t announced = engine::countNotComputed;
  engine::txtDataParameters(ctx, announced, ">fuzz");
  check(ctx.txt.headerValid == (announced > 0), "a count without a header, or a header without a count");
  ctx.store.wholeEventNbr = announced;
  ctx.store.readEventNbr = announced;
  if (ctx.txt.headerValid) {
    check(ctx.store.vectorsSize >= 1 && ctx.store.nc <= std::int32_t(ctx.store.vectorsSize) - 1,
          "the threshold beyond the vector size after the header");
  }

  try {
    engine::MemoryReservation(ctx, announced, ">fuzz");
  } catch (const OutOfMemory&) {
    return 0; // the lists do not fit: the caller refuses the reading
  }
  const std::size_t messagesBefore = platform.dialogs().shown();
  engine::TXTvectorAndCathListRead(ctx, announced);
  const engine::EventStore& st = ctx.store;
  if (!ctx.txt.headerValid) {
    check(st.readEventNbr == 0 && st.vectList0.empty(), "a reading sized or counted from a failed header");
    check(platform.dialogs().shown() == messagesBefore + 1, "a failed header read without its message");
    return 0;
  }

  const std::uint32_t counted = st.readEventNbr;
  check(counted <= announced, "more events counted than announced");
  check(std::int64_t(counted) <= breakPoint, "events counted beyond the break point");
  for (int k = 1; k <= engine::cathVariables; ++k) {
    const engine::TcharList& cats = st.eventcath(k);
    check(cats.size() >= counted, "fewer category values kept than events counted");
    for (std::uint32_t e = 0; e < counted; ++e)
      check(cats[e] > 32,
            [e] { return "an event counted that no row gave (event " + std::to_string(e) + ")"; });
  }
  // Every event counted has its row in both lists, of the components 0..nc: a row of none when nc is -1.
  const std::size_t components = std::size_t(std::max(st.nc, -1) + 1);
  for (const engine::FloatMatrix* list : {&st.vectList0, &st.vectList})
    check(list->rows() >= counted && list->cols() >= components,
          "a list without a row of components 0..nc for every event counted");
  compareWithDecoder(st, std::string_view(reinterpret_cast<const char*>(data + 2), size - 2), counted,
                     announced, !o.removal && !o.standardise);
  const std::string line = report.last.empty() ? "" : report.last.back();
  check(line == std::to_string(counted) + " vectors  was read." ||
            line == std::to_string(counted) + " vectors of " + std::to_string(announced) + " was read.",
        "the reading's report line does not give its count: " + line);
  return 0;
}
