/*
 * Adds the events of the run's small leaves to the exclude set, which S0 reads to keep them out of
 * a later root set. ToRemoveSet settles the threshold first, because excludeSetMaker compares each
 * leaf with it while walking the tree. The set is added to, not rebuilt, so members from an
 * earlier run stay in it.
 */
#include "exclude_set.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/tree/leaf_walk.hpp"
#include "errors/catalogue.hpp"
#include "errors/text_utils.hpp"
#include "platform/number_forms.hpp"
#include "run_context.hpp"

namespace tesmar::run {
namespace {

// The elimination threshold in "Edit13"; while its text is no integer the user is asked for one.
std::int32_t eliminationThreshold(RunContext& ctx, std::uint32_t EventNbr) {
  Tform1& f = ctx.form1;
  std::string text(trimBlanks(f.Edit13.Text()));
  std::optional<std::int32_t> value = tryStrToInt(text);
  if (value)
    return *value;
  // Without groups the proposal divides by one.
  const long double K = std::max<long double>(ctx.session.CentroidsNb_glob, 1);
  // With 1000 events and 10 groups this gives 6.25 + 0.5 = 6.75, so 7 is proposed; any event at
  // all gives at least 1.
  const std::string proposal = std::to_string(roundHalfEven(EventNbr / (16 * K) + 0.5L));
  while (!value) {
    text = ctx.platform.dialogs().inputBox("Correct edit box text",
                                           text + " is not correct integer number! Write eg.:", proposal);
    value = tryStrToInt(trimBlanks(text));
  }
  // The accepted number replaces the faulty text, so the next call finds an integer and does not
  // ask again.
  f.Edit13.setText(std::to_string(*value));
  f.Label162.setCaption(f.Edit13.Text());
  return *value;
}

} // namespace

void excludeSetMaker(RunContext& ctx, std::string_view callChain) {
  ExcludeSetState& x = ctx.exclude;
  const engine::TreeStore& tree = ctx.tree;
  engine::walkLeavesWithChain(
      tree, callChain, [](std::uint32_t) { return ">excludeSetMaker"; },
      [&](std::uint32_t s, std::string_view chain) {
        const engine::TnodeProps& leaf = tree.props(s);
        // Compared as signed 64-bit: a threshold of -1 matches no leaf instead of turning into
        // 4294967295 and matching all. A leaf exactly at the threshold is taken.
        if (std::int64_t(leaf.cardinal) > x.rareEventNbr2)
          return;
        const std::uint32_t lb = leaf.lb;
        const std::uint32_t hb = leaf.hb;
        const std::uint32_t cardinal = leaf.cardinal;
        const std::uint16_t leafIdx = leaf.leafIdx;
        for (std::uint64_t k = lb; k <= hb; ++k)
          sets::includeToMegaSet(ctx.platform.dialogs(), x.excludeEventsMegaSet, at(tree.sbl, k));
        // The sum holds only while none of the leaf's events is in the set yet; S0 sees to that by
        // leaving excluded events out of the tree.
        x.excludeSetCard = checkedAdd(x.excludeSetCard, cardinal);
        // Signed, since hb may lie below lb: 3 and 5 give -1, reported as 0.
        const std::int64_t found = std::int64_t(hb) - lb + 1;
        if (found != cardinal)
          errors::error54(ctx, narrow<std::uint32_t>(std::max<std::int64_t>(found, 0)), cardinal, leafIdx,
                          "excludeSetMaker", chain);
      });
}

void ToRemoveSet(RunContext& ctx, std::uint32_t EventNbr, std::string_view callChain) {
  const std::string chain = errors::callChainAdd(callChain, "ToRemoveSet");
  ExcludeSetState& x = ctx.exclude;
  Tform1& f = ctx.form1;
  x.rareEventNbr2 = eliminationThreshold(ctx, EventNbr);
  x.excludeSetCard = sets::cardMegaSet(x.excludeEventsMegaSet);
  f.Label49.setCaption(std::to_string(x.excludeSetCard));
  excludeSetMaker(ctx, chain);
  f.Label49.setCaption(std::to_string(x.excludeSetCard));
  f.Label6.setCaption("Now created");
}

} // namespace tesmar::run
