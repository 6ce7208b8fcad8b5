#include "distributions.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/events/category_registry.hpp"
#include "engine/measures/distances.hpp"
#include "engine/measures/division_kernels.hpp"
#include "engine/measures/extended_adder.hpp"
#include "engine/measures/kept_distances.hpp"
#include "engine/measures/working_space.hpp"
#include "errors/catalogue.hpp"
#include "errors/text_utils.hpp"
#include "platform/checked.hpp"
#include "run/state/run_context.hpp"

namespace tesmar::run {
namespace {

// The events of a node whose distances are taken at once for its distributions.
constexpr std::int64_t distanceSlice = std::int64_t(1) << 16;

using engine::cathVariables;

bool checkedCath(RunContext& ctx, int k) {
  return engine::cathCheckBox(ctx.form1, k).Checked();
}

bool classification(const RunContext& ctx) {
  return !ctx.form1.CheckBox1.Checked();
}

// The distributions are kept: classification on and "For all cathegories" chosen.
bool active(const RunContext& ctx) {
  return classification(ctx) && ctx.form1.RadioGroup18.ItemIndex() == 1;
}

// Entries 0..n of v at 0; RangeError when v is shorter.
template <class V> void zeroCodes(V& v, std::uint32_t n) {
  if (v.size() <= n)
    throw RangeError();
  std::fill_n(v.begin(), std::size_t(n) + 1, typename V::value_type{});
}

// A row of a table, checked to hold codes 0..n.
template <class T> std::span<T> codesRow(std::span<T> row, std::uint32_t n) {
  if (row.size() <= n)
    throw RangeError();
  return row;
}

// One comparison through error65. The node check always compares; a control sum compares only while "The
// Last Distributions Error Control" is checked, since an Abort of any of these messages unchecks it and so
// ends the control sums, the rest of the current pass included, but never the node checks.
enum class Comparison { NodeCheck, ControlSum };

void control(RunContext& ctx, Comparison kind, std::string_view parameter, int k, long double first,
             long double second, std::int32_t mult, std::string_view chain) {
  if (kind == Comparison::ControlSum && !ctx.form1.CheckBox55.Checked())
    return;
  errors::error65(ctx, parameter, ctx.registry.YName(k), first, second, mult, ctx.tree.step, chain);
}

void size(CathDistributions& c, std::uint32_t HeapTop, std::uint32_t values, bool all) {
  c.DistortLeafDistribArr.assign(HeapTop, values);
  c.DistortDistr.assign(values, 0);
  TresultsDistr* results[] = {&c.DistortDistrRes, &c.IRDistrRes, &c.RecErrDistrRes, &c.NodeDistrRes};
  if (all) {
    c.sumDistortDistr.assign(values, 0);
    c.sumIRdistr.assign(values, 0);
    c.SumRecErrDistr.assign(values, 0);
    c.NodesDistr.assign(values, 0);
    for (TresultsDistr* r : results)
      r->assign(HeapTop, values);
  } else {
    engine::TdbArr().swap(c.sumDistortDistr);
    engine::TdbArr().swap(c.sumIRdistr);
    TSumCathRecErrDistr().swap(c.SumRecErrDistr);
    TCathNodesDistr().swap(c.NodesDistr);
    for (TresultsDistr* r : results)
      r->release();
  }
  c.controlDistortDistr = 0;
  c.RecErrControlSum = 0;
  c.IRControlSum = 0;
}

// The distances of the events sbl[lb..hb] of node nodeAddr to its centroid kept from the pass that took
// their sum, when they are those; nullptr with the plain forms.
const long double* keptDistances(RunContext& ctx, std::uint32_t nodeAddr, const engine::TmeanVector& centroid,
                                 std::int64_t lb, std::int64_t hb) {
  const std::vector<engine::KeptDistances>& kept = ctx.kernels.nodeDistances;
  if (ctx.kernels.plainForms || nodeAddr >= kept.size() || hb < lb)
    return nullptr;
  return engine::keptDistancesOf(ctx, kept[nodeAddr], centroid, ctx.tree.sbl.data() + lb,
                                 std::size_t(hb - lb + 1));
}

// A checked variable of the distributions, looked up once for a node: its values, the hash that gives the
// sum each value goes to, its work sums and its highest value code.
struct Counted {
  int k;
  const engine::TcharByte* hash;
  const engine::TcharList* values;
  engine::TmeanVector* sums;
  std::uint32_t n;
};

std::vector<Counted> countedVariables(RunContext& ctx) {
  std::vector<Counted> counted;
  for (int k = 1; k <= cathVariables; ++k)
    if (checkedCath(ctx, k))
      counted.push_back({k, &ctx.registry.cathHash(k), &ctx.store.eventcath(k),
                         &ctx.distributions.cath(k).DistortDistr, ctx.registry.cathNbr(k)});
  return counted;
}

// Adds the distance of each event of events[0..count) to its value's sum of variable c in sums (c's sums
// or a copy of them), in the events' order, by add. False, the sums part added, at an event beyond the values
// or a value whose sum lies beyond the sums.
template <class Add>
bool addByValueWith(const Counted& c, const std::uint32_t* events, std::size_t count,
                    const long double* distances, long double* sums, Add add) {
  const std::uint8_t* hash = c.hash->data();
  const std::uint8_t* codes = c.values->data();
  const std::size_t known = c.values->size();
  const std::size_t codeCount = c.sums->size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t e = events[i];
    if (e >= known)
      return false;
    const std::uint8_t code = hash[codes[e]];
    if (code >= codeCount)
      return false;
    add(sums[code], distances[i]);
  }
  return true;
}

// addByValueWith, the sums added by the integer unit where it gives the 80-bit adder's bits (the sums stay in
// memory from one event to the next, where the 80-bit unit can only reload and store them slowly).
bool addByValue(const Counted& c, const std::uint32_t* events, std::size_t count,
                const long double* distances, long double* sums) {
  if (engine::extendedAdderAtDefaults())
    return addByValueWith(c, events, count, distances, sums,
                          [](long double& sum, const long double& d) { engine::addExtended(sum, d); });
  return addByValueWith(c, events, count, distances, sums,
                        [](long double& sum, const long double& d) { sum += d; });
}

// One unit of a job that adds distances by value: variable c's sums of the events events[0..count) at their
// distances, starting from the sums from.
struct ByValue {
  const Counted* c;
  const std::uint32_t* events;
  std::size_t count;
  const long double* distances;
  const long double* from;
};

// The units on up to threads of the kernels' threads, each summing into a share of its own, whole cache
// lines apart (side by side, the units wrote each other's lines at every event), starting from its sums;
// afterwards unit u's sums lie at shares[offset[u]..], as many as its variable's. False at a fault of any
// unit (its share then holds part of its sums).
bool addUnits(RunContext& ctx, unsigned threads, const std::vector<ByValue>& units,
              std::vector<long double>& shares, std::vector<std::size_t>& offset) {
  offset.assign(units.size() + 1, 0);
  for (std::size_t u = 0; u < units.size(); ++u)
    offset[u + 1] = offset[u] + engine::memberShare<long double>(units[u].c->sums->size());
  shares.resize(offset.back());
  for (std::size_t u = 0; u < units.size(); ++u)
    std::copy_n(units[u].from, units[u].c->sums->size(), shares.begin() + std::ptrdiff_t(offset[u]));
  std::atomic<bool> stopped{false};
  engine::parallelPieces(ctx.kernels.pool, units.size(), 1, threads, [&](std::size_t from, std::size_t to) {
    for (std::size_t u = from; u < to; ++u) {
      const ByValue& unit = units[u];
      if (!addByValue(*unit.c, unit.events, unit.count, unit.distances, shares.data() + offset[u]))
        stopped.store(true, std::memory_order_relaxed);
    }
  });
  return !stopped.load();
}

// Each variable's work sums from its unit's share, the units of the variables following each other from
// unit first on.
void takeShares(const std::vector<Counted>& counted, const std::vector<long double>& shares,
                const std::vector<std::size_t>& offset, std::size_t first) {
  for (std::size_t v = 0; v < counted.size(); ++v)
    std::copy_n(shares.begin() + std::ptrdiff_t(offset[first + v]), counted[v].sums->size(),
                counted[v].sums->begin());
}

// A node's counts and numbers, for its check.
struct NodeCheck {
  std::uint32_t visited, cardinal;
  double meanDistance;
};

// What a node's distributions end with once its work sums are added: the kept distances let go, each
// variable's sums in the node's row, and the node's check.
void finishNode(RunContext& ctx, std::uint32_t nodeAddr, const std::vector<Counted>& counted, NodeCheck node,
                const std::string& chain) {
  if (nodeAddr < ctx.kernels.nodeDistances.size())
    engine::forgetDistances(ctx.kernels.nodeDistances[nodeAddr]);
  for (const Counted& c : counted) {
    std::span<long double> row =
        codesRow(ctx.distributions.cath(c.k).DistortLeafDistribArr.row(nodeAddr), c.n);
    std::copy_n(c.sums->begin(), std::size_t(c.n) + 1, row.begin());
  }
  const std::string checkChain = errors::callChainAdd(chain, "checkForError");
  if (node.visited != node.cardinal)
    errors::error50(ctx, node.visited, node.cardinal, checkChain);
  if (node.cardinal == 0)
    return;
  for (const Counted& c : counted) {
    long double sum = 0;
    for (std::uint32_t v = 0; v <= c.n; ++v)
      sum += (*c.sums)[v];
    control(ctx, Comparison::NodeCheck, "Distortion", c.k, sum / node.cardinal, node.meanDistance, 10000,
            checkChain);
  }
}

// The events of the sons whose distances are taken for one job at most, all together.
constexpr std::size_t sonsTogetherLimit = std::size_t(1) << 20;

// Both sons' distributions as MakeDistortionNodeDistributions makes them, one after the other, with their
// sums added in one job: a son's variable a unit, so that twice the units of one son share the threads. Each
// son's distances are those kept from the pass that took its sum, or taken on the kernels' threads. False,
// having changed nothing, where the sons must go one after the other: the plain forms, too little work to
// share, or anything at which one of them would stop or report on the way (the plain form then meets it).
bool sonsTogether(RunContext& ctx, std::array<std::uint32_t, 2> nodes,
                  std::array<std::string_view, 2> chains) {
  if (!classification(ctx) || ctx.kernels.plainForms || ctx.kernels.threads <= 1)
    return false;
  const std::vector<Counted> counted = countedVariables(ctx);
  if (counted.empty())
    return false;
  const engine::TreeStore& tree = ctx.tree;
  // Sums of the values 0..n only (as a run sizes them), so that each son's sums start from 0 as they do one
  // after the other; every node row there to be written.
  for (const Counted& c : counted) {
    const TcathDistortLeafDistribArr& rows = ctx.distributions.cath(c.k).DistortLeafDistribArr;
    if (c.sums->size() != std::size_t(c.n) + 1 || rows.cols() <= c.n)
      return false;
    for (std::uint32_t node : nodes)
      if (node >= rows.rows())
        return false;
  }
  struct Son {
    const std::uint32_t* events;
    std::size_t count;
    std::uint32_t cardinal;
    double meanDistance;
    const long double* distances;
    // Written by the kernels' threads before they are read: not cleared first.
    engine::WorkingVector<long double> taken;
  };
  std::array<Son, 2> sons{};
  std::size_t events = 0;
  for (std::size_t i = 0; i < 2; ++i) {
    if (nodes[i] >= tree.nodeProps.size())
      return false;
    const engine::TnodeProps& node = tree.props(nodes[i]);
    if (node.hb < node.lb || std::uint64_t(node.hb) >= tree.sbl.size())
      return false;
    sons[i] = {tree.sbl.data() + node.lb,
               std::size_t(node.hb) - node.lb + 1,
               node.cardinal,
               node.meanDistance,
               nullptr,
               {}};
    events += sons[i].count;
  }
  if (events * counted.size() < engine::sharedWork || events > sonsTogetherLimit)
    return false;
  try {
    for (std::size_t i = 0; i < 2; ++i) {
      Son& s = sons[i];
      const engine::TnodeProps& node = tree.props(nodes[i]);
      s.distances = keptDistances(ctx, nodes[i], engine::TmeanVector(node.centroid), node.lb, node.hb);
      if (s.distances)
        continue;
      s.taken.resize(s.count);
      if (!engine::eventDistances(ctx, engine::TmeanVector(node.centroid), s.events, s.count, s.taken.data()))
        return false;
      s.distances = s.taken.data();
    }
  } catch (const RangeError&) {
    return false;
  }

  // Each son's sums of each variable from 0.
  std::size_t most = 0;
  for (const Counted& c : counted)
    most = std::max(most, c.sums->size());
  const std::vector<long double> zeros(most, 0.0L);
  std::vector<ByValue> units;
  for (const Son& son : sons)
    for (const Counted& c : counted)
      units.push_back({&c, son.events, son.count, son.distances, zeros.data()});
  std::vector<long double> shares;
  std::vector<std::size_t> offset;
  if (!addUnits(ctx, ctx.kernels.threads, units, shares, offset))
    return false;

  for (std::size_t i = 0; i < 2; ++i) {
    const NodeCheck check{std::uint32_t(sons[i].count), sons[i].cardinal, sons[i].meanDistance};
    takeShares(counted, shares, offset, i * counted.size());
    finishNode(ctx, nodes[i], counted, check,
               errors::callChainAdd(chains[i], "MakeDistortionNodeDistributions"));
  }
  return true;
}

} // namespace

