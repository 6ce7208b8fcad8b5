#include "histograms.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/events/category_registry.hpp"
#include "engine/measures/working_space.hpp"
#include "errors/catalogue.hpp"
#include "errors/text_utils.hpp"
#include "node_statistics.hpp"
#include "platform/checked.hpp"
#include "tree_context.hpp"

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

void HistReset(TreeContext& ctx) {
  for (int k = 1; k <= cathVariables; ++k)
    if (cathCheckBox(ctx.form1, k).Checked())
      zeroCodes(ctx.stats.cath(k).NodeHist, ctx.registry.cathNbr(k));
}

namespace {

// A checked category of a node's count, looked up once for the whole node.
struct Counted {
  const TcharByte* hash;
  const TcharList* values;
  THist* hist;
  std::uint32_t level;
};

// Events from which counting a node in pieces on the kernels' threads pays, and the events of a piece. Each
// event's codes lie anywhere in the lists, so a piece of a thousand events is already some microseconds of
// work; counted on the calling thread alone, the many small nodes of a CART run (each searched leaf's two
// halves) kept the other threads waiting for about a twentieth of the run.
constexpr std::size_t sharedCount = std::size_t(1) << 11;
constexpr std::size_t countPiece = std::size_t(1) << 10;

// Counts events[0..n) into the histograms on the kernels' threads, each member into histograms of its own,
// added to the node's at the end: the counts are integers, so pieces in any order give the same counts.
// False, with the histograms untouched, when the node is too small to share or an event or code lies beyond
// its table: the count one event after the other then meets it, and fails, as it would.
bool countInPieces(TreeContext& ctx, const std::array<Counted, cathVariables>& counted, std::size_t used,
                   const std::uint32_t* events, std::size_t n) {
  if (ctx.kernels.plainForms || n < sharedCount || used == 0)
    return false;
  const std::size_t pieces = (n + countPiece - 1) / countPiece;
  const unsigned threads = ctx.kernels.pool.threadsFree(
      unsigned(std::min<std::size_t>(std::max(ctx.kernels.threads, 1u), pieces)));
  if (threads <= 1)
    return false;
  std::array<std::size_t, cathVariables + 1> offset{};
  for (std::size_t j = 0; j < used; ++j)
    offset[j + 1] = offset[j] + counted[j].level + 1;
  const std::size_t perMember = memberShare<std::uint32_t>(offset[used]);
  std::vector<std::uint32_t> local(threads * perMember, 0);
  std::atomic<bool> beyond{false};
  const auto count = [&](std::size_t p, unsigned member) {
    const std::size_t end = std::min(n, (p + 1) * countPiece);
    for (std::size_t j = 0; j < used; ++j) {
      const Counted& c = counted[j];
      std::uint32_t* hist = &local[member * perMember + offset[j]];
      const std::uint8_t* values = c.values->data();
      const std::size_t size = c.values->size();
      for (std::size_t i = p * countPiece; i < end; ++i) {
        const std::uint32_t e = events[i];
        const std::uint32_t code = e < size ? (*c.hash)[values[e]] : c.level + 1;
        if (code > c.level) {
          beyond.store(true, std::memory_order_relaxed);
          return;
        }
        ++hist[code];
      }
    }
  };
  ctx.kernels.pool.run(threads, {[pieces](std::size_t t) { return t == 0 ? pieces : 0; },
                                 [&](std::size_t, std::size_t p, unsigned member) { count(p, member); }});
  if (beyond.load(std::memory_order_relaxed))
    return false;
  for (std::size_t j = 0; j < used; ++j)
    for (unsigned member = 0; member < threads; ++member)
      for (std::uint32_t code = 0; code <= counted[j].level; ++code)
        (*counted[j].hist)[code] += local[member * perMember + offset[j] + code];
  return true;
}

} // namespace

