/*
 * Puts the division state held in ctx into its starting condition; startDivisions reads the
 * registry's value counts and the form's options, so both must be settled before it runs.
 */
#include "division_start.hpp"

#include <algorithm>
#include <limits>

#include "division_context.hpp"

namespace tesmar::engine {

void startDivisions(DivisionContext& ctx) {
  std::uint32_t levels = 0;
  for (int k = 1; k <= cathVariables; ++k)
    levels = std::max<std::uint32_t>(levels, ctx.registry.cathNbr(k));
  CartSearch& cart = ctx.cart;
  // Codes start at 0, so a largest count of 5 needs 6 entries.
  for (THist* h : {&cart.NodeHist_glob, &cart.tempHist1, &cart.tempHist2})
    h->assign(levels + 1, 0);
  ctx.twoMeans.totalIterNbr = 0;
  ctx.twoMeans.alloc = 'b';
  ctx.initial.TIC = TakeInitialCentroidsSTD;
  const Tform1& f = ctx.form1;
  ctx.search.InspectTree = inspectTreeFor(f.RadioGroup12.ItemIndex(), f.CheckBox42.Checked(),
                                          f.RadioGroup22.ItemIndex(), f.RadioGroup24.ItemIndex());
}

void resetSearch(DivisionContext& ctx) {
  StepSearch& search = ctx.search;
  search.tryDelta = tryDeltaStart;
  search.nodeFound = false;
  // Lies below every finite gain, so even a negative one can exceed it.
  search.distMax = -std::numeric_limits<double>::infinity();
  ctx.tree.distMaxNodeAddr = 0;
}

} // namespace tesmar::engine