void DistributionsRAMresources(RunContext& ctx, std::uint32_t HeapTop, std::string_view) {
  if (!classification(ctx))
    return;
  const bool all = active(ctx);
  Distributions& d = ctx.distributions;
  try {
    for (int k = 1; k <= cathVariables; ++k) {
      if (checkedCath(ctx, k))
        size(d.cath(k), HeapTop, std::uint32_t(ctx.registry.cathNbr(k)) + 1, all);
      else
        d.cath(k) = CathDistributions{};
    }
  } catch (const std::bad_alloc&) {
    errors::error47(ctx,
                    "a lot of miscelaneous small arrays could not be created, procedure \"RAMresources\"");
  } catch (const std::length_error&) {
    errors::error47(ctx,
                    "a lot of miscelaneous small arrays could not be created, procedure \"RAMresources\"");
  }
}

void ZeroDistrSum(RunContext& ctx) {
  if (!active(ctx))
    return;
  for (int k = 1; k <= cathVariables; ++k) {
    if (!checkedCath(ctx, k))
      continue;
    CathDistributions& c = ctx.distributions.cath(k);
    const std::uint32_t n = ctx.registry.cathNbr(k);
    zeroCodes(c.DistortDistr, n);
    zeroCodes(c.sumIRdistr, n);
    zeroCodes(c.SumRecErrDistr, n);
    zeroCodes(c.NodesDistr, n);
    zeroCodes(c.sumDistortDistr, n);
    c.controlDistortDistr = 0;
    c.RecErrControlSum = 0;
  }
}

