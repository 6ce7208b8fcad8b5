/*
 * Gathers the sizes of the event lists, work lists and averaging buffers into a MemoryPlan, then
 * applies that plan to the arrays and the ledger together. The planning helpers change no array:
 * they add byte counts and resize actions that run later, when MemoryReservation commits the plan
 * or shrinkAfterStop applies it. MemoryReservation runs before reading and tests the budget, while
 * shrinkAfterStop cuts the lists down once the number of events read is known. Both build on the
 * same helpers for category and work lists, so the byte counts follow one rule.
 */
#include "memory_reservation.hpp"

#include <algorithm>

#include "engine/events/byte_counts.hpp"
#include "engine/preprocessing/preprocessing.hpp"
#include "engine_context.hpp"
#include "errors/catalogue.hpp"
#include "errors/text_utils.hpp"
#include "platform/number_forms.hpp"

namespace tesmar::engine {
namespace {

// The question for a missing averaging value, answered as an integer.
std::int32_t askInteger(EventsContext& ctx, const Label& label, std::string_view what,
                        std::string_view defaultText) {
  std::string prompt =
      "You have forgotten to input \"" + label.Caption() + "\". Input it now - " + std::string(what);
  return strToInt(ctx.platform.dialogs().inputBox(label.Caption(), prompt, defaultText));
}

// The running mean divides by NbrOfFrames and takes event numbers modulo it, so only a positive answer is
// taken.
void askNbrOfFrames(PreprocessContext& ctx) {
  while (ctx.prep.NbrOfFrames <= 0)
    ctx.prep.NbrOfFrames = askInteger(ctx, ctx.form1.Label97, "an integer number>=0", "10");
}

// The byte count passed to the plan is the entry count itself, so the budget takes one byte an
// entry: 1000 events give four lists of 1001 bytes.
void planCategoryLists(EventsContext& ctx, MemoryPlan& plan, std::uint64_t entries) {
  static constexpr std::string_view names[cathVariables] = {"eventcath1", "eventcath2", "eventcath3",
                                                            "eventcath4"};
  for (int k = 1; k <= cathVariables; ++k)
    plan.add(names[cathIndex(k)], entries,
             [&list = ctx.store.eventcath(k), entries] { list.resize(entries); });
}

// The tree's permutation and work list of event numbers.
void planWorkLists(TreeContext& ctx, MemoryPlan& plan, std::uint64_t events) {
  // Two lists of 32-bit numbers share one ledger entry, 8 bytes an event, so 1000 events count as
  // 8000 bytes.
  plan.add("sbl and wbl", sizeMul(events, 2 * sizeof(std::uint32_t)),
           [&tree = ctx.tree, events] { resizeWorkLists(tree, events); });
}

// For a text events file, the events the loop will read: with the break option on it stops after event
// BreakReadingPoint - 1 (event 0 at the least).
std::uint64_t eventsToRead(EventsContext& ctx, std::uint32_t EventNbr) {
  if (!ctx.form1.CheckBox36.Checked())
    return EventNbr;
  // A break point of 0 or below counts as 1, which also keeps the conversion to unsigned below
  // from turning a negative into a huge count. With 1000 events, a point of 200 gives 200 and a
  // point of 0 gives 1.
  std::int64_t breakAfter = std::max<std::int64_t>(ctx.input.BreakReadingPoint, 1);
  return std::min<std::uint64_t>(EventNbr, std::uint64_t(breakAfter));
}

} // namespace

void planEventLists(TreeContext& ctx, MemoryPlan& plan, std::uint64_t events, std::uint64_t components,
                    bool withF0) {
  EventStore& st = ctx.store;
  const std::uint64_t rows = sizeAdd(events, 1);
  const std::uint64_t listBytes = FloatMatrix::bytesFor(rows, components);
  // The sizes are captured by value because the action runs after this function has returned, when
  // the caller commits the plan.
  plan.add("vectList0", listBytes, [&st, rows, components] { st.vectList0.resize(rows, components); });
  plan.add("vectList", listBytes, [&st, rows, components] { st.vectList.resize(rows, components); });
  planCategoryLists(ctx, plan, rows);
  // When F0Arr is left out of the plan, the budget check still counts it at the size the ledger
  // holds.
  if (withF0)
    plan.add("F0Arr", sizeMul(rows, sizeof(float)), [&st, rows] { st.F0Arr.resize(rows); });
  planWorkLists(ctx, plan, events);
}

void zeroHistory(PreprocessContext& ctx, std::string_view, MemoryPlan& plan) {
  PreprocessState& p = ctx.prep;
  Tform1& f = ctx.form1;
  const bool featureFile = ctx.input.extension == ".spc";
  if (featureFile && !(p.FrameStep > 0))
    p.FrameStep = askInteger(ctx, f.Label99, "integer number in ms", "5");
  askNbrOfFrames(ctx);
  // The default answers, 10 frames of 5 ms, give 50.
  p.AveragingTime = float(static_cast<long double>(p.NbrOfFrames) * p.FrameStep);
  if (featureFile) {
    f.Edit20.setText(floatToStr(p.AveragingTime, ctx.platform.locale()));
    f.Edit25.setText(f.Edit20.Text());
  } else {
    f.Edit21.setText(std::to_string(p.NbrOfFrames));
    f.Edit24.setText(f.Edit21.Text());
  }
  // Comes after the missing values have been asked for and the form's fields filled, so that the
  // init file is written with them settled.
  window(ctx.hooks).initWrite();

  const std::size_t components = std::size_t(ctx.store.vectorsSize) + 1;
  const std::size_t rows = std::size_t(p.NbrOfFrames);
  const std::uint64_t rowBytes = sizeMul(components, sizeof(long double));
  // The assign clears every row even when the size is unchanged; a resize would keep the means of
  // the previous pass. The clearing waits until the caller applies the plan.
  plan.add("History", sizeMul(rows, rowBytes),
           [&p, rows, components] { p.History.assign(rows, TmeanVector(components, 0.0L)); });
  plan.add("meanVector", rowBytes, [&p, components] { p.meanVector.assign(components, 0.0L); });
}

void MemoryReservation(EngineContext& ctx, std::uint32_t EventNbr, std::string_view callChain) {
  std::string chain = errors::callChainAdd(callChain, "MemoryReservation");
  EventStore& st = ctx.store;
  const std::uint64_t components = std::uint64_t(st.vectorsSize) + 1;
  MemoryPlan plan;
  if (ctx.input.spc_txt) {
    planWorkLists(ctx, plan, EventNbr);
  } else {
    // Returns before anything is committed, so the arrays and the ledger stay as they were.
    if (!ctx.txt.headerValid)
      return;
    planEventLists(ctx, plan, eventsToRead(ctx, EventNbr), components, false);
  }
  plan.add("MinMax", sizeMul(components, sizeof(TMinMax)),
           [&minMax = ctx.prep.MinMax, components] { minMax.resize(components); });
  if (ctx.form1.CheckBox30.Checked()) {
    // the lists are sized before the preprocessing values are asked for: lists that do not fit fail first
    plan.check(ctx.memory, ctx.platform.memory());
    zeroHistory(ctx, chain, plan);
  }
  if (ctx.input.spc_txt) {
    // A width of 512 gives 512 values for stream 0 and 257 for any other.
    std::size_t width = ctx.input.chosenStream == 0 ? st.FFTwindowsWidth : st.FFTwindowsWidth / 2u + 1u;
    plan.add("dataRecord.vect", sizeMul(width, sizeof(float)),
             [&st, width] { st.dataRecord.vect.resize(width); });
  }
  // Checks the budget again, since the averaging buffers and dataRecord.vect may have joined the
  // plan after the earlier check. A refusal here leaves the arrays alone, but values already
  // entered in zeroHistory stay.
  plan.commit(ctx.memory, ctx.platform.memory());
}

void shrinkAfterStop(EngineContext& ctx, std::uint32_t events) {
  EventStore& st = ctx.store;
  const std::uint64_t rows = std::uint64_t(events) + 1;
  // An nc of 11 gives 12 components; -1 or anything lower gives 0 instead of wrapping to a huge
  // unsigned number.
  const std::uint64_t components = std::uint64_t(std::max(st.nc, -1) + 1);
  MemoryPlan plan;
  // vectList0 is not in this plan, so it keeps its size and its ledger entry.
  plan.add("vectList", FloatMatrix::bytesFor(rows, components),
           [&st, rows, components] { st.vectList.resize(rows, components); });
  planCategoryLists(ctx, plan, rows);
  planWorkLists(ctx, plan, events);
  // Lists only shrink here, so the budget is not asked.
  try {
    plan.apply(ctx.memory);
  } catch (const OutOfMemory&) {
    // Also reached for a refused allocation, since PlannedAllocationFailed derives from
    // OutOfMemory; by then the ledger records the arrays resized before the failing one.
    errors::error48(ctx);
  }
}

} // namespace tesmar::engine
