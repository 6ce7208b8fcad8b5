#include "initial_centroids.hpp"

#include <filesystem>
#include <string>

#include "engine/memory/engine_context.hpp"
#include "engine/tree/node_statistics.hpp"
#include "first_centroids.hpp"
#include "platform/checked.hpp"
#include "platform/text1250.hpp"

namespace tesmar::engine {

bool TakeInitialCentroidsSTD(EngineContext& ctx, TmeanVector& v1, TmeanVector& v2, std::uint32_t lb,
                             std::uint32_t hb, const TmeanVector& centroid, std::uint16_t nodeAddr) {
  DivisionState& d = ctx.division;
  nodeStandardDeviation(ctx, nodeAddr, lb, hb, d.sz, d.sk, d.stdev, "TakeInitialCentroidsSTD");
  const std::vector<std::uint32_t>& components = ctx.tree.featureComponents;
  checkComponents(components, std::min({v1.size(), v2.size(), centroid.size()}));
  const long double mult = d.multStdDev;
  for (std::uint32_t c : components) {
    const long double spread = mult * d.stdev[c];
    v1[c] = centroid[c] - spread;
    v2[c] = centroid[c] + spread;
  }
  return true;
}

bool LookForInitialCentroids(EngineContext& ctx, std::uint32_t nodeAddr) {
  DivisionState& d = ctx.division;
  std::error_code ec;
  if (ctx.tree.step == 1 && ctx.form1.CheckBox16.Checked() &&
      std::filesystem::exists(pathOf(d.treeFileDir), ec)) {
    const Btn answer =
        ctx.platform.dialogs().messageBox("Should I read first centroids (from\r\n\"" + d.treeFileDir + "?",
                                          "Centroids reading", {Btn::Yes, Btn::No});
    if (answer == Btn::Yes && readFirstCentroids(ctx, d.v1, d.v2))
      return true;
  }
  const TnodeProps& s = ctx.tree.props(nodeAddr);
  return callTIC(ctx, d.v1, d.v2, s.lb, s.hb, s.centroid, narrow<std::uint16_t>(nodeAddr));
}

} // namespace tesmar::engine
