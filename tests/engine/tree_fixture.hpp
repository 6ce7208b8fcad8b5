#pragma once
// An engine context with a small set of events and the root of a tree over them.
#include <algorithm>
#include <array>
#include <numeric>
#include <string>
#include <vector>

#include "engine/events/category_registry.hpp"
#include "engine/measures/distances.hpp"
#include "engine/measures/event_tiles.hpp"
#include "engine/tree/histograms.hpp"
#include "engine/tree/leaf_totals.hpp"
#include "engine/tree/tree_store.hpp"
#include "engine_fixture.hpp"

namespace tesmar::engine::testing {

class TreeTest : public EngineTest {
public:
  TreeTest() {
    ctx.form1.RadioGroup18.setItemIndex(0);
    ctx.form1.CheckBox9.setChecked(false);
  }

  // One row of components per event and, per categorical variable, one value character per event; a
  // variable without characters is unchecked. As after a new reading, the kernels forget the events they
  // gathered, as a run's start has them do: the list keeps its block, so its place no longer tells them apart.
  void loadEvents(const std::vector<std::vector<float>>& rows, const std::array<std::string, 4>& caths = {}) {
    EventStore& st = ctx.store;
    const std::size_t n = rows.size();
    const std::size_t cols = rows.at(0).size();
    st.vectorsSize = std::uint16_t(cols - 1);
    st.nc = std::int32_t(cols - 1);
    st.vectList.resize(n, cols);
    forgetTiles(ctx);
    for (std::size_t e = 0; e < n; ++e)
      std::copy(rows[e].begin(), rows[e].end(), st.vectList.row(e).begin());
    st.readEventNbr = st.trueEventNbr = std::uint32_t(n);
    ctx.sets.featureMegaSet = sets::TarrSet(cols / 8 + 1);
    sets::includeRange(ctx.sets.featureMegaSet, 0, std::uint32_t(cols - 1));
    for (int k = 1; k <= 4; ++k) {
      const std::string& values = caths[std::size_t(k - 1)];
      cathCheckBox(ctx.form1, k).setChecked(!values.empty());
      st.eventcath(k).assign(n, 0);
      for (std::size_t e = 0; e < values.size(); ++e) {
        std::uint8_t ch = std::uint8_t(values[e]);
        cathSetAndListCreate(ctx, k, ch, ctx.registry.cathCount(k));
        st.eventcath(k)[e] = ch;
      }
      ctx.registry.cathNbr(k) = std::uint8_t(ctx.registry.cathSet(k).count());
    }
  }

  // The faults that a count in pieces must meet as the count one event after the other meets them, and a node
  // sbl[lb..hb] counted with one of them.
  enum class CountFault { none, codeBeyondLevel, eventBeyondValues };
  struct CountCase {
    std::uint32_t lb, hb;
    CountFault fault;
  };

  // The root's events in no order in the work list, and the kernels on eight threads however busy the machine
  // is: a count in pieces then meets events all over the lists, on several threads.
  template <class Random> void shuffleOnEightThreads(Random& rng) {
    std::shuffle(ctx.tree.sbl.begin(), ctx.tree.sbl.end(), rng);
    ctx.kernels.threads = 8;
    ctx.kernels.pool.followsLoad = false;
  }

  // Plants fault into category k's tables, at the events in work list positions 200,000 (a code beyond every
  // level of these tests) and 150,000 (the values end before it); mendCountFault puts the tables back.
  void plantCountFault(int k, CountFault fault) {
    keptValues_ = ctx.store.eventcath(k);
    keptHash_ = ctx.registry.cathHash(k);
    if (fault == CountFault::codeBeyondLevel)
      ctx.registry.cathHash(k)[keptValues_.at(ctx.tree.sbl.at(200'000))] = 9;
    if (fault == CountFault::eventBeyondValues)
      ctx.store.eventcath(k).resize(ctx.tree.sbl.at(150'000));
  }
  void mendCountFault(int k) {
    ctx.store.eventcath(k) = keptValues_;
    ctx.registry.cathHash(k) = keptHash_;
  }

  // The arrays of a run with a heap of nodeHeapTop nodes, and the root over all events in their order, with
  // its centroid and mean distance; no statistics yet. Nothing of an earlier tree stays in the heap.
  void startTree(std::uint32_t nodeHeapTop = 9) {
    TreeStore& t = ctx.tree;
    const std::uint32_t n = ctx.store.readEventNbr;
    t.nodeHeap.clear();
    t.heapTop = 0;
    t.fissionCounter = 0;
    resizeWorkLists(t, n);
    std::iota(t.sbl.begin(), t.sbl.end(), 0u);
    resizeLeafNodes(ctx.totals, nodeHeapTop);
    resizeNodeHeap(t, nodeHeapTop, t.K);
    resizeNodeProps(t, nodeHeapTop, std::uint64_t(ctx.store.vectorsSize) + 1);
    for (int k = 1; k <= 4; ++k) {
      const std::uint64_t entries = cathCheckBox(ctx.form1, k).Checked() ? ctx.registry.cathNbr(k) + 1u : 0u;
      resizeCathHistograms(ctx.stats, k, entries);
      resizeNodeIRRows(ctx.stats, k, nodeHeapTop, entries);
      ctx.stats.cath(k).CheckSet = ctx.registry.cathSet(k);
    }
    bindEuclidDist(ctx);
    TnodeProps& root = t.props(0);
    root.cardinal = n;
    root.lb = 0;
    root.hb = n - 1;
    long double sum = 0;
    TmeanVector centroid(root.centroid);
    CentroDistance(ctx, 0, std::int64_t(n) - 1, t.sbl, centroid, sum);
    root.centroid = centroid;
    root.meanDistance = double(sum / n);
  }

  // The root's histograms and priors over every event, as the run's start makes them: the root's majority
  // value is not counted for the coverage.
  void rootStatistics() {
    for (CathStatistics& c : ctx.stats.caths)
      c.all = true;
    sets::TarrSet none;
    MakeH0Hist(ctx, ctx.store.readEventNbr, none, ">test");
    for (CathStatistics& c : ctx.stats.caths)
      c.all = false;
  }

  // One-component events.
  static std::vector<std::vector<float>> column(std::initializer_list<float> values) {
    std::vector<std::vector<float>> rows;
    for (float v : values)
      rows.push_back({v});
    return rows;
  }

private:
  TcharList keptValues_;
  TcharByte keptHash_{};
};

} // namespace tesmar::engine::testing
