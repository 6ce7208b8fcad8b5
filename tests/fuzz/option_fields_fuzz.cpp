// The numbers typed into the option fields: the text a user leaves in a field, and the field's handler. The
// first byte picks the field (its low bits) and the choices the handler reads (bit 4: the break point's box
// checked; bit 5: the first method, which needs two groups; bit 6: the option pages' OK clicked after the
// handler). With bit 7 the text goes elsewhere, by the low bits:
// - 0..11: the Data Reader's magnification edit of the stream of that number, read as a reading reads them
//   (bit 5: the locale's decimal separator a comma); with bit 6, the input box of the threshold that
//   choosing that stream as the Output stream asks for;
// - 12..15: the input box the memory reservation of a feature-file reading shows for a missing frame step
//   (12, 13) or number of averaged points (14, 15); with bit 6, a run's threshold read from its edit, the
//   isolation threshold's (12, 13) or the elimination threshold's (14, 15): the edit's text, then after a
//   line end the answer to the first input box.
// The rest is the text.
//
// After any text: only the handler's own messages; the field and its echo agree with what was stored; and a
// text that is a plain decimal integer (this target's own reading, which gives up on any other form) stores
// its value, where the handler keeps it within its bounds as the field says. A handler changes its own
// field's option only (the number of groups also the events threshold's proposal; that threshold's variable
// follows at OK only), and a field refused with its message keeps its option as it was (the number of
// groups' and the events threshold's texts stay in their fields, for the user to correct). A handler raises
// only where its rule does: the sizing of the tree for a number of groups beyond the 16 bits it takes, after
// the number is stored and the events threshold proposed for it; the tree and what follows the sizing (the
// overlay box) stay as they were. OK never raises. After OK: only OK's messages;
// the number of groups, the events threshold and the break point are the plain integers their fields hold
// (a negative number of groups refused with its message); and OK refuses exactly when the threshold is
// negative, the break point is 3 or less or too large to store, or the insert set has more than 4 members.
// A magnification is the real number typed (this target's own reading: blanks and tabs around it, a sign,
// digits with at most one decimal separator of the locale, an exponent), as a float; a text of any other
// form is refused with its message and the magnification is 1, in the edit too; the other streams' stay as
// they were. The threshold asked for the Output stream is the integer typed when it lies within the
// stream's components (within the vectors' size, as the threshold's field keeps it), with no message; an
// integer beyond them is refused with its message and asked again; the echo shows the threshold taken. A
// run's threshold is the plain integer in its edit (blanks and tabs around it), with no input box; else the
// integer answered in the box, or its proposal (rounded half to even) when no answer is given or the
// answer is no integer; after a box, the edit and its label show the threshold taken. The memory
// reservation's box: a plain integer typed is the frame step, or the number of averaged points when above
// 0 (else the box asks again and its proposal, 10, is taken); a text that is no integer ends the
// reservation with nothing taken; the averaging time is the points times the step.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "engine/memory/memory_reservation.hpp"
#include "fuzz_support.hpp"
#include "main/handlers/options_ok.hpp"
#include "main/init_file/init_file.hpp"
#include "main/options/option_edits.hpp"
#include "main/session/reading_control.hpp"
#include "main/state/program_context.hpp"
#include "platform/checked.hpp"
#include "reader/reader_messages.hpp"
#include "reader/stream_table.hpp"
#include "reader_kinds.hpp"
#include "run/tree_file/threshold_edit.hpp"
#include "sets/mega_sets.hpp"

using namespace tesmar;
using namespace tesmar::fuzz;