bool nodeDistributionsMade(const RunContext& ctx) {
  return active(ctx);
}

void MakeDistortionNodeDistributions(RunContext& ctx, std::uint32_t nodeAddr, std::string_view callChain) {
  if (!classification(ctx))
    return;
  const std::string chain = errors::callChainAdd(callChain, "MakeDistortionNodeDistributions");
  const std::vector<Counted> counted = countedVariables(ctx);
  for (const Counted& c : counted)
    zeroCodes(*c.sums, c.n);

  const engine::TreeStore& tree = ctx.tree;
  const engine::TnodeProps& node = tree.props(nodeAddr);
  const engine::TmeanVector centroid(node.centroid);
  const std::uint32_t cardinal = node.cardinal;
  const double meanDistance = node.meanDistance;
  const std::int64_t lb = node.lb;
  const std::int64_t hb = node.hb;
  engine::checkPositions(tree.sbl, lb, hb);
  std::uint32_t visited = 0;
  const auto add = [&](std::uint32_t e, long double d) {
    for (const Counted& c : counted)
      at(*c.sums, (*c.hash)[at(*c.values, e)]) += d;
    ++visited;
  };
  // A slice whose distances are known: each variable's sums a unit of their own, on a thread of their own
  // when the slice is large enough to share. Every value's sum stays one chain of additions in the events'
  // order, so the numbers are those of one event after the other. A variable that meets an event beyond its
  // values, or a value beyond its sums, stops; the slice then goes one event after the other from the sums
  // it started with, and fails at the same event as the plain form.
  std::vector<ByValue> units;
  std::vector<long double> shares;
  std::vector<std::size_t> offset;
  const auto addSlice = [&](const std::uint32_t* events, std::size_t count, const long double* slice) {
    units.clear();
    for (const Counted& c : counted)
      units.push_back({&c, events, count, slice, c.sums->data()});
    const unsigned threads = count * counted.size() >= engine::sharedWork ? ctx.kernels.threads : 1;
    if (addUnits(ctx, threads, units, shares, offset)) {
      takeShares(counted, shares, offset, 0);
      visited += std::uint32_t(count);
      return;
    }
    for (std::size_t i = 0; i < count; ++i)
      add(events[i], slice[i]);
  };
  // The distances kept from the pass that took the node's distance sum are added in the events' order, all
  // at once; otherwise they are taken a slice of the node at a time on the kernels' threads, then added in
  // the events' order; a slice with an event beyond the list goes one event after the other, as the plain
  // form.
  const long double* kept = keptDistances(ctx, nodeAddr, centroid, lb, hb);
  const std::int64_t sliceEvents = kept ? std::max<std::int64_t>(hb - lb + 1, 1) : distanceSlice;
  std::vector<long double> distances;
  for (std::int64_t p = lb; p <= hb;) {
    const std::size_t count = std::size_t(std::min<std::int64_t>(hb - p + 1, sliceEvents));
    const std::uint32_t* events = tree.sbl.data() + p;
    const long double* slice = kept ? kept + (p - lb) : nullptr;
    if (!slice && !ctx.kernels.plainForms) {
      distances.resize(std::max(distances.size(), count));
      if (engine::eventDistances(ctx, centroid, events, count, distances.data()))
        slice = distances.data();
    }
    if (slice)
      addSlice(events, count, slice);
    else
      for (std::size_t i = 0; i < count; ++i)
        add(events[i], engine::EuclidDistToEvent(ctx, centroid, events[i]));
    p += std::int64_t(count);
  }
  finishNode(ctx, nodeAddr, counted, {visited, cardinal, meanDistance}, chain);
}

