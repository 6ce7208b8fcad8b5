/*
 * Supplies the two starting centroids of a 2-means division. LookForInitialCentroids tries the
 * file first where that applies, and otherwise goes through callTIC to the bound procedure, which
 * spreads the two points symmetrically around the node's centroid. Both routes write straight into
 * the division's v1 and v2.
 */
#include "initial_centroids.hpp"

#include <filesystem>
#include <string>

#include "division_context.hpp"
#include "engine/events/procedure_variables.hpp"
#include "engine/tree/node_statistics.hpp"
#include "first_centroids.hpp"
#include "platform/checked.hpp"
#include "platform/text1250.hpp"

namespace tesmar::engine {

bool TakeInitialCentroidsSTD(DivisionContext& ctx, TmeanVector& v1, TmeanVector& v2, std::uint32_t lb,
                             std::uint32_t hb, const TmeanVector& centroid, std::uint16_t nodeAddr) {
  InitialCentroids& d = ctx.initial;
  nodeStandardDeviation(ctx, nodeAddr, lb, hb, d.sz, d.sk, d.stdev, "TakeInitialCentroidsSTD");
  const std::vector<std::uint32_t>& components = ctx.measures.featureComponents;
  // The shortest of the three vectors sets the bound, so one check covers every index the loop
  // uses on them.
  checkComponents(components, std::min({v1.size(), v2.size(), centroid.size()}));
  const long double mult = d.multStdDev;
  for (std::uint32_t c : components) {
    // With a centroid component of 10, a deviation of 2 and a multiplier of 1.5 the spread is 3,
    // giving 7 and 13. A zero deviation leaves both centroids equal in that component, and
    // components not listed keep their old values.
    const long double spread = mult * d.stdev[c];
    v1[c] = centroid[c] - spread;
    v2[c] = centroid[c] + spread;
  }
  return true;
}

bool callTIC(DivisionContext& ctx, TmeanVector& v1, TmeanVector& v2, std::uint32_t lb, std::uint32_t hb,
             const TmeanVector& centroid, std::uint16_t nodeAddr) {
  return bound(ctx.initial.TIC, "TIC")(ctx, v1, v2, lb, hb, centroid, nodeAddr);
}

bool LookForInitialCentroids(DivisionContext& ctx, std::uint32_t nodeAddr) {
  DivisionResult& d = ctx.division;
  const std::string& treeFileDir = ctx.initial.treeFileDir;
  std::error_code ec;
  // The error code overload makes a failed file query count as "not there" instead of throwing.
  if (ctx.tree.step == 1 && ctx.form1.CheckBox16.Checked() &&
      std::filesystem::exists(pathOf(treeFileDir), ec)) {
    const Btn answer =
        ctx.platform.dialogs().messageBox("Should I read first centroids (from\r\n\"" + treeFileDir + "?",
                                          "Centroids reading", {Btn::Yes, Btn::No});
    // A failed read falls through to TIC, just like the answer No.
    if (answer == Btn::Yes && readFirstCentroids(ctx, d.v1, d.v2))
      return true;
  }
  // The deviations may show a message, which lets the window messages run: TIC gets a copy of the node's
  // centroid rather than a reference into the node array.
  const TnodeProps& s = ctx.tree.props(nodeAddr);
  const TmeanVector centroid(s.centroid);
  return callTIC(ctx, d.v1, d.v2, s.lb, s.hb, centroid, narrow<std::uint16_t>(nodeAddr));
}

} // namespace tesmar::engine