bool countCodesInPieces(TreeContext& ctx, const TcharByte& hash, const TcharList& values, std::uint32_t level,
                        const std::uint32_t* events, std::size_t n, THist& hist) {
  if (hist.size() <= level)
    return false;
  std::array<Counted, cathVariables> counted{};
  counted[0] = {&hash, &values, &hist, level};
  return countInPieces(ctx, counted, 1, events, n);
}

void MakeHistograms(TreeContext& ctx, std::uint32_t nodeAddr, std::string_view callChain) {
  if (ctx.form1.CheckBox1.Checked())
    return;
  TreeStore& tree = ctx.tree;
  std::array<Counted, cathVariables> counted{};
  std::size_t used = 0;
  for (int k = 1; k <= cathVariables; ++k)
    if (cathCheckBox(ctx.form1, k).Checked())
      counted[used++] = {&ctx.registry.cathHash(k), &ctx.store.eventcath(k), &ctx.stats.cath(k).NodeHist,
                         ctx.registry.cathNbr(k)};
  for (std::size_t j = 0; j < used; ++j)
    if (counted[j].hist->size() <= counted[j].level)
      throw RangeError();

  const TnodeProps& node = tree.props(nodeAddr);
  const std::int64_t lb = node.lb;
  const std::int64_t hb = node.hb;
  checkPositions(tree.sbl, lb, hb);
  std::uint32_t visited = 0;
  if (lb <= hb && countInPieces(ctx, counted, used, tree.sbl.data() + lb, std::size_t(hb - lb + 1)))
    visited = std::uint32_t(hb - lb + 1);
  for (std::int64_t i = lb + std::int64_t(visited); i <= hb; ++i) {
    const std::uint32_t e = tree.sbl[std::size_t(i)];
    for (std::size_t j = 0; j < used; ++j)
      countCode(*counted[j].hist, (*counted[j].hash)[at(*counted[j].values, e)], counted[j].level);
    ++visited;
  }
  if (visited != node.cardinal)
    errors::error50(ctx, visited, node.cardinal, errors::callChainAdd(callChain, "MakeHistograms"));
}

void MakeH0Hist(TreeContext& ctx, std::uint32_t eventNbr, const sets::TarrSet& excludeSet,
                std::string_view callChain) {
  std::string chain = errors::callChainAdd(callChain, "MakeH0Hist");
  TreeStatistics& stats = ctx.stats;
  CategoryRegistry& reg = ctx.registry;
  std::array<bool, cathVariables> checked{};
  for (int k = 1; k <= cathVariables; ++k) {
    checked[cathIndex(k)] = cathCheckBox(ctx.form1, k).Checked();
    if (checked[cathIndex(k)])
      zeroCodes(stats.cath(k).H0, reg.cathNbr(k));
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
      countCode(stats.cath(k).H0, reg.cathSet(k).test(ch) ? reg.cathCode(k, ch) : 0, reg.cathNbr(k));
    }
  }
  if (events != eventNbr)
    errors::error33(ctx, eventNbr, events);
  for (int k = 1; k <= cathVariables; ++k) {
    if (!checked[cathIndex(k)])
      continue;
    CathStatistics& cath = stats.cath(k);
    if (cath.Pb.size() <= reg.cathNbr(k))
      throw RangeError();
    for (std::size_t c = 0; c <= reg.cathNbr(k); ++c)
      cath.Pb[c] = static_cast<double>(static_cast<long double>(cath.H0[c]) / eventNbr);
  }
  run(ctx.hooks).H0ToReport();
  // The report and the coverage lines may let the window messages run: the root is looked up after them.
  for (int k = 1; k <= cathVariables; ++k) {
    const std::uint32_t cardinal = ctx.tree.props(0).cardinal;
    if (checked[cathIndex(k)])
      errIRProcessing(ctx, k, cardinal, 0, stats.cath(k).H0, 0);
    else
      ctx.tree.props(0).cathRecErr(k) = cardinal;
  }
}

} // namespace tesmar::engine