void MakeSonsDistributions(RunContext& ctx, std::uint32_t son, std::uint32_t brother,
                           std::string_view sonChain, std::string_view brotherChain) {
  if (sonsTogether(ctx, {son, brother}, {sonChain, brotherChain}))
    return;
  MakeDistortionNodeDistributions(ctx, son, sonChain);
  MakeDistortionNodeDistributions(ctx, brother, brotherChain);
}

void DistribSums(RunContext& ctx, int k, std::uint32_t nodeAddr, std::string_view) {
  if (!active(ctx))
    return;
  CathDistributions& c = ctx.distributions.cath(k);
  const std::uint32_t n = ctx.registry.cathNbr(k);
  const engine::TnodeProps& leaf = ctx.tree.props(nodeAddr);
  const std::uint8_t max = leaf.maxCath(k);
  at(c.SumRecErrDistr, max) = checkedAdd(at(c.SumRecErrDistr, max), leaf.cathRecErr(k));
  checkedInc(at(c.NodesDistr, max));
  std::span<const long double> distances = codesRow(c.DistortLeafDistribArr.row(nodeAddr), n);
  std::span<const double> terms = codesRow(ctx.stats.cath(k).IRnodeDistrRow(nodeAddr), n);
  if (c.sumDistortDistr.size() <= n || c.sumIRdistr.size() <= n)
    throw RangeError();
  for (std::uint32_t v = 0; v <= n; ++v) {
    c.sumDistortDistr[v] = static_cast<double>(c.sumDistortDistr[v] + distances[v]);
    c.sumIRdistr[v] = static_cast<double>(static_cast<long double>(c.sumIRdistr[v]) + terms[v]);
  }
}

