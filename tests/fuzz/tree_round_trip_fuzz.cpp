// A whole tree file as a run writes it, from a program state made of the input within the bounds the program
// keeps: a tree grown by divisions of its events, with its links, centroids and leaves and with trial
// divisions stored at leaves; the categories with their names and codes; the exclude set; the feature set;
// the streams' codes and identity lists; and the settings the header records.
//
// The file writeTreeFile writes is decoded, section by section, by this target's own reader (tree_decoder),
// and every value must be the state's: every header line's numbers and texts, the leaves in pre-order, the
// exclude set's bytes, the names and each code's byte, the identity lists (none for a text input), each
// node's links and properties and the centroid of every component of the feature set up to nc (reals to the
// 15 digits the file keeps), and the events of every leaf. Then the program's readers take the file back: the
// first centroids of a later Centroids run are those of nodes 1 and 2, and a later run's restore takes every
// setting of the header, so that it writes the same header, and the exclude set as it was (emptied, as its
// warning's OK empties it, above 5 % of the events). The wave path, the stream's name and the category names
// hold any byte but zero, as a feature file's do: each stays on its line, a line end in it written as "?", so
// that none can move the lines the readers count or give them a header or a tree of their own.
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <random>

#include "engine/division/first_centroids.hpp"
#include "engine/tree/leaf_totals.hpp"
#include "engine/tree/tree_store.hpp"
#include "fuzz_support.hpp"
#include "platform/number_forms.hpp"
#include "run/state/run_context.hpp"
#include "run/tree_file/tree_file_read.hpp"
#include "run/tree_file/tree_file_writer.hpp"
#include "tree_decoder.hpp"

using namespace tesmar;
using namespace tesmar::fuzz;
using namespace tesmar::fuzz::round_trip;

namespace {

// The input's bytes one at a time; once they are used up, a generator seeded by the whole input goes on, so
// that a large tree still has values of every kind.
class Draw {
public:
  Draw(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {
    for (std::size_t i = 0; i < size; ++i)
      state_ = (state_ ^ data[i]) * 0x100000001b3u;
  }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : std::uint8_t(next() >> 56); }
  std::uint16_t u16() { return std::uint16_t(byte() | byte() << 8); }
  std::uint32_t u32() { return std::uint32_t(u16()) | std::uint32_t(u16()) << 16; }
  std::uint64_t u64() { return std::uint64_t(u32()) | std::uint64_t(u32()) << 32; }
  // A number below n (n > 0).
  std::uint32_t below(std::uint32_t n) { return n <= 256 ? byte() % n : u32() % n; }

private:
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  }
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
  std::uint64_t state_ = 0xcbf29ce484222325u;
};

// A finite real: 0, a small integer, an eighth, or a full 64-bit mantissa at a binary exponent within ±80.
long double realOf(Draw& d) {
  const std::uint8_t kind = d.byte();
  switch (kind % 8) {
  case 0:
    return 0;
  case 1:
    return static_cast<std::int16_t>(d.u16());
  case 2:
    return static_cast<long double>(static_cast<std::int16_t>(d.u16())) / 8;
  default: {
    const std::uint64_t mantissa = d.u64() | std::uint64_t(1) << 63;
    const long double x = std::ldexp(static_cast<long double>(mantissa), int(d.byte() % 161) - 80 - 63);
    return kind & 0x80 ? -x : x;
  }
  }
}

// A text of a path or a name, made in s: any byte but the zero that ends it in a feature file.
void textOf(Draw& d, std::size_t length, std::string& s) {
  s.clear();
  for (std::size_t i = 0; i < length; ++i) {
    std::uint8_t b = d.byte();
    if (b == 0)
      b = std::uint8_t('a' + b % 26);
    s += char(b);
  }
}

// The leaves from `node` in pre-order, first child before second.
void preOrder(const std::vector<Node>& nodes, std::uint32_t node, std::vector<std::uint32_t>& leaves) {
  if (nodes[node].son <= 0) {
    leaves.push_back(node);
    return;
  }
  preOrder(nodes, std::uint32_t(nodes[node].son), leaves);
  preOrder(nodes, std::uint32_t(nodes[node].son + 1), leaves);
}

