// The messages that stop or steer a quantization run, and the decisions on an exclude set read from a tree
// file.
#include <cmath>

#include "catalogue.hpp"
#include "catalogue_frame.hpp"
#include "option_paths.hpp"
#include "platform/checked.hpp"
#include "platform/number_forms.hpp"
#include "text_utils.hpp"

namespace tesmar::errors {
namespace {

using std::to_string;

// Index of the page whose caption error5 and Error66 quote; it must follow any reordering of the
// pages.
constexpr int rareEventsPage = 6;

const RadioGroup& excludeSetRadio(const ErrorsContext& ctx) {
  return ctx.form1.RadioGroup3;
}
// Items are taken by position: 0 is "Empty" and 1 is the one the messages quote as {read}, so
// reordering RadioGroup3 would make the texts name the wrong choice.
std::string excludeSetItem(const ErrorsContext& ctx, int item) {
  return at(excludeSetRadio(ctx).Items(), item);
}

std::string exponentForm(const ErrorsContext& ctx, long double x) {
  return floatToStrF(x, FloatFormat::Exponent, 6, 2, ctx.platform.locale());
}

} // namespace

void error5(ErrorsContext& ctx, std::string_view callChain) {
  const Tform1& f = ctx.form1;
  std::string thresholds =
      joinPath({optionsMenuCaption(f), pageCaption(f, rareEventsPage), f.Label11.Caption(),
                f.Label127.Caption(), f.Label36.Caption(), f.Label37.Caption()});
  // Removes every blank from the path, those inside captions included; the groups path below is
  // left as it is.
  std::erase(thresholds, ' ');
  raise(ctx, 5,
        {{"chain", callChain},
         {"thresholds", thresholds},
         {"groups", optionPath(f, f.Label5)},
         {"eliminationCaption", f.Label37.Caption()}});
}

// The result is 1 whatever the user answers, as the answer from raise is dropped.
std::uint16_t error11(ErrorsContext& ctx, std::string_view callChain, std::uint16_t step,
                      std::string_view treeFile) {
  raise(ctx, 11,
        {{"chain", callChain},
         {"step", to_string(step)},
         {"tree", treeFile},
         {"elimination", optionPath(ctx.form1, ctx.form1.Label37)}});
  return 1;
}

// Builds the message in two stages: the numbers go into values first, then head, nodesWord and
// limitLine are filled from them and added as values themselves. The basic values must therefore
// be listed before any of the three is filled.
void error13(ErrorsContext& ctx, std::uint32_t eventNbr, std::uint16_t nodeNbr, std::uint16_t centroidsNb,
             std::uint16_t leafNodeNbr, std::string_view callChain, std::uint16_t step) {
  constexpr int recognitionError = 1; // the item "Recognition Error" of the set-choice criterion
  const bool cartLikeRE =
      ctx.form1.CheckBox42.Checked() && ctx.form1.RadioGroup22.ItemIndex() == recognitionError;
  // Widened before 1 is added, so nodeNbr 65535 gives 65536 nodes; a 16-bit result would wrap to
  // 0.
  const std::uint32_t nodes = std::uint32_t(nodeNbr) + 1;
  // Polish numerals: "2, 3, 4 węzły" but "5 węzłów", by the last digit.
  const bool few = nodes % 10 >= 2 && nodes % 10 <= 4;
  Values values = {{"chain", callChain},
                   {"step", to_string(step)},
                   {"nodes", to_string(nodes)},
                   {"leafNodeNbr", to_string(leafNodeNbr)},
                   {"centroidsNb", to_string(centroidsNb)},
                   {"eventNbr", to_string(eventNbr)}};
  // Only the recognition error head contains {chain}. Both heads hold Polish letters, so they pass
  // through literal before they are filled.
  const char* head = cartLikeRE
                         ? "Error 13.{chain}\r\nNie znaleziono już ani jednego liścia, którego dzielenie "
                           "dałoby spadek błędu rozpoznania."
                         : "Error 13.\r\nNie znaleziono już ani jednego liścia ze zbiorem o średniej "
                           "odległości Euklidesa pomiędzy wektorami zdarzeń >0.";
  const char* nodesWord = few ? " węzły, w tym {leafNodeNbr} liście." : " węzłów, w tym {leafNodeNbr} liści.";
  // Equality already brings the line: 100 requested splits for 100 events give it, while 99 leave
  // limitLine empty and the message without it.
  std::string limitLine =
      centroidsNb >= eventNbr
          ? fill(literal(ctx, "\r\nLiczba żądanych podziałów (={centroidsNb}) dorównuje lub "
                              "przewyższa liczbę klasyfikowanych zdarzeń (={eventNbr})"),
                 values)
          : std::string();
  values.emplace_back("head", fill(literal(ctx, head), values));
  values.emplace_back("nodesWord", fill(literal(ctx, nodesWord), values));
  values.emplace_back("limitLine", limitLine);
  raise(ctx, 13, values);
}

void error14(ErrorsContext& ctx, std::string_view callChain, std::uint16_t step) {
  raise(ctx, 14, {{"chain", callChain}, {"step", to_string(step)}});
}

void error44(ErrorsContext& ctx, std::int32_t rareEventNbr2) {
  raise(ctx, 44,
        {{"radio", excludeSetRadio(ctx).Caption()},
         {"read", excludeSetItem(ctx, 1)},
         {"empty", excludeSetItem(ctx, 0)},
         {"eliminationCaption", ctx.form1.Label37.Caption()},
         {"rareEventNbr2", to_string(rareEventNbr2)}});
}

void error45(ErrorsContext& ctx, std::uint32_t card1, std::uint32_t n, std::uint32_t eventNbr,
             std::string_view treeFile) {
  Values values = {{"tree", treeFile},
                   {"read", excludeSetItem(ctx, 1)},
                   {"empty", excludeSetItem(ctx, 0)},
                   {"radio", excludeSetRadio(ctx).Caption()},
                   {"card1", to_string(card1)},
                   {"eventNbr", to_string(eventNbr)},
                   {"n", to_string(n)}};
  // Added only when the two counts differ: eventNbr 500 and n 480 give "=500. It should be rather
  // set to 480", equal counts an empty string. The template is plain ASCII and is filled without
  // literal.
  std::string eventsLine =
      n != eventNbr
          ? fill("\r\nNumber of the read event is ={eventNbr}. It should be rather set to {n}", values)
          : std::string();
  values.emplace_back("eventsLine", eventsLine);
  raise(ctx, 45, values);
}

void error53(ErrorsContext& ctx, std::uint32_t n, std::uint32_t excludesetCard, std::string_view treeFile) {
  raise(ctx, 53, {{"n", to_string(n)}, {"excludesetCard", to_string(excludesetCard)}, {"tree", treeFile}});
}

// Compares p1 and p2 by their difference relative to their sum, scaled by mult, and raises the
// entry only when that does not round to 0. With mult 1000, the values 1 and 1.0005 give about
// -0.25 and no message, while 1 and 1.002 give about -1 and the message. Btn::None tells the
// caller that nothing was shown.
Btn error65(ErrorsContext& ctx, std::string_view s1, std::string_view cathName, long double p1,
            long double p2, std::int32_t mult, std::uint16_t step, std::string_view callChain) {
  std::string chain = shortText(callChainAdd(callChain, "error65"));
  // Has to come before the division below, which would otherwise divide by zero, for instance when
  // both values are 0.
  if (p1 + p2 == 0)
    return Btn::None;
  // Round((p1 - p2) * mult / (p1 + p2)) is 0 exactly when its argument lies within +-0.5; a NaN or an
  // infinity counts as a difference.
  long double relative = (p1 - p2) * mult / (p1 + p2);
  // Exactly 0.5 still counts as no difference, in line with rounding halves to the even number 0.
  if (std::isfinite(relative) && std::fabs(relative) <= 0.5L)
    return Btn::None;
  return raise(ctx, 65,
               {{"chain", chain},
                {"step", to_string(step)},
                {"cathName", cathName},
                {"s1", s1},
                {"p1", exponentForm(ctx, p1)},
                {"p2", exponentForm(ctx, p2)},
                {"delta", exponentForm(ctx, p1 - p2)},
                {"break", ctx.form1.Button16.Caption()}});
}

// excludeSet is handed over as the target of the setting EmptyCallerSet, so the caller's set can
// be empty on return. {five} is a twentieth of readEventNbr, 50 for 1000; the divisor 20.0L keeps
// the fraction for rounding, so 1019 gives 51 where integer division would give 50.
void Error66(ErrorsContext& ctx, std::uint32_t i, std::uint32_t readEventNbr, sets::TarrSet& excludeSet,
             std::string_view callChain) {
  raise(ctx, 66,
        {{"chain", callChainAdd(callChain, "error66")},
         {"i", to_string(i)},
         {"readEventNbr", to_string(readEventNbr)},
         {"five", to_string(roundTo<std::uint32_t>(readEventNbr / 20.0L))},
         {"page", pageCaption(ctx.form1, rareEventsPage)},
         {"elimination", ctx.form1.Label37.Caption()},
         {"value", ctx.form1.Edit13.Text()}},
        {.excludeSet = &excludeSet});
}

// Adds its own name to the chain, as Error66, error68 and error69 do, whereas error5, error11,
// error13 and error14 quote the chain as passed. Callers must not add the name themselves.
void error67(ErrorsContext& ctx, std::string_view inpFileDir, std::string_view currentDataSource,
             std::string_view callChain) {
  raise(ctx, 67,
        {{"chain", callChainAdd(callChain, "error67")},
         {"treeSource", inpFileDir},
         {"current", currentDataSource}});
}

void error68(ErrorsContext& ctx, std::uint32_t i, std::uint32_t readEventNbr, std::string_view callChain) {
  raise(ctx, 68,
        {{"chain", callChainAdd(callChain, "error68")},
         {"readEventNbr", to_string(readEventNbr)},
         {"i", to_string(i)}});
}

void error69(ErrorsContext& ctx, std::uint32_t excludeSetCard, std::uint32_t readEventNbr,
             std::uint32_t rareEventNbr2, std::string_view callChain) {
  raise(ctx, 69,
        {{"chain", callChainAdd(callChain, "error69")},
         {"label", ctx.form1.Label6.Caption()},
         {"excludeSetCard", to_string(excludeSetCard)},
         {"readEventNbr", to_string(readEventNbr)},
         {"elimination", ctx.form1.Label37.Caption()},
         {"rareEventNbr2", to_string(rareEventNbr2)},
         {"radio", excludeSetRadio(ctx).Caption()},
         {"empty", excludeSetItem(ctx, 0)},
         {"menu", optionsMenuCaption(ctx.form1)}});
}

// Passes no values, so the text of entry 80 has to do without placeholders.
void error80(ErrorsContext& ctx) {
  raise(ctx, 80, {});
}

} // namespace tesmar::errors