namespace {

// Typed texts are short; a longer one only repeats what a short one shows.
constexpr std::size_t maxText = 64;

// A plain decimal integer of 32 bits: an optional "-", then digits and nothing else.
std::optional<std::int32_t> plainInteger(const std::string& t) {
  std::size_t at = !t.empty() && t[0] == '-' ? 1 : 0;
  if (at == t.size() || t.size() - at > 10)
    return std::nullopt;
  std::int64_t v = 0;
  for (; at < t.size(); ++at) {
    if (t[at] < '0' || t[at] > '9')
      return std::nullopt;
    v = v * 10 + (t[at] - '0');
  }
  v = t[0] == '-' ? -v : v;
  if (v < INT32_MIN || v > INT32_MAX)
    return std::nullopt;
  return std::int32_t(v);
}

// The text without the blanks and tabs around it, which the real numbers and the run's thresholds allow: the
// target's own, so that a fault in the program's trimming is not shared by the check.
std::string_view blanksTrimmed(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
    t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
    t.remove_suffix(1);
  return t;
}

std::vector<DialogKind> fieldMessages() {
  return {plainWith(" is not an integer number!"),
          plainWith(" is not a proper integer number"),
          plainWith(" is not an integer ("),
          catalogueKind(42),
          plainWith("Graps can not be overlayed due to change of the abscissa scale"),
          plainWith("The features set can not be empty!! Correct the definition of the "),
          // OK's
          plainWith(" is not a float number!\r\n(may be comma instead of dot is recquiread)"),
          plainWith(" must be >=0!"),
          plainWith(" must be >3!\r\nIt is recommended that it were >= than "),
          plainWith("!\r\nA larger break point can not be saved with the options."),
          {DlgType::Confirmation, "Warning!\r\nIt's up to you, but the \x01"},
          {DlgType::Error, "The \x01 directory\r\n(in the path \x01)\r\ndoes not exist, change it!"},
          plainWith(" was turned on due to your choices in the "),
          plainWith(" were turned on due to your choices in\r\n"),
          // the magnification edits'
          {DlgType::Plain, reader::messageText(reader::Msg::MagnifierNotANumber, {{"text", "\x01"}})},
          // the threshold asked for the Output stream
          readerKind(reader::Msg::StreamChosen, DlgType::Information),
          readerKind(reader::Msg::NotAnInteger),
          readerKind(reader::Msg::NcBeyondStream)};
}

// A real number as this target reads one typed in the locale whose decimal separator is `separator`:
// whether the text has the form of one, and its value, read in the C locale from the text rewritten with a
// point, when that lies within long double's range (beyond it a conversion may take it as it likes).
struct TypedReal {
  bool form = false;
  std::optional<long double> value;
};

TypedReal realTyped(std::string_view typed, char separator) {
  const std::string_view t = blanksTrimmed(typed);
  std::string plain;
  std::size_t at = 0;
  auto digits = [&] {
    const std::size_t from = at;
    while (at < t.size() && t[at] >= '0' && t[at] <= '9')
      plain += t[at++];
    return at - from;
  };
  if (at < t.size() && (t[at] == '+' || t[at] == '-'))
    plain += t[at++];
  std::size_t n = digits();
  if (at < t.size() && t[at] == separator) {
    plain += '.';
    ++at;
    n += digits();
  }
  if (n == 0)
    return {};
  if (at < t.size() && (t[at] == 'e' || t[at] == 'E')) {
    plain += 'e';
    ++at;
    if (at < t.size() && (t[at] == '+' || t[at] == '-'))
      plain += t[at++];
    if (digits() == 0)
      return {};
  }
  if (at != t.size())
    return {};
  errno = 0;
  const long double v = std::strtold(plain.c_str(), nullptr);
  if (errno == ERANGE)
    return {true, std::nullopt};
  return {true, v};
}

// The data's vectors' size: the threshold's bound.
constexpr std::uint16_t dataVectorsSize = 20;

// The built-in options, with the run arrays sized for the data. The reset sizes them once, after its last
// option, for the vectors' size then in place: the built-in 255; the data's then shrank them, and every input
// grew the nodes back from 21 to 256 components, each filled anew: most of the target's time. The handlers
// the reset runs of "Parameters distributions" (always) and of the threshold's field (when the input before
// changed it) now put the data's vectors' size in place, as after a reading of the data, so the arrays keep
// their size from input to input; every option the reset sets is as before (the vectors' size's field shows
// the data's, as after a reading).
void defaultsForTheData(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  Handler& distributions = f.RadioGroup18.OnClick;
  Handler& threshold = f.Edit1.OnChange;
  const Handler distributionsAsBound = distributions, thresholdAsBound = threshold;
  const auto withTheData = [&ctx](const Handler& handler) -> Handler {
    return [&ctx, handler] {
      ctx.store.vectorsSize = dataVectorsSize;
      if (handler)
        handler();
    };
  };
  distributions = withTheData(distributionsAsBound);
  threshold = withTheData(thresholdAsBound);
  mainwin::initDefaults(ctx);
  distributions = distributionsAsBound;
  threshold = thresholdAsBound;
  ctx.store.vectorsSize = dataVectorsSize;
}

ProgramContext& beforeInput(FuzzPlatform& platform) {
  static ProgramContext ctx{platform};
  defaultsForTheData(ctx);
  ctx.store.wholeEventNbr = ctx.store.readEventNbr = ctx.store.trueEventNbr = 1000;
  return ctx;
}

// A handler run as the window's dispatcher runs it (a field's change handler runs as its text is set): what
// it raises is shown by the window library and the program goes on. Whether it raised.
template <std::invocable Handler> bool raises(Handler&& handler) {
  try {
    handler();
    return false;
  } catch (const std::exception&) {
    return true;
  }
}

// What the option fields keep, taken before a field's handler: each field's handler changes its own option
// only (the number of groups also the events threshold's proposal), and a field refused, with its message,
// keeps its option as it was.
struct Kept {
  std::int32_t nc, groups, rareEventNbr1, rareEventNbr2, breakPoint;
  std::string edit7, label86, label160;
  std::uint32_t heapTop;
  bool overlay;