// Divides the events lb..hb of a node at a cut inside them into two new nodes.
std::uint32_t divide(Made& m, Draw& d, std::uint32_t node) {
  const std::uint32_t s = std::uint32_t(m.nodes.size());
  const std::uint32_t lb = m.nodes[node].lb, hb = m.nodes[node].hb;
  const std::uint32_t cut = lb + d.below(hb - lb);
  Node first, second;
  first.lb = lb;
  first.hb = cut;
  second.lb = cut + 1;
  second.hb = hb;
  first.brother = std::int32_t(s + 1);
  m.nodes.push_back(first);
  m.nodes.push_back(second);
  return s;
}

// The input's state, made anew in m: every member is set, each list emptied before it is filled.
void make(Draw& d, const Tform1& f, const TForm2& g, Made& m) {
  const std::uint8_t flags = d.byte();
  m.method = flags & 1;
  m.textInput = !(flags & 2);
  m.leafSets = flags & 4;
  const bool trials = flags & 8;
  m.vectorsSize = std::uint16_t(1 + d.byte() % 24);
  const std::int32_t highest = m.textInput ? m.vectorsSize - 1 : m.vectorsSize;
  m.nc = std::int32_t(d.below(std::uint32_t(highest) + 1));
  m.events = 1 + d.u16() % 1500;
  m.whole = m.events + d.u16();
  m.featureBytes = 1 + d.byte() % 8;
  m.features.clear();
  for (std::size_t i = 0; i < m.featureBytes; ++i) {
    const std::uint8_t b = d.byte();
    for (std::uint32_t bit = 0; bit < 8; ++bit)
      if (b >> bit & 1u)
        m.features.push_back(std::uint32_t(8 * i + bit));
  }

  // The tree: the root owns every event; each division takes a leaf of two events or more.
  m.nodes.assign(1, Node{.lb = 0, .hb = m.events - 1});
  static std::vector<std::uint32_t> leaves, divisible; // kept for their storage
  leaves.assign(1, 0);
  const std::uint32_t divisions = d.byte() % 40;
  for (std::uint32_t i = 0; i < divisions; ++i) {
    divisible.clear();
    for (std::uint32_t l : leaves)
      if (m.nodes[l].hb > m.nodes[l].lb)
        divisible.push_back(l);
    if (divisible.empty())
      break;
    const std::uint32_t leaf = divisible[d.below(std::uint32_t(divisible.size()))];
    const std::uint32_t s = divide(m, d, leaf);
    m.nodes[leaf].son = std::int32_t(s);
    std::erase(leaves, leaf);
    leaves.push_back(s);
    leaves.push_back(s + 1);
  }
  m.leaves.clear();
  preOrder(m.nodes, 0, m.leaves);
  // A trial division stored at a leaf, not chosen: its nodes follow in the heap, the leaf stays a leaf.
  if (trials)
    for (std::uint32_t l : m.leaves)
      if (m.nodes[l].hb > m.nodes[l].lb && d.byte() & 1)
        m.nodes[l].son = -std::int32_t(divide(m, d, l));
  const std::size_t width = m.vectorsSize + 1u;
  m.centroids.resize(m.nodes.size() * width);
  for (std::uint32_t i = 0; i < m.nodes.size(); ++i) {
    Node& n = m.nodes[i];
    n.leafIdx = d.u16();
    for (std::uint8_t& c : n.maxCaths)
      c = d.byte();
    n.optComponent = std::uint16_t(d.below(m.vectorsSize + 1u));
    n.fission = std::fabs(double(realOf(d)));
    for (std::size_t j = 0; j < width; ++j)
      m.centroids[i * width + j] = realOf(d);
  }
  m.sbl.resize(m.events);
  std::iota(m.sbl.begin(), m.sbl.end(), 0u);
  std::shuffle(m.sbl.begin(), m.sbl.end(), std::mt19937(d.u32()));

  // The exclude set: the events of the leaves of at most `rare` events, and a few events more.
  const std::uint32_t rare = d.byte() % 8;
  static std::vector<bool> excluded;
  excluded.assign(m.events, false);
  for (std::uint32_t l : m.leaves)
    if (m.nodes[l].hb - m.nodes[l].lb + 1 <= rare)
      for (std::uint32_t k = m.nodes[l].lb; k <= m.nodes[l].hb; ++k)
        excluded[m.sbl[k]] = true;
  for (std::uint32_t i = d.byte() % 4; i > 0; --i)
    excluded[d.below(m.events)] = true;
  m.excluded.clear();
  for (std::uint32_t e = 0; e < m.events; ++e)
    if (excluded[e])
      m.excluded.push_back(e);

  std::array<std::uint8_t, 256> values;
  std::iota(values.begin(), values.end(), std::uint8_t(0));
  for (std::size_t k = 0; k < 4; ++k) {
    textOf(d, d.byte() % 8, m.names[k]);
    std::shuffle(values.begin(), values.end(), std::mt19937(d.u32()));
    m.codes[k].assign(values.begin(), values.begin() + d.byte() % 256);
  }
  m.normCode = d.u16();
  m.outCode = d.u16();
  m.rigid.clear();
  m.weak.clear();
  for (std::uint32_t s = d.byte() % 13; s > 0; --s) {
    m.rigid.push_back(d.u16());
    m.weak.push_back(d.u16());
  }
  textOf(d, d.byte(), m.wave);
  m.lifter = d.u16();
  m.fftWidth = d.u16();
  m.f0Count = d.u16();
  m.winShape =
      std::uint8_t(d.below(std::uint32_t(std::min(g.RadioGroup1.ItemCount(), f.RadioGroup11.ItemCount()))));
  m.f0WinShape =
      std::uint8_t(d.below(std::uint32_t(std::min(g.RadioGroup3.ItemCount(), f.RadioGroup33.ItemCount()))));
  m.averagingTime = float(realOf(d));
  m.nbrOfFrames = std::int32_t(d.u32());
  m.frameStep = std::fabs(double(realOf(d)));
  m.rate = std::int32_t(d.u32());
  m.rare1 = std::int32_t(d.u32());
  m.rare2 = std::int32_t(d.u32());
  textOf(d, d.byte(), m.stream);
}

