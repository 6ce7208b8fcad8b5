#include "histograms.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "engine/events/category_registry.hpp"
#include "engine/memory/engine_context.hpp"
#include "errors/catalogue.hpp"
#include "errors/text_utils.hpp"
#include "node_statistics.hpp"
#include "platform/checked.hpp"

namespace tesmar::engine {
void zeroCodes(THist& hist, std::uint32_t level) {
  if (hist.size() <= level)
    throw RangeError();
  std::fill_n(hist.begin(), std::size_t(level) + 1, 0u);
}

void countCode(THist& hist, std::uint32_t code, std::uint32_t level) {
  if (code > level || code >= hist.size())
    throw RangeError();
  ++hist[code];
}

std::uint8_t majorityCode(const THist& hist, std::uint32_t level) {
  if (hist.size() <= level)
    throw RangeError();
  std::uint32_t code = 255;
  std::uint32_t largest = 0;
  for (std::uint32_t c = 0; c <= level; ++c)
    if (hist[c] >= largest) {
      code = c;
      largest = hist[c];
    }
  return narrow<std::uint8_t>(code);
}

void HistReset(EngineContext& ctx) {
  for (int k = 1; k <= cathVariables; ++k)
    if (cathCheckBox(ctx.form1, k).Checked())
      zeroCodes(ctx.tree.cath(k).NodeHist, ctx.registry.cathNbr(k));
}

void MakeHistograms(EngineContext& ctx, std::uint32_t nodeAddr, std::string_view callChain) {
  if (ctx.form1.CheckBox1.Checked())
    return;
  TreeState& tree = ctx.tree;
  // The checked categories, looked up once for the whole node.
  struct Counted {
    const TcharByte* hash;
    const TcharList* values;
    THist* hist;
    std::uint32_t level;
  };
  std::array<Counted, cathVariables> counted{};
  std::size_t used = 0;
  for (int k = 1; k <= cathVariables; ++k)
    if (cathCheckBox(ctx.form1, k).Checked())
      counted[used++] = {&ctx.registry.cathHash(k), &ctx.store.eventcath(k), &tree.cath(k).NodeHist,
                         ctx.registry.cathNbr(k)};
  for (std::size_t j = 0; j < used; ++j)
    if (counted[j].hist->size() <= counted[j].level)
      throw RangeError();

  const TnodeProps& node = tree.props(nodeAddr);
  const std::int64_t lb = node.lb;
  const std::int64_t hb = node.hb;
  checkPositions(tree.sbl, lb, hb);
  std::uint32_t visited = 0;
  for (std::int64_t i = lb; i <= hb; ++i) {
    const std::uint32_t e = tree.sbl[std::size_t(i)];
    for (std::size_t j = 0; j < used; ++j)
      countCode(*counted[j].hist, (*counted[j].hash)[at(*counted[j].values, e)], counted[j].level);
    ++visited;
  }
  if (visited != node.cardinal)
    errors::error50(ctx, visited, node.cardinal, errors::callChainAdd(callChain, "MakeHistograms"));
}

void MakeH0Hist(EngineContext& ctx, std::uint32_t eventNbr, const sets::TarrSet& excludeSet,
                std::string_view callChain) {
  std::string chain = errors::callChainAdd(callChain, "MakeH0Hist");
  TreeState& tree = ctx.tree;
  CategoryRegistry& reg = ctx.registry;
  std::array<bool, cathVariables> checked{};
  for (int k = 1; k <= cathVariables; ++k) {
    checked[cathIndex(k)] = cathCheckBox(ctx.form1, k).Checked();
    if (checked[cathIndex(k)])
      zeroCodes(tree.cath(k).H0, reg.cathNbr(k));
  }
  const std::uint32_t last = checkedSub(ctx.store.readEventNbr, 1u);
  std::uint32_t events = 0;
  for (std::uint64_t j = 0; j <= last; ++j) {
    if (sets::inMegaSet(std::uint32_t(j), excludeSet))
      continue;
    ++events;
    for (int k = 1; k <= cathVariables; ++k) {
      if (!checked[cathIndex(k)])
        continue;
      const std::uint8_t ch = at(ctx.store.eventcath(k), j);
      countCode(tree.cath(k).H0, reg.cathSet(k).test(ch) ? reg.cathCode(k, ch) : 0, reg.cathNbr(k));
    }
  }
  if (events != eventNbr)
    errors::error33(ctx, eventNbr, events);
  for (int k = 1; k <= cathVariables; ++k) {
    if (!checked[cathIndex(k)])
      continue;
    CathTree& cath = tree.cath(k);
    if (cath.Pb.size() <= reg.cathNbr(k))
      throw RangeError();
    for (std::size_t c = 0; c <= reg.cathNbr(k); ++c)
      cath.Pb[c] = static_cast<double>(static_cast<long double>(cath.H0[c]) / eventNbr);
  }
  run(ctx.hooks).H0ToReport();
  TnodeProps& root = tree.props(0);
  for (int k = 1; k <= cathVariables; ++k) {
    if (checked[cathIndex(k)])
      errIRProcessing(ctx, k, root.cardinal, 0, tree.cath(k).H0, 0);
    else
      root.cathRecErr(k) = root.cardinal;
  }
}

void Histograms(EngineContext& ctx, std::uint32_t n, std::int64_t lb, std::int64_t hb, std::uint32_t m,
                std::uint32_t& k1, std::uint32_t& k2, THist& nodeHist, const TcharByte& Hash,
                const TcharList& response, double vim, std::uint16_t featureLevelNbr,
                std::string_view callChain) {
  TreeState& tree = ctx.tree;
  zeroCodes(tree.tempHist1, featureLevelNbr);
  zeroCodes(tree.tempHist2, featureLevelNbr);
  zeroCodes(nodeHist, featureLevelNbr);
  k1 = k2 = 0;
  ctx.platform.pump();
  const FloatMatrix& list = ctx.store.vectList;
  if (m >= list.cols())
    throw RangeError();
  checkPositions(tree.sbl, lb, hb);
  std::uint32_t visited = 0;
  for (std::int64_t i = lb; i <= hb; ++i) {
    const std::uint32_t e = tree.sbl[std::size_t(i)];
    const std::uint32_t code = Hash[at(response, e)];
    countCode(nodeHist, code, featureLevelNbr);
    if (vim >= list.at(e, m)) {
      countCode(tree.tempHist1, code, featureLevelNbr);
      ++k1;
    } else {
      countCode(tree.tempHist2, code, featureLevelNbr);
      ++k2;
    }
    ++visited;
  }
  if (std::uint64_t(k1) + k2 != n || visited != n)
    errors::error31(ctx, n, visited, k1, k2, "Histograms", errors::callChainAdd(callChain, "Histograms"));
}

} // namespace tesmar::engine