void lastDistribControl(RunContext& ctx, std::uint16_t step, long double distortion,
                        std::string_view callChain) {
  if (!active(ctx))
    return;
  const std::string chain = errors::callChainAdd(callChain, "lastDistribControl");
  const long double events = ctx.store.trueEventNbr;
  const long double leaves = std::uint32_t(step) + 1;
  // Every information radius first, then distortion and recognition error variable by variable.
  const std::string irChain = errors::callChainAdd(chain, "distrIRscaler");
  for (int k = 1; k <= cathVariables; ++k) {
    if (!checkedCath(ctx, k))
      continue;
    CathDistributions& c = ctx.distributions.cath(k);
    const std::uint32_t n = ctx.registry.cathNbr(k);
    if (c.sumIRdistr.size() <= n)
      throw RangeError();
    long double sum = 0;
    for (std::uint32_t v = 1; v <= n; ++v)
      sum += c.sumIRdistr[v] / (leaves * engine::ln2);
    c.IRControlSum = static_cast<double>(sum);
    control(ctx, Comparison::ControlSum, "IR", k, c.IRControlSum, ctx.totals.cathIrGlob(k) / leaves, 32768,
            irChain);
  }
  const std::string sumChain = errors::callChainAdd(chain, "Scale");
  for (int k = 1; k <= cathVariables; ++k) {
    if (!checkedCath(ctx, k))
      continue;
    CathDistributions& c = ctx.distributions.cath(k);
    const std::uint32_t n = ctx.registry.cathNbr(k);
    if (c.sumDistortDistr.size() <= n || c.SumRecErrDistr.size() <= n)
      throw RangeError();
    c.controlDistortDistr = 0;
    for (std::uint32_t v = 0; v <= n; ++v)
      c.controlDistortDistr += c.sumDistortDistr[v];
    control(ctx, Comparison::ControlSum, "Distortion", k, c.controlDistortDistr / events, distortion / events,
            1000, sumChain);
    long double errors = 0;
    for (std::uint32_t v = 0; v <= n; ++v)
      errors += c.SumRecErrDistr[v];
    c.RecErrControlSum = static_cast<double>(errors);
    control(ctx, Comparison::ControlSum, "Recognition Error", k, c.RecErrControlSum,
            ctx.totals.cathRecErrSum(k), 1000, sumChain);
  }
}