// The state a run leaves: what the writer reads.
void hold(const Made& m, RunContext& ctx) {
  Tform1& f = ctx.form1;
  f.RadioGroup12.setItemIndex(m.method);
  setQuietly(f.CheckBox24, m.leafSets);
  ctx.input.spc_txt = !m.textInput;
  if (!m.textInput && f.RadioGroup2.ItemIndex() >= 0)
    f.RadioGroup2.setItem(f.RadioGroup2.ItemIndex(), m.stream);
  ctx.store.vectorsSize = m.vectorsSize;
  ctx.store.nc = m.nc;
  ctx.store.readEventNbr = m.events;
  ctx.store.wholeEventNbr = m.whole;
  ctx.store.FFTwindowsWidth = m.fftWidth;
  ctx.sets.featureMegaSet = sets::TarrSet(m.featureBytes);
  for (std::uint32_t j : m.features)
    sets::includeRange(ctx.sets.featureMegaSet, j, j);

  engine::TreeStore& tree = ctx.tree;
  const auto nodes = std::uint32_t(m.nodes.size());
  const auto K = std::uint32_t(m.leaves.size());
  engine::resizeNodeHeap(tree, nodes, K);
  engine::resizeNodeProps(tree, nodes, m.vectorsSize + 1u);
  tree.heapTop = nodes - 1;
  for (std::uint32_t i = 0; i < nodes; ++i) {
    const Node& n = m.nodes[i];
    tree.node(i) = {std::int16_t(n.son), std::int16_t(n.brother)};
    engine::TnodeProps& p = tree.props(i);
    p.lb = n.lb;
    p.hb = n.hb;
    p.cardinal = n.hb - n.lb + 1;
    p.leafIdx = n.leafIdx;
    p.maxCaths = n.maxCaths;
    p.OptComponentNbr = n.optComponent;
    p.fissionDistance = n.fission;
    const std::span<const long double> centroid = m.centroid(i);
    std::copy(centroid.begin(), centroid.end(), p.centroid.begin());
  }
  engine::resizeWorkLists(tree, m.events);
  std::copy(m.sbl.begin(), m.sbl.end(), tree.sbl.begin());
  engine::resizeLeafNodes(ctx.totals, K + 2u);
  ctx.totals.leafNodeNbr = std::uint16_t(K);
  for (std::uint32_t i = 0; i < K; ++i)
    ctx.totals.leafNodes[i + 1] = m.leaves[i];

  ctx.exclude.excludeEventsMegaSet = sets::TarrSet((std::size_t(m.events) + 1) / 8 + 1);
  for (std::uint32_t e : m.excluded)
    sets::includeRange(ctx.exclude.excludeEventsMegaSet, e, e);
  ctx.exclude.excludeSetCard = std::uint32_t(m.excluded.size());

  for (int k = 1; k <= engine::cathVariables; ++k) {
    const std::vector<std::uint8_t>& codes = m.codes[std::size_t(k - 1)];
    engine::CathRegistry& r = ctx.registry.cath(k);
    r.YName = m.names[std::size_t(k - 1)];
    r.Nbr = std::uint8_t(codes.size());
    // The list as it grows, with the codes of an earlier input beyond this one's: never written.
    r.CodeList.assign(codes.size() + 1 + codes.size() / 5, 0xA5);
    r.CodeList[0] = 0;
    r.Set.reset();
    for (std::size_t j = 0; j < codes.size(); ++j) {
      r.CodeList[j + 1] = codes[j];
      r.Set.set(codes[j]);
    }
  }

  engine::FeatureHeader& h = ctx.featureHeader;
  h.allNormChecksStatesCode = m.normCode;
  h.allOutChecksStatesCode = m.outCode;
  h.nbrOfStreams = std::uint8_t(m.rigid.size());
  std::copy(m.rigid.begin(), m.rigid.end(), h.c.begin());
  std::copy(m.weak.begin(), m.weak.end(), h.d.begin());
  h.WaveFileDir = m.wave;
  h.paramRec.pWinShape = m.winShape;
  h.paramRec.pF0WinShape = m.f0WinShape;
  h.F0Count = m.f0Count;
  h.rate = m.rate;
  ctx.treeFile.lifterTreshold = m.lifter;
  ctx.prep.AveragingTime = m.averagingTime;
  ctx.prep.NbrOfFrames = m.nbrOfFrames;
  ctx.prep.FrameStep = m.frameStep;
  ctx.search.rareEventNbr1 = m.rare1;
  ctx.exclude.rareEventNbr2 = m.rare2;
  ctx.session.CentroidsNb_glob = std::uint16_t(K);
}