  explicit Kept(const ProgramContext& ctx)
      : nc(ctx.store.nc), groups(ctx.session.CentroidsNb_glob), rareEventNbr1(ctx.search.rareEventNbr1),
        rareEventNbr2(ctx.exclude.rareEventNbr2), breakPoint(ctx.input.BreakReadingPoint),
        edit7(ctx.form1.Edit7.Text()), label86(ctx.form1.Label86.Caption()),
        label160(ctx.form1.Label160.Caption()), heapTop(ctx.tree.nodeHeapTop()),
        overlay(ctx.form1.CheckBox10.Checked()) {}

  // The options of the fields other than `field` as they were.
  void othersKept(const ProgramContext& ctx, unsigned field, const std::string& text) const {
    const Tform1& f = ctx.form1;
    check(field == 0 || ctx.store.nc == nc, "another field's handler changed the threshold: " + text);
    check(field == 1 || ctx.session.CentroidsNb_glob == groups,
          "another field's handler changed the number of groups: " + text);
    check(field == 3 || ctx.exclude.rareEventNbr2 == rareEventNbr2,
          "another field's handler changed the second rare-event threshold: " + text);
    check(field == 4 || ctx.input.BreakReadingPoint == breakPoint,
          "another field's handler changed the break point: " + text);
    check(field == 1 || field == 2 || (f.Edit7.Text() == edit7 && f.Label160.Caption() == label160),
          "another field's handler changed the events threshold's field: " + text);
    // The events threshold's variable follows its field at OK only.
    check(ctx.search.rareEventNbr1 == rareEventNbr1,
          "a field's handler changed the events threshold: " + text);
  }
};

// Each field: its handler run with the text, then what must hold of what it stored, also when the field was
// refused with its message or the handler raised.
void typed(ProgramContext& ctx, const GoingOnDialogs& dialogs, unsigned field, const std::string& text) {
  Tform1& f = ctx.form1;
  const std::optional<std::int32_t> v = plainInteger(text);
  const Kept kept(ctx);
  const auto refused = [&](std::string_view message) { return dialogs.count(plainWith(message)) > 0; };
  // Only the number of groups' handler may raise.
  const auto handled = [&](auto&& handler) {
    const bool raised = raises(handler);
    check(!raised || field == 1, "a field's handler raised: " + text);
    return raised;
  };
  switch (field) {
  case 0: { // the threshold of the included components
    handled([&] {
      f.Edit1.setText(text);
      mainwin::Edit1Exit(ctx);
    });
    if (v)
      check(ctx.store.nc == std::min<std::int32_t>(*v, ctx.store.vectorsSize),
            "the threshold is not the number typed, within the vectors' size: " + text);
    if (refused(" is not an integer number!"))
      check(ctx.store.nc == kept.nc && f.Label86.Caption() == kept.label86,
            "a threshold refused changed the threshold or its echo: " + text);
    check(f.Label86.Caption() == std::to_string(ctx.store.nc), "the threshold's echo differs: " + text);
    break;
  }
  case 1: { // the number of groups
    const bool raised = handled([&] {
      f.Edit2.setText(text);
      mainwin::Edit2Exit(ctx);
    });
    const std::int32_t K = ctx.session.CentroidsNb_glob;
    if (raised) {
      // Only the sizing of the tree raises, for a number beyond the 16 bits it takes: the number is stored
      // and the events threshold proposed for it, the tree is as it was and nothing after the sizing ran.
      const std::string proposal =
          std::to_string(roundHalfEven(static_cast<long double>(ctx.store.trueEventNbr) / (8.0L * K) + 0.5L));
      check(K > 65535 && (!v || K == *v) && f.Edit7.Text() == proposal && f.Label160.Caption() == proposal,
            "the number of groups that raised is not the number typed beyond 16 bits, or without the events "
            "threshold proposed for it: " +
                text);
      check(ctx.tree.nodeHeapTop() == kept.heapTop && f.CheckBox10.Checked() == kept.overlay,
            "a number of groups that raised changed the tree or what comes after its sizing: " + text);
    } else {
      check(K >= 0 && K <= 65535, "a number of groups beyond 16 bits was stored: " + text);
    }
    if (v && *v >= 2)
      check(K == *v, "the number of groups is not the number typed: " + text);
    if (refused(" is not an integer number!"))
      check(K == kept.groups && f.Edit7.Text() == kept.edit7 && f.Label160.Caption() == kept.label160 &&
                f.Edit2.Text() == text,
            "a number of groups refused changed the options, or its field does not keep it: " + text);
    break;
  }
  case 2: { // the events of the rare-event threshold
    handled([&] {
      f.Edit7.setText(text);
      mainwin::Edit7Exit(ctx);
    });
    const std::optional<std::int32_t> shown = plainInteger(f.Edit7.Text());
    if (v)
      check(shown == std::clamp<std::int32_t>(*v, 0, std::int32_t(ctx.store.wholeEventNbr)),
            "the field does not hold the number typed, within 0 and the events read: " + text);
    if (refused(" is not a proper integer number"))
      check(f.Edit7.Text() == text, "an events threshold refused is not kept in its field: " + text);
    check(f.Label160.Caption() == f.Edit7.Text(), "the field's echo differs: " + text);
    break;
  }
  case 3: { // the second rare-event threshold, read at every change
    handled([&] {
      f.Edit13.setText(text);
      mainwin::Edit13Change(ctx);
    });
    if (v)
      check(ctx.exclude.rareEventNbr2 == *v, "the threshold is not the number typed: " + text);
    else if (dialogs.inputBoxesShown() > 0) // the proposal, taken as it is
      check(f.Edit13.Text() == std::to_string(ctx.exclude.rareEventNbr2) &&
                f.Label162.Caption() == f.Edit13.Text(),
            "the field and its echo do not show the threshold taken: " + text);
    break;
  }
  default: { // the break point of the reading
    handled([&] {
      f.Edit29.setText(text);
      mainwin::Edit29Exit(ctx);
    });
    if (v && f.CheckBox36.Checked())
      check(ctx.input.BreakReadingPoint == *v, "the break point is not the number typed: " + text);
    if (!f.CheckBox36.Checked())
      check(ctx.input.BreakReadingPoint == kept.breakPoint,
            "the break point changed while its box is off: " + text);
    if (refused(" is not an integer ("))
      check(ctx.input.BreakReadingPoint == kept.breakPoint, "a break point refused changed it: " + text);
    break;
  }
  }
  kept.othersKept(ctx, field, text);
}

// OK after the field's handler: what it takes from the fields, and whether it refuses.
void okClicked(ProgramContext& ctx, const GoingOnDialogs& dialogs) {
  Tform1& f = ctx.form1;
  const std::int32_t groupsBefore = ctx.session.CentroidsNb_glob;
  const std::optional<std::int32_t> groups = plainInteger(f.Edit2.Text()),
                                    events = plainInteger(f.Edit7.Text()),
                                    breakPoint = plainInteger(f.Edit29.Text());
  const std::size_t shownBefore = dialogs.shown();
  bool accepted = false;
  check(!raises([&] { accepted = mainwin::Button1Click(ctx) == mainwin::OkResult::Accepted; }),
        "OK raised: groups " + f.Edit2.Text() + ", events " + f.Edit7.Text() + ", break point " +
            f.Edit29.Text());

  if (groups && *groups >= 0)
    check(ctx.session.CentroidsNb_glob == *groups, "OK did not take the number of groups: " + f.Edit2.Text());
  if (groups && *groups < 0)
    check(ctx.session.CentroidsNb_glob == groupsBefore &&
              dialogs.count(plainWith(" is not an integer number!")) > 0,
          "OK took a negative number of groups, or without its message: " + f.Edit2.Text());
  if (events && !f.CheckBox19.Checked())
    check(ctx.search.rareEventNbr1 == *events, "OK did not take the events threshold: " + f.Edit7.Text());
  if (breakPoint && f.CheckBox36.Checked())
    check(ctx.input.BreakReadingPoint == *breakPoint, "OK did not take the break point: " + f.Edit29.Text());
  const std::int32_t bp = ctx.input.BreakReadingPoint;
  const bool refused =
      ctx.store.nc < 0 || bp <= 3 || bp > INT32_MAX - 1 || sets::cardMegaSet(ctx.sets.InsertMegaSet) > 4;
  check(accepted != refused, std::string("OK ") + (accepted ? "accepted" : "refused") +
                                 " options it must not: threshold " + std::to_string(ctx.store.nc) +
                                 ", break point " + std::to_string(bp));
  check(accepted || dialogs.shown() > shownBefore, "OK refused without a message");
}

// The text in the magnification edit of stream n, the others showing 2; the edits read as a reading reads
// them.
void magnificationTyped(ProgramContext& ctx, const GoingOnDialogs& dialogs, std::uint8_t n,
                        const std::string& text) {
  reader::DataReader& dr = ctx.dataReader;
  for (std::uint8_t m = 0; m < reader::maxStreamNbr; ++m) {
    Edit& edit = reader::magnificationEdit(ctx.Form2, m);
    edit.setEnabled(true);
    edit.setText(m == n ? text : "2");
  }
  dr.plots.scc.fill(0.0f);
  const std::size_t before = dialogs.shown();
  reader::scaleCoefficientsRead(dr);
  const std::optional<std::int32_t> v = plainInteger(text);
  const float scc = dr.plots.scc[n];
  const bool refused = dialogs.shown() == before + 1;
  if (v)
    check(scc == float(*v), "the magnification is not the number typed: " + text);
  const TypedReal real = realTyped(text, ctx.platform.locale().decimalSeparator);
  if (real.value)
    check(!refused && scc == float(*real.value), "the magnification is not the real number typed: " + text);
  if (!real.form)
    check(refused, "a magnification that is no real number was taken: " + text);
  check(!refused || (scc == 1.0f && reader::magnificationEdit(ctx.Form2, n).Text() == "1"),
        "a magnification refused is not 1, in the edit too: " + text);
  check(dialogs.shown() <= before + 1, "a message for a magnification not typed");
  for (std::uint8_t m = 0; m < reader::maxStreamNbr; ++m)
    check(m == n || dr.plots.scc[m] == 2.0f, "another stream's magnification changed: " + text);
}

// The text answers the input box of the threshold that choosing stream n as the Output stream asks for, in a
// file of the twelve streams 0..11 with windows of 32 samples: stream 0's components are the window's
// samples 0..31, another stream's its spectrum's bins 0..16. A later box is answered with the threshold's
// field, which shows 0.
void thresholdAsked(ProgramContext& ctx, GoingOnDialogs& dialogs, std::uint8_t n, const std::string& text) {
  reader::DataReader& dr = ctx.dataReader;
  engine::FeatureHeader& h = ctx.featureHeader;
  // What the choice changes besides the threshold, set back after it: a file is no part of these options.
  const engine::FeatureHeader header = h;
  const engine::InputState input = ctx.input;
  const reader::StreamTable table = dr.table;
  h.d_count = 32;
  h.StreamsNbrs.resize(reader::maxStreamNbr);
  h.StreamNamesArr.resize(reader::maxStreamNbr);
  for (std::uint8_t m = 0; m < reader::maxStreamNbr; ++m) {
    h.StreamsNbrs[m] = m;
    h.StreamNamesArr[m] = "stream " + std::to_string(m);
    setQuietly(reader::outputBox(ctx.Form2, m), m == n);
  }
  Tform1& f = ctx.form1;
  Handler typedAlready = std::exchange(f.Edit1.OnChange, nullptr);
  f.Edit1.setText("0");
  f.Edit1.OnChange = std::move(typedAlready);
  ctx.store.nc = 0;
  dialogs.answerFirstInputBox(text);
  reader::checkedStream(dr);
  for (std::uint8_t m = 0; m < reader::maxStreamNbr; ++m)
    setQuietly(reader::outputBox(ctx.Form2, m), false);
  const bool chosen = dr.table.checkedStreamNbr == n && dr.table.StreamIdx == n;
  h = header;
  ctx.input = input;
  dr.table = table;

  const std::int32_t widest = n == 0 ? 31 : 16;
  const std::optional<std::int32_t> v = plainInteger(text);
  const std::size_t refusals = dialogs.count(readerKind(reader::Msg::NotAnInteger)) +
                               dialogs.count(readerKind(reader::Msg::NcBeyondStream));
  check(chosen && dialogs.count(readerKind(reader::Msg::StreamChosen, DlgType::Information)) == 1,
        "the Output stream is not the one chosen, or chosen without its question");
  if (v && *v >= 0 && *v <= widest)
    check(dialogs.inputBoxesShown() == 1 && refusals == 0 &&
              ctx.store.nc == std::min<std::int32_t>(*v, ctx.store.vectorsSize),
          "the threshold is not the number typed, within the stream and the vectors' size: " + text);
  if (v && (*v < 0 || *v > widest))
    check(dialogs.inputBoxesShown() == 2 && dialogs.count(readerKind(reader::Msg::NcBeyondStream)) == 1 &&
              ctx.store.nc == 0,
          "a threshold beyond the stream was taken, or refused without its message: " + text);
  check(dialogs.inputBoxesShown() == 1 + refusals,
        "the threshold asked again without a refusal's message, or refused and not asked again: " + text);
  check(f.Label86.Caption() == std::to_string(ctx.store.nc), "the threshold's echo differs: " + text);
}

// A run's threshold read from its edit: the isolation threshold's (Edit7) or the elimination threshold's
// (Edit13), with the input box's proposal made of 1000 events and `groups` groups as the run makes it. The
// text up to its first line end is the edit's, the rest (when there is a line end) answers the first input
// box, and a later box is answered with its proposal.
void runThresholdRead(ProgramContext& ctx, GoingOnDialogs& dialogs, bool isolation, std::uint8_t groups,
                      const std::string& text) {
  Tform1& f = ctx.form1;
  const std::size_t end = text.find('\n');
  const std::string typed = text.substr(0, end);
  const std::optional<std::string> answer =
      end == std::string::npos ? std::nullopt : std::optional(text.substr(end + 1));
  if (answer)
    dialogs.answerFirstInputBox(*answer);
  Edit& edit = isolation ? f.Edit7 : f.Edit13;
  Label& shown = isolation ? f.Label160 : f.Label162;
  Handler typedAlready = std::exchange(edit.OnChange, nullptr);
  edit.setText(typed);
  edit.OnChange = std::move(typedAlready);
  const long double proposal = 1000.0L / ((isolation ? 8 : 16) * groups) + 0.5L;
  const std::int32_t taken = run::thresholdOf(
      ctx, edit, shown,
      isolation ? " is not correct integer number!" : " is not correct integer number! Write eg.:", proposal);

  // The value a box's text gives, as this target reads it: blanks and tabs around a plain integer.
  const auto plainTrimmed = [](const std::string& t) { return plainInteger(std::string(blanksTrimmed(t))); };
  const std::optional<std::int32_t> fromEdit = plainTrimmed(typed);
  const std::optional<std::int32_t> fromAnswer = answer ? plainTrimmed(*answer) : std::nullopt;
  // Rounded half to even, as the proposal is offered.
  const std::int32_t offered = std::int32_t(std::nearbyint(proposal));
  if (fromEdit)
    check(taken == *fromEdit && dialogs.inputBoxesShown() == 0 && edit.Text() == typed,
          "the threshold is not the integer in its edit, or was asked for: " + text);
  if (dialogs.inputBoxesShown() > 0) {
    check(edit.Text() == std::to_string(taken) && shown.Caption() == edit.Text(),
          "the edit and its label do not show the threshold taken after a correction: " + text);
    if (fromAnswer)
      check(taken == *fromAnswer && dialogs.inputBoxesShown() == 1,
            "the threshold is not the integer answered: " + text);
    if (!answer)
      check(taken == offered && dialogs.inputBoxesShown() == 1, "the threshold is not the proposal: " + text);
    if (dialogs.inputBoxesShown() == 2)
      check(taken == offered, "the threshold asked a second time is not the proposal: " + text);
  }
}

// The text answers the memory reservation's first input box, for the frame step of a feature file
// (frameStep) or its number of averaged points; a later box takes its proposal.
void memoryBoxAnswered(ProgramContext& ctx, FuzzPlatform& platform, bool frameStep, const std::string& text) {
  GoingOnDialogs& dialogs = platform.dialogs();
  engine::PreprocessState& p = ctx.prep;
  const engine::InputState input = ctx.input;
  ctx.input.spc_txt = true;
  ctx.input.extension = ".spc";
  setQuietly(ctx.form1.CheckBox30, true);
  p.FrameStep = frameStep ? 0.0 : 1.0;
  p.NbrOfFrames = frameStep ? 13 : 0;
  dialogs.answerFirstInputBox(text);
  // Room for the lists of the reading and a short running mean, whatever number is typed or an input
  // before typed.
  const engine::MemoryLedger& held = ctx.memory;
  platform.memory().setLimit(held.total() - held.of("History") - held.of("meanVector") +
                             (std::uint64_t(16) << 20));
  bool converted = true;
  try {
    engine::MemoryReservation(ctx, 100, ">fuzz");
  } catch (const ConvertError&) {
    converted = false;
  } catch (const OutOfMemory&) {
    // The running mean of the number typed does not fit: what was typed is kept all the same.
  }
  platform.memory().setLimit(std::uint64_t(1) << 30);
  setQuietly(ctx.form1.CheckBox30, false);
  ctx.input = input;

  const std::optional<std::int32_t> v = plainInteger(text);
  if (frameStep) {
    check(converted || p.FrameStep == 0, "a frame step that is no integer was taken: " + text);
    if (v)
      check(converted && p.FrameStep == *v, "the frame step is not the number typed: " + text);
    check(dialogs.inputBoxesShown() == 1, "the frame step was asked for other than once");
  } else {
    check(converted || p.NbrOfFrames == 0,
          "a number of averaged points that is no integer was taken: " + text);
    if (v)
      check(converted && p.NbrOfFrames == (*v > 0 ? *v : 10),
            "the number of averaged points is not the number typed, or the proposal after one not above 0: " +
                text);
  }
  if (converted)
    check(p.AveragingTime == float(static_cast<long double>(p.NbrOfFrames) * p.FrameStep),
          "the averaging time is not the points times the step: " + text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > maxText + 1)
    return 0;
  static const std::vector<DialogKind> kinds = fieldMessages();
  FuzzPlatform& platform = FuzzPlatform::forRun(kinds);
  ProgramContext& ctx = beforeInput(platform);
  const ForgetAtEnd forget{platform.dialogs()};
  platform.dialogs().answerInputBoxes();
  ctx.form1.CheckBox36.setChecked((data[0] & 0x10) != 0);
  ctx.form1.RadioGroup12.setItemIndex(data[0] & 0x20 ? 0 : 1);
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] & 0x80) {
    const std::uint8_t low = data[0] & 0x0F;
    if (low < reader::maxStreamNbr && (data[0] & 0x40)) {
      thresholdAsked(ctx, platform.dialogs(), low, text);
    } else if (low < reader::maxStreamNbr) {
      platform.setLocale({.decimalSeparator = data[0] & 0x20 ? ',' : '.', .thousandSeparator = '\''});
      magnificationTyped(ctx, platform.dialogs(), low, text);
      platform.setLocale({});
    } else if (data[0] & 0x40) {
      runThresholdRead(ctx, platform.dialogs(), low < 14, std::uint8_t(low % 2 + 1), text);
    } else {
      memoryBoxAnswered(ctx, platform, low < 14, text);
    }
    return 0;
  }
  typed(ctx, platform.dialogs(), data[0] % 5, text);
  if (data[0] & 0x40)
    okClicked(ctx, platform.dialogs());
  return 0;
}
