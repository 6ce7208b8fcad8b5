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
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "engine/memory/engine_context.hpp"
#include "engine/memory/memory_reservation.hpp"
#include "engine/text_input/text_events_format.hpp"
#include "engine/text_input/text_events_reader.hpp"
#include "fuzz_support.hpp"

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

// The file as a person reads it, independently of the program's reader: lines (ended by LF), words (runs of
// bytes above the blank). Only files whose rows all have the plain form are decoded: each row a line of
// four one-character category values and at least nc + 1 further words, each a plain decimal number or a
// word that cannot be one. For any other file the decoder gives up, and nothing is compared.
struct DecodedRow {
  std::array<std::uint8_t, 4> cats{};
  std::vector<float> values; // empty for a row the reader must refuse
};

struct Decoded {
  std::uint64_t count = 0;
  std::int64_t size = 0;
  std::vector<DecodedRow> rows;
};

std::vector<std::string_view> wordsOf(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::uint8_t(line[i]) <= 32)
      ++i;
    std::size_t start = i;
    while (i < line.size() && std::uint8_t(line[i]) > 32)
      ++i;
    if (i > start)
      words.push_back(line.substr(start, i - start));
  }
  return words;
}

bool allDigits(std::string_view s) {
  return !s.empty() && std::ranges::all_of(s, [](char c) { return c >= '0' && c <= '9'; });
}

// A plain decimal: sign, digits, an optional point and digits, an optional exponent.
bool plainDecimal(std::string_view w) {
  std::size_t i = w.empty() || (w[0] != '+' && w[0] != '-') ? 0 : 1;
  auto digits = [&] {
    std::size_t start = i;
    while (i < w.size() && w[i] >= '0' && w[i] <= '9')
      ++i;
    return i - start;
  };
  std::size_t n = digits();
  if (i < w.size() && w[i] == '.') {
    ++i;
    n += digits();
  }
  if (n == 0 || n > 30)
    return false;
  if (i < w.size() && (w[i] == 'e' || w[i] == 'E')) {
    ++i;
    if (i < w.size() && (w[i] == '+' || w[i] == '-'))
      ++i;
    std::size_t e = digits();
    if (e == 0 || e > 2)
      return false;
  }
  return i == w.size();
}

// A word that no reading of reals takes: a byte no number has.
bool neverANumber(std::string_view w) {
  return std::ranges::any_of(w, [](char c) { return !std::strchr("+-.0123456789eE", c); }) &&
         std::ranges::none_of(w, [](char c) { return c == 'i' || c == 'I' || c == 'n' || c == 'N'; });
}

std::optional<Decoded> decode(std::string_view file, std::int32_t nc) {
  std::vector<std::string_view> lines;
  for (std::size_t i = 0; i <= file.size();) {
    std::size_t end = std::min(file.find('\n', i), file.size());
    lines.push_back(file.substr(i, end - i));
    i = end + 1;
  }
  Decoded d;
  std::size_t l = 0;
  for (; l < lines.size(); ++l) {
    std::string_view line = lines[l].substr(0, engine::txtLineLength);
    while (!line.empty() && std::uint8_t(line.front()) < '0')
      line.remove_prefix(1);
    // The count ends at a blank, else at a tab: "20\t34 x" counts 20, though its first blank ends no number.
    std::optional<std::size_t> cut;
    for (char separator : {' ', '\t'}) {
      const std::size_t at = line.find(separator);
      if (!cut && at != line.npos && allDigits(line.substr(0, at)))
        cut = at;
    }
    if (cut) {
      if (*cut > 18)
        return std::nullopt;
      d.count = std::stoull(std::string(line.substr(0, *cut)));
      break;
    }
  }
  // The size and the range: each the first word of the next line that has one.
  for (std::int64_t* value : {&d.size, static_cast<std::int64_t*>(nullptr)}) {
    do
      ++l;
    while (l < lines.size() && wordsOf(lines[l]).empty());
    if (l >= lines.size())
      return std::nullopt;
    std::string_view w = wordsOf(lines[l]).front();
    if (value) {
      if (!allDigits(w) || w.size() > 5)
        return std::nullopt;
      *value = std::stoll(std::string(w));
    }
  }
  l += 2; // the header line
  for (; l < lines.size(); ++l) {
    std::vector<std::string_view> words = wordsOf(lines[l]);
    if (words.empty())
      continue;
    if (words.size() < 4 + std::size_t(nc + 1))
      return std::nullopt;
    DecodedRow row;
    bool bad = false;
    for (std::size_t k = 0; k < 4; ++k) {
      if (words[k].size() != 1)
        return std::nullopt;
      row.cats[k] = std::uint8_t(words[k][0]);
    }
    for (std::int32_t j = 0; j <= nc && !bad; ++j) {
      std::string_view w = words[4 + std::size_t(j)];
      if (neverANumber(w)) {
        bad = true;
      } else if (!plainDecimal(w)) {
        return std::nullopt;
      } else {
        double v = std::strtod(std::string(w).c_str(), nullptr);
        if (!(std::abs(v) < 3.0e38) || (v != 0 && std::abs(v) < 1.0e-37))
          return std::nullopt;
        row.values.push_back(std::strtof(std::string(w).c_str(), nullptr));
      }
    }
    if (bad)
      row.values.clear();
    d.rows.push_back(row);
  }
  return d;
}

// Each event read from a row of the first pass over the rows has that row's categories and, when the row
// is good, its values: the rest of a bad row is never an event of its own. The values are those of the list
// as read and, when neither the time constant's removal nor the standardising changes them (asRead), of the
// list the run divides.
void compareWithDecoder(const engine::EventStore& st, std::string_view file, std::uint32_t counted,
                        std::uint64_t announced, bool asRead) {
  if (st.nc < 0)
    return;
  const std::optional<Decoded> d = decode(file, st.nc);
  if (!d || d->count != announced || d->size != st.vectorsSize)
    return;
  for (std::uint32_t e = 0; e < counted && e < d->rows.size(); ++e) {
    const DecodedRow& row = d->rows[e];
    for (int k = 1; k <= engine::cathVariables; ++k)
      check(st.eventcath(k)[e] == row.cats[std::size_t(k - 1)],
            [e] { return "event " + std::to_string(e) + " does not have the categories of its row"; });
    for (std::size_t j = 0; j < row.values.size(); ++j) {
      check(st.vectList0.at(e, j) == row.values[j],
            [e] { return "event " + std::to_string(e) + " does not have the values of its row"; });
      check(!asRead || st.vectList.at(e, j) == row.values[j], [e] {
        return "event " + std::to_string(e) +
               " is not divided with the values of its row, nothing changing them";
      });
    }
  }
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
    check(platform.dialogs().shown() == messagesBefore + 1,
          "a failed header read without its message");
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