// A later run of the same input and events, before it reads the file.
void laterRun(const Made& m, RunContext& ctx, const std::string& report) {
  ctx.input.spc_txt = !m.textInput;
  ctx.input.inpFileDir = "/home/user/events.txt";
  ctx.report.reportFileDir = report;
  ctx.store.readEventNbr = m.events;
  ctx.store.vectorsSize = m.vectorsSize;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<DialogKind> kinds{plainWith("Attention!\r\nThe program works in the"),
                                             catalogueKind(1), catalogueKind(44), catalogueKind(66)};
  FuzzPlatform& platform = FuzzPlatform::forRun(kinds);
  static RunContext ctx{platform};
  static QuietLayers quiet(ctx);
  static const ChoicesKept choices(treeRestoredGroups(ctx.form1), treeRestoredBoxes(ctx.form1),
                                   {&ctx.form1.ComboBox1});
  const ForgetAtEnd forget{platform.dialogs(), &quiet};
  // The platform is one for the process, and so is its folder.
  static const std::filesystem::path path = platform.programDir() / "run_Tree.vqt";
  static const std::string report = (platform.programDir() / "report.txt").string();

  renewRunState(ctx);
  quiet.renew();
  choices.restore();
  Draw draw(data, size);
  static Made made;
  make(draw, ctx.form1, ctx.Form2, made);
  const Made& m = made;
  laterRun(m, ctx, report);
  hold(m, ctx);
  {
    TextWriter out;
    out.rewrite(path);
    run::writeTreeFile(ctx, out, std::uint16_t(m.leaves.size()), std::uint16_t(m.nc));
    out.close();
  }
  // The file written is read into a buffer kept for the process: a text of its own, of up to hundreds of
  // kilobytes, came fresh from the sanitizer's allocator at every input, and a mapping of the file faulted in
  // each of its pages anew. The header's lines are views into it, which stays until the restore is compared
  // with them.
  static std::string writtenBytes;
  const std::string_view written = bytesOfFile(path, writtenBytes);
  const std::vector<std::string_view> header =
      checkWrittenTree(written, m, ctx.form1, ctx.report.reportFileDir);

  // A later Centroids run takes the centroids of nodes 1 and 2; a tree of the root alone has none.
  const std::vector<std::uint32_t> components = m.componentsWritten();
  ctx.initial.treeFileDir = path.string();
  ctx.measures.featureComponents = components;
  engine::TmeanVector centroid1(m.vectorsSize + 1u, -7.25L), centroid2 = centroid1;
  const bool taken = engine::readFirstCentroids(ctx, centroid1, centroid2);
  check(taken == (m.nodes.size() >= 3), "the first centroids not read from a tree that has them, or read "
                                        "from one that has not");
  check(platform.dialogs().shown() == (taken ? 0u : 1u),
        "the first centroids read with a message, or refused without one");
  for (std::uint32_t j : components)
    if (taken)
      check(realStr(centroid1[j]) == realStr(m.centroid(1)[j]) &&
                realStr(centroid2[j]) == realStr(m.centroid(2)[j]),
            [&] { return "first centroid component " + std::to_string(j) + " is not the one written"; });

  // A later run restores the settings and reads the exclude set.
  renewRunState(ctx);
  quiet.renew();
  platform.dialogs().forget();
  choices.restore();
  laterRun(m, ctx, report);
  ctx.form1.RadioGroup3.setItemIndex(1);
  check(run::readExcludeSet(ctx, path.string(), ">fuzz") == run::ExcludeSetRead::Read,
        "the file written is refused");
  const std::vector<std::string> restored = engine::treeHeaderLines(
      run::currentTreeHeader(ctx, std::uint16_t(ctx.session.CentroidsNb_glob), std::uint16_t(ctx.store.nc)),
      run::currentHeaderTexts(ctx));
  for (std::size_t i = 0; i < header.size(); ++i)
    check(restored[i] == header[i], [&] {
      return "the restore writes line " + std::to_string(i + 1) + " as " + inQuotes(restored[i]) +
             ", the file has " + inQuotes(header[i]);
    });
  const sets::TarrSet& set = ctx.exclude.excludeEventsMegaSet;
  const std::uint64_t members = m.excluded.size();
  const bool kept = members > 0 && 20 * members <= m.events;
  check(ctx.exclude.excludeSetCard == (kept ? members : 0) && sets::cardMegaSet(set) == (kept ? members : 0),
        "the exclude set read has not the members written (or is not emptied above 5 %)");
  for (std::uint32_t e : m.excluded)
    check(!kept || sets::inMegaSet(e, set), "an event written in the exclude set is not read in it");
  check(ctx.form1.RadioGroup3.ItemIndex() == (members > 0 ? 1 : 0),
        "the exclude mode after reading is not what the set read asks");
  check(quiet.hooks.responseCheckerSettings == 1 && quiet.hooks.initWrites == 1,
        "the restored criteria not bound, or the options not written, exactly once");
  return 0;
}