void saveStepDistributions(RunContext& ctx, std::uint16_t step) {
  if (!active(ctx))
    return;
  const long double events = ctx.store.trueEventNbr;
  const long double leaves = std::uint32_t(step) + 1;
  for (int k = 1; k <= cathVariables; ++k) {
    if (!checkedCath(ctx, k))
      continue;
    CathDistributions& c = ctx.distributions.cath(k);
    const std::uint32_t n = ctx.registry.cathNbr(k);
    std::span<float> distortion = codesRow(c.DistortDistrRes.row(step), n);
    std::span<float> radius = codesRow(c.IRDistrRes.row(step), n);
    std::span<float> errors = codesRow(c.RecErrDistrRes.row(step), n);
    std::span<float> nodes = codesRow(c.NodeDistrRes.row(step), n);
    if (c.sumDistortDistr.size() <= n || c.sumIRdistr.size() <= n || c.SumRecErrDistr.size() <= n ||
        c.NodesDistr.size() <= n)
      throw RangeError();
    distortion[0] = static_cast<float>(ctx.totals.distortion / events);
    radius[0] = static_cast<float>(ctx.totals.cathIrGlob(k) / leaves);
    errors[0] = 0;
    nodes[0] = 0;
    // Columns 0 of the errors and the leaves are summed in the stored 32-bit reals, one value at a time.
    for (std::uint32_t v = 1; v <= n; ++v) {
      distortion[v] = static_cast<float>(c.sumDistortDistr[v] / events);
      radius[v] = static_cast<float>(c.sumIRdistr[v] / (leaves * engine::ln2));
      errors[v] = static_cast<float>(c.SumRecErrDistr[v] * ctx.frames.percNorm_glob);
      errors[0] = static_cast<float>(static_cast<long double>(errors[0]) + errors[v]);
      nodes[v] = static_cast<float>(c.NodesDistr[v]);
      nodes[0] = static_cast<float>(static_cast<long double>(nodes[0]) + nodes[v]);
    }
  }
}

} // namespace tesmar::run
