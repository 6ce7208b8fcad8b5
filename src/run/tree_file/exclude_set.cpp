/*
 * Puts the events of small leaves into the exclude set and shows the count on the form.
 * ToRemoveSet first settles the threshold and recounts the set, then excludeSetMaker walks the
 * leaves; the maker only adds to the set and the count, so it needs both prepared.
 */
#include "exclude_set.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/tree/leaf_walk.hpp"
#include "errors/catalogue.hpp"
#include "errors/text_utils.hpp"
#include "platform/number_forms.hpp"
#include "run/state/run_context.hpp"
#include "threshold_edit.hpp"

namespace tesmar::run {
namespace {

// The elimination threshold from "Edit13". The proposal divides by one without groups.
std::int32_t eliminationThreshold(RunContext& ctx, std::uint32_t EventNbr) {
  Tform1& f = ctx.form1;
  const long double K = std::max<long double>(ctx.session.CentroidsNb_glob, 1);
  // With 1040 events and K = 4 the proposal is 16.25 + 0.5 = 16.75, which thresholdOf rounds to
  // 17.
  return thresholdOf(ctx, f.Edit13, f.Label162,
                     " is not correct integer number! Write eg.:", EventNbr / (16 * K) + 0.5L);
}

} // namespace

void excludeSetMaker(RunContext& ctx, std::string_view callChain) {
  ExcludeSetState& x = ctx.exclude;
  const engine::TreeStore& tree = ctx.tree;
  engine::walkLeavesWithChain(
      tree, callChain, [](std::uint32_t) { return ">excludeSetMaker"; },
      [&](std::uint32_t s, std::string_view chain) {
        // The cardinal is widened to a signed type because the threshold may be negative; compared
        // as unsigned, a negative one would take every leaf.
        const engine::TnodeProps& leaf = tree.props(s);
        if (std::int64_t(leaf.cardinal) > x.rareEventNbr2)
          return;
        const std::uint32_t lb = leaf.lb;
        const std::uint32_t hb = leaf.hb;
        const std::uint32_t cardinal = leaf.cardinal;
        const std::uint16_t leafIdx = leaf.leafIdx;
        // The 64-bit counter lets the loop end even when hb is the largest 32-bit value.
        for (std::uint64_t k = lb; k <= hb; ++k)
          sets::includeToMegaSet(ctx.platform.dialogs(), x.excludeEventsMegaSet, at(tree.sbl, k));
        // Grows by the leaf's cardinal, whether or not its events were members already.
        x.excludeSetCard = checkedAdd(x.excludeSetCard, cardinal);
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
  // The set may already hold events, so the count starts from its members and not from zero.
  x.excludeSetCard = sets::cardMegaSet(x.excludeEventsMegaSet);
  f.Label49.setCaption(std::to_string(x.excludeSetCard));
  excludeSetMaker(ctx, chain);
  f.Label49.setCaption(std::to_string(x.excludeSetCard));
  f.Label6.setCaption("Now created");
}

} // namespace tesmar::run
