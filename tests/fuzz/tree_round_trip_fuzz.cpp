// A whole tree file as a run writes it, from a program state made of the input within the bounds the program
// keeps: a tree grown by divisions of its events, with its links, centroids and leaves and with trial
// divisions stored at leaves; the categories with their names and codes; the exclude set; the feature set;
// the streams' codes and identity lists; and the settings the header records.
//
// The file writeTreeFile writes is decoded here, section by section, by a reader of this target's own, and
// every value must be the state's: every header line's numbers and texts, the leaves in pre-order, the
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
#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>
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

using namespace tesmar;
using namespace tesmar::fuzz;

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

// A text of a path or a name: any byte but the zero that ends it in a feature file.
std::string textOf(Draw& d, std::size_t length) {
  std::string s;
  for (std::size_t i = 0; i < length; ++i) {
    std::uint8_t b = d.byte();
    if (b == 0)
      b = std::uint8_t('a' + b % 26);
    s += char(b);
  }
  return s;
}

// A path or a name as the file holds it, on its line: a line end in it stands as "?".
std::string onItsLine(std::string s) {
  std::replace(s.begin(), s.end(), '\n', '?');
  return s;
}

struct Node {
  std::int32_t son = 0, brother = 0;
  std::uint32_t lb = 0, hb = 0;
  std::uint16_t leafIdx = 0;
  std::array<std::uint8_t, 4> maxCaths{};
  std::uint16_t optComponent = 0;
  double fission = 0;
  std::vector<long double> centroid; // every component 0..vectorsSize
};

// The program state the file is written from, as the target made it.
struct Made {
  int method = 0;
  bool textInput = true;
  bool leafSets = false;
  std::uint16_t vectorsSize = 1;
  std::int32_t nc = 0;
  std::uint32_t events = 1, whole = 1;
  std::vector<std::uint32_t> features; // the members of the feature set, ascending
  std::size_t featureBytes = 1;
  std::vector<Node> nodes;
  std::vector<std::uint32_t> leaves; // in pre-order
  std::vector<std::uint32_t> sbl;
  std::vector<std::uint32_t> excluded; // ascending
  std::array<std::string, 4> names;
  std::string stream; // the chosen stream's item of a feature-file input: the file's name of the stream
  std::array<std::vector<std::uint8_t>, 4> codes; // the value of each code 1..Nbr
  std::uint16_t normCode = 0, outCode = 0;
  std::vector<std::uint16_t> rigid, weak; // the streams' identity lists, as the feature file left them
  std::string wave;
  std::uint16_t lifter = 0, fftWidth = 0, f0Count = 0;
  std::uint8_t winShape = 0, f0WinShape = 0;
  float averagingTime = 0;
  std::int32_t nbrOfFrames = 0, rate = 0, rare1 = 0, rare2 = 0;
  double frameStep = 0;

  std::vector<std::uint32_t> componentsWritten() const {
    std::vector<std::uint32_t> c;
    for (std::uint32_t j : features)
      if (std::int64_t(j) <= nc)
        c.push_back(j);
    return c;
  }
};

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

Made make(Draw& d, const Tform1& f, const TForm2& g) {
  Made m;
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
  for (std::size_t i = 0; i < m.featureBytes; ++i) {
    const std::uint8_t b = d.byte();
    for (std::uint32_t bit = 0; bit < 8; ++bit)
      if (b >> bit & 1u)
        m.features.push_back(std::uint32_t(8 * i + bit));
  }

  // The tree: the root owns every event; each division takes a leaf of two events or more.
  m.nodes.push_back(Node{.lb = 0, .hb = m.events - 1});
  std::vector<std::uint32_t> leaves{0};
  const std::uint32_t divisions = d.byte() % 40;
  for (std::uint32_t i = 0; i < divisions; ++i) {
    std::vector<std::uint32_t> divisible;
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
  preOrder(m.nodes, 0, m.leaves);
  // A trial division stored at a leaf, not chosen: its nodes follow in the heap, the leaf stays a leaf.
  if (trials)
    for (std::uint32_t l : m.leaves)
      if (m.nodes[l].hb > m.nodes[l].lb && d.byte() & 1)
        m.nodes[l].son = -std::int32_t(divide(m, d, l));
  for (std::uint32_t i = 0; i < m.nodes.size(); ++i) {
    Node& n = m.nodes[i];
    n.leafIdx = d.u16();
    for (std::uint8_t& c : n.maxCaths)
      c = d.byte();
    n.optComponent = std::uint16_t(d.below(m.vectorsSize + 1u));
    n.fission = std::fabs(double(realOf(d)));
    n.centroid.resize(m.vectorsSize + 1u);
    for (long double& x : n.centroid)
      x = realOf(d);
  }
  m.sbl.resize(m.events);
  std::iota(m.sbl.begin(), m.sbl.end(), 0u);
  std::shuffle(m.sbl.begin(), m.sbl.end(), std::mt19937(d.u32()));

  // The exclude set: the events of the leaves of at most `rare` events, and a few events more.
  const std::uint32_t rare = d.byte() % 8;
  std::vector<bool> excluded(m.events);
  for (std::uint32_t l : m.leaves)
    if (m.nodes[l].hb - m.nodes[l].lb + 1 <= rare)
      for (std::uint32_t k = m.nodes[l].lb; k <= m.nodes[l].hb; ++k)
        excluded[m.sbl[k]] = true;
  for (std::uint32_t i = d.byte() % 4; i > 0; --i)
    excluded[d.below(m.events)] = true;
  for (std::uint32_t e = 0; e < m.events; ++e)
    if (excluded[e])
      m.excluded.push_back(e);

  std::array<std::uint8_t, 256> values;
  std::iota(values.begin(), values.end(), std::uint8_t(0));
  for (std::size_t k = 0; k < 4; ++k) {
    m.names[k] = textOf(d, d.byte() % 8);
    std::shuffle(values.begin(), values.end(), std::mt19937(d.u32()));
    m.codes[k].assign(values.begin(), values.begin() + d.byte() % 256);
  }
  m.normCode = d.u16();
  m.outCode = d.u16();
  for (std::uint32_t s = d.byte() % 13; s > 0; --s) {
    m.rigid.push_back(d.u16());
    m.weak.push_back(d.u16());
  }
  m.wave = textOf(d, d.byte());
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
  m.stream = textOf(d, d.byte());
  return m;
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
    std::copy(n.centroid.begin(), n.centroid.end(), p.centroid.begin());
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

// --- The target's own reader of the file ---

// The file's lines, each ended by CR LF, read in order; a code list is read as bytes.
class Lines {
public:
  explicit Lines(std::string_view text) : text_(text) {}
  std::string_view line(std::string_view what) {
    const std::size_t end = text_.find("\r\n", at_);
    check(end != std::string_view::npos, [&] { return "the file ends before " + std::string(what); });
    const std::string_view l = text_.substr(at_, end - at_);
    at_ = end + 2;
    return l;
  }
  void marker(std::string_view text) {
    check(line(text) == text, [&] { return "the line " + std::string(text) + " is not where it belongs"; });
  }
  std::string_view bytes(std::size_t n, std::string_view what) {
    check(text_.size() - at_ >= n, [&] { return "the file ends within " + std::string(what); });
    const std::string_view b = text_.substr(at_, n);
    at_ += n;
    return b;
  }
  bool atEnd() const { return at_ == text_.size(); }

private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// Each word of a line (a run of bytes other than the blank), in order.
template <class Take> void eachWord(std::string_view line, Take&& take) {
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ') {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ')
      ++i;
    take(line.substr(start, i - start));
  }
}

std::vector<std::string_view> blankWords(std::string_view line) {
  std::vector<std::string_view> w;
  eachWord(line, [&w](std::string_view word) { w.push_back(word); });
  return w;
}

std::size_t wordCount(std::string_view line) {
  std::size_t n = 0;
  eachWord(line, [&n](std::string_view) { ++n; });
  return n;
}

std::int64_t integerOf(std::string_view word, std::string_view what) {
  std::int64_t v = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  check(ec == std::errc{} && end == word.data() + word.size(),
        [&] { return std::string(what) + ": \"" + std::string(word) + "\" is not an integer"; });
  return v;
}

// The first numbers of a line, at most eight, held in place: the header's lines and every node's links are
// read so, and two lists allocated for each (the words and the numbers) took a tenth of the target's time.
class Leading {
public:
  std::int64_t operator[](std::size_t i) const { return v_.at(i); }
  bool operator==(std::initializer_list<std::int64_t> expected) const {
    return std::equal(v_.begin(), v_.begin() + n_, expected.begin(), expected.end());
  }
  void add(std::int64_t x) { v_.at(n_++) = x; }

private:
  std::array<std::int64_t, 8> v_{};
  std::size_t n_ = 0;
};

// The first `count` words of a line as integers.
Leading leadingIntegers(std::string_view line, std::size_t count, std::string_view what) {
  Leading v;
  std::size_t words = 0;
  eachWord(line, [&](std::string_view word) {
    if (words++ < count)
      v.add(integerOf(word, what));
  });
  check(words >= count,
        [&] { return std::string(what) + ": too few numbers in \"" + std::string(line) + "\""; });
  return v;
}

// A real of the file's form, "-" or a blank, a digit, ".", 14 digits, "E", a sign and 4 digits, as its sign,
// its 15 digits and its decimal exponent.
struct Decimal {
  bool negative = false;
  std::uint64_t digits = 0; // 15 of them
  int exponent = 0;
  bool operator==(const Decimal&) const = default;
};

Decimal writtenReal(std::string_view s, std::string_view what) {
  auto digit = [&](std::size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; };
  bool form = s.size() == 23 && (s[0] == ' ' || s[0] == '-') && digit(1) && s[2] == '.' && s[17] == 'E' &&
              (s[18] == '+' || s[18] == '-');
  for (std::size_t i = 3; form && i < 17; ++i)
    form = digit(i);
  for (std::size_t i = 19; form && i < 23; ++i)
    form = digit(i);
  check(form,
        [&] { return std::string(what) + ": \"" + std::string(s) + "\" is not a real of the file's form"; });
  Decimal d;
  d.negative = s[0] == '-';
  for (std::size_t i = 1; i < 17; ++i)
    if (i != 2)
      d.digits = d.digits * 10 + std::uint64_t(s[i] - '0');
  d.exponent = int(integerOf(s.substr(19), what)) * (s[18] == '-' ? -1 : 1);
  return d;
}

// The decimal of printf's %.<n>Le, its first `n + 1` digits.
Decimal printed(long double x, int n, std::string* tail = nullptr) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.*Le", n, x);
  const std::string_view s(buf);
  Decimal d;
  d.negative = s[0] == '-';
  const std::size_t first = d.negative ? 1 : 0;
  const std::size_t e = s.find('e');
  std::size_t kept = 0;
  for (std::size_t i = first; i < e; ++i) {
    if (s[i] == '.')
      continue;
    if (kept < 15)
      d.digits = d.digits * 10 + std::uint64_t(s[i] - '0');
    else if (tail)
      *tail += s[i];
    ++kept;
  }
  d.exponent = std::atoi(buf + e + 1);
  return d;
}

// The real written for x is x to 15 significant digits, rounded to the nearer; at an exact half either way.
void checkReal(std::string_view written, long double x, std::string_view what) {
  const Decimal w = writtenReal(written, what);
  if (x == 0) {
    check(w.digits == 0 && w.exponent == 0, [&] { return std::string(what) + ": 0 is not written as 0"; });
    return;
  }
  if (w == printed(x, 14))
    return;
  // A half in the 16th digit: the other neighbour is as near.
  std::string tail;
  Decimal down = printed(x, 60, &tail);
  const bool half = !tail.empty() && tail[0] == '5' && tail.find_first_not_of('0', 1) == std::string::npos;
  Decimal up = down;
  if (++up.digits == 1'000'000'000'000'000u) { // 16 digits: one more in the exponent
    up.digits /= 10;
    ++up.exponent;
  }
  check(half && (w == down || w == up), [&] {
    return std::string(what) + ": \"" + std::string(written) + "\" is not " + realStr(x) + " to 15 digits";
  });
}

std::string inQuotes(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

// The members of a set text of the form "[1,3..5]".
std::vector<std::uint32_t> setMembers(std::string_view text) {
  check(text.size() >= 2 && text.front() == '[' && text.back() == ']',
        [&] { return "the feature set " + inQuotes(text) + " is not a bracketed set"; });
  std::vector<std::uint32_t> members;
  std::string_view inner = text.substr(1, text.size() - 2);
  while (!inner.empty()) {
    const std::size_t comma = inner.find(',');
    const std::string_view item = inner.substr(0, comma);
    const std::size_t dots = item.find("..");
    const std::int64_t lo = integerOf(item.substr(0, dots), "the feature set");
    const std::int64_t hi =
        dots == std::string_view::npos ? lo : integerOf(item.substr(dots + 2), "the feature set");
    check(lo <= hi && (members.empty() || lo > members.back() + 1) && hi <= 65535,
          [&] { return "the feature set " + inQuotes(text) + " is not ascending and merged"; });
    for (std::int64_t j = lo; j <= hi; ++j)
      members.push_back(std::uint32_t(j));
    inner = comma == std::string_view::npos ? std::string_view() : inner.substr(comma + 1);
  }
  return members;
}

void checkHeader(Lines& file, const Made& m, const Tform1& f, std::string_view report) {
  constexpr auto& numbers = leadingIntegers;
  using V = std::initializer_list<std::int64_t>;
  check(numbers(file.line("line 1"), 1, "line 1") == V{m.method}, "line 1 is not the dividing method");
  check(file.line("line 2") == onItsLine(m.wave), "line 2 is not the wave file's path");
  check(file.line("line 3") == "/home/user/events.txt", "line 3 is not the input file");
  check(file.line("line 4") == report, "line 4 is not the report file");
  check(numbers(file.line("line 5"), 1, "line 5") == V{m.events}, "line 5 is not the events read");
  check(numbers(file.line("line 6"), 1, "line 6") == V{m.whole}, "line 6 is not the events announced");
  const std::string_view stream = file.line("line 7");
  check(numbers(stream, 1, "line 7") == V{f.RadioGroup2.ItemIndex()}, "line 7 is not the stream's item");
  check(!m.textInput || stream.find(" One stream data from the text file - ") != std::string_view::npos,
        "line 7 of a text input does not say it has one stream");
  check(m.textInput || f.RadioGroup2.ItemIndex() < 0 ||
            stream.find(" " + onItsLine(m.stream) + " - analysed feature") != std::string_view::npos,
        "line 7 of a feature-file input does not name its stream");
  check(numbers(file.line("line 8"), 3, "line 8") ==
            V{std::int64_t(m.nodes.size()) - 1, std::int64_t(m.leaves.size()), m.lifter},
        "line 8 is not the heap top, the groups and the lifter threshold");
  check(numbers(file.line("line 9"), 1, "line 9") == V{m.nc}, "line 9 is not nc");
  check(numbers(file.line("line 10"), 4, "line 10") == V{m.fftWidth, m.winShape, m.f0Count, m.f0WinShape},
        "line 10 is not the window widths and shapes");
  file.line("line 11");
  for (std::size_t k = 0; k < 4; ++k) {
    const Leading words = numbers(file.line("a value set's line"), 4, "a value set's line");
    std::array<bool, 256> held{};
    for (std::uint8_t c : m.codes[k])
      held[c] = true;
    for (std::size_t v = 0; v < 256; ++v)
      check((std::uint64_t(words[v / 64]) >> (v % 64) & 1u) == held[v],
            [&] { return "the value set of category " + std::to_string(k + 1) + " is not its values"; });
  }
  check(setMembers(file.line("line 16")) == m.features, "line 16 is not the feature set");
  check(numbers(file.line("line 17"), 6, "line 17") == V{f.CheckBox1.Checked(), f.CheckBox2.Checked(),
                                                         f.CheckBox3.Checked(), f.CheckBox4.Checked(),
                                                         f.CheckBox28.Checked(), f.CheckBox19.Checked()},
        "line 17 is not the classification's check boxes");
  check(numbers(file.line("line 18"), 2, "line 18") == V{f.CheckBox30.Checked(), f.CheckBox39.Checked()},
        "line 18 is not the deconvolution and standardising check boxes");
  check(numbers(file.line("line 19"), 1, "line 19") == V{f.ComboBox1.ItemIndex()},
        "line 19 is not the averaging manner");
  // The reals stand first, their blank signs included.
  checkReal(file.line("line 20").substr(0, 23), m.averagingTime, "line 20, the averaging time");
  check(numbers(file.line("line 21"), 1, "line 21") == V{m.nbrOfFrames},
        "line 21 is not the averaged points");
  checkReal(file.line("line 22").substr(0, 23), m.frameStep, "line 22, the frame step");
  check(numbers(file.line("line 23"), 1, "line 23") == V{m.rate}, "line 23 is not the sampling rate");
  check(numbers(file.line("line 24"), 2, "line 24") == V{m.rare1, m.rare2}, "line 24 is not the thresholds");
  for (const RadioGroup* g : {&f.RadioGroup4, &f.RadioGroup12, &f.RadioGroup22, &f.RadioGroup23,
                              &f.RadioGroup24, &f.RadioGroup25, &f.RadioGroup26, &f.RadioGroup27})
    check(numbers(file.line("lines 25-32"), 1, "lines 25-32") == V{g->ItemIndex()},
          [&] { return "a line of 25-32 is not " + g->name() + "'s item"; });
  check(numbers(file.line("line 33"), 1, "line 33") == V{f.CheckBox42.Checked()}, "line 33 is not Cart-like");
}

// Every section after the header, in its order.
void checkBody(Lines& file, const Made& m) {
  file.marker("Leaves nodes addresses:");
  std::vector<std::int64_t> leaves;
  const std::string_view leafLine = file.line("the leaf list");
  for (std::string_view w : blankWords(leafLine))
    leaves.push_back(integerOf(w, "the leaf list"));
  check(leaves == std::vector<std::int64_t>(m.leaves.begin(), m.leaves.end()),
        "the leaf list is not the leaves in pre-order");

  file.marker("Exclude set:");
  check(file.line("the exclude set's card") == std::to_string(m.excluded.size()) + "  Exclude set card",
        "the exclude set's card is not its members");
  const std::string_view byteLine = file.line("the exclude set's bytes");
  if (m.excluded.empty()) {
    check(byteLine.empty(), "an empty exclude set with bytes");
  } else {
    std::vector<std::int64_t> expected((m.events + 1) / 8 + 1);
    for (std::uint32_t e : m.excluded)
      expected[e / 8] |= 1 << (e % 8);
    std::vector<std::int64_t> bytes;
    for (std::string_view w : blankWords(byteLine))
      bytes.push_back(integerOf(w, "the exclude set"));
    check(byteLine.starts_with(' ') && bytes == expected, "the exclude set's bytes are not its members");
  }

  file.marker("Classification variable names (4 pieces):");
  for (const std::string& name : m.names)
    check(file.line("the names") == onItsLine(name), "a category's name is not its name");
  std::string counts;
  for (const std::vector<std::uint8_t>& c : m.codes)
    counts += std::to_string(c.size()) + " ";
  check(file.line("the value counts") == counts + "numbers of cathegory values ", "the value counts are not");
  file.marker("Cathegory hash tables:");
  for (std::size_t k = 0; k < 4; ++k) {
    check(file.line("a code list's title") == onItsLine(m.names[k]) + " codes list:",
          "a code list's title is not its name's");
    // Code 0 stands for values outside the set; every code's byte follows it, each with a blank.
    std::string expected{'\0', ' '};
    for (std::uint8_t c : m.codes[k])
      expected += {char(c), ' '};
    check(file.bytes(expected.size(), "a code list") == expected,
          [&] { return "the code list of category " + std::to_string(k + 1) + " is not its codes"; });
    check(file.line("a code list's end").empty(), "a code list goes on beyond its codes");
  }

  file.marker("Out and standardise check boxes states codes");
  check(file.line("the codes") == std::to_string(m.normCode) + " " + std::to_string(m.outCode),
        "the check boxes' codes are not");
  file.marker("Rigid and weak identity conditions lists for output streams in analysed teaching data sample");
  for (const auto& [title, list] : {std::pair{"Rigid identity conditions list :", &m.rigid},
                                    std::pair{"Weak identity conditions list :", &m.weak}}) {
    file.marker(title);
    std::string expected;
    if (!m.textInput)
      for (std::uint16_t v : *list)
        expected += std::to_string(v) + " ";
    check(file.line("an identity list") == expected, "an identity list is not the streams' (or not empty)");
  }

  file.marker("Quantization tree");
  const std::vector<std::uint32_t> components = m.componentsWritten();
  // Every node's heading after its number is the same.
  const std::string headingAfterNumber =
      " node nbr; next row: son, brother, leafIdx, " + onItsLine(m.names[0]) + ", " + onItsLine(m.names[1]) +
      ", " + onItsLine(m.names[2]) + ", " + onItsLine(m.names[3]) + " OptComponentNbr, fission distance";
  for (std::uint32_t i = 0; i < m.nodes.size(); ++i) {
    const Node& n = m.nodes[i];
    char number[16];
    const int digits = std::snprintf(number, sizeof number, "%5u", i);
    const std::string_view heading = file.line("a node's heading");
    check(heading.substr(0, std::size_t(digits)) == number &&
              heading.substr(std::size_t(digits)) == headingAfterNumber,
          [&] { return "node " + std::to_string(i) + "'s heading is not"; });
    const std::string_view links = file.line("a node's links");
    const Leading v = leadingIntegers(links, 8, "a node's links");
    check(links.starts_with(' ') &&
              v == std::initializer_list<std::int64_t>{n.son, n.brother, n.leafIdx, n.maxCaths[0],
                                                       n.maxCaths[1], n.maxCaths[2], n.maxCaths[3],
                                                       n.optComponent},
          [&] { return "node " + std::to_string(i) + "'s links are not"; });
    check(links.size() >= 23, "a node's links without its fission distance");
    checkReal(links.substr(links.size() - 23), n.fission, "a node's fission distance");
    check(links.substr(0, links.size() - 23).ends_with(' ') &&
              wordCount(links.substr(0, links.size() - 23)) == 8,
          "a node's links line holds more than its values");
    file.marker("Centroid:");
    for (std::uint32_t j : components) {
      const std::string_view c = file.line("a centroid");
      check(c.size() == 24 && c[0] == ' ', "a centroid line is not a blank and a real");
      checkReal(c.substr(1), n.centroid[j], "a centroid's component");
    }
  }

  if (m.leafSets) {
    file.marker("Leaf Node Sets -----------------------------------------");
    for (std::uint32_t l : m.leaves) {
      check(file.line("a leaf set") == "node nbr=" + std::to_string(l), "a leaf set's title is not its node");
      for (std::uint32_t k = m.nodes[l].lb; k <= m.nodes[l].hb; ++k)
        check(file.line("a leaf's event") == std::to_string(m.sbl[k]),
              [&] { return "leaf " + std::to_string(l) + "'s events are not those it owns"; });
    }
  }
  check(file.atEnd(), "the file goes on after its last section");
}

// A later run of the same input and events, before it reads the file.
void laterRun(const Made& m, RunContext& ctx, const std::filesystem::path& programDir) {
  ctx.input.spc_txt = !m.textInput;
  ctx.input.inpFileDir = "/home/user/events.txt";
  ctx.report.reportFileDir = (programDir / "report.txt").string();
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
  const std::filesystem::path path = platform.programDir() / "run_Tree.vqt";

  renewRunState(ctx);
  quiet.renew();
  choices.restore();
  Draw draw(data, size);
  const Made m = make(draw, ctx.form1, ctx.Form2);
  laterRun(m, ctx, platform.programDir());
  hold(m, ctx);
  {
    TextWriter out;
    out.rewrite(path);
    run::writeTreeFile(ctx, out, std::uint16_t(m.leaves.size()), std::uint16_t(m.nc));
    out.close();
  }
  const std::string file = bytesOfFile(path);
  Lines lines(file);
  checkHeader(lines, m, ctx.form1, ctx.report.reportFileDir);
  checkBody(lines, m);
  std::vector<std::string> header;
  for (Lines again(file); header.size() < std::size_t(engine::treeHeaderLineCount);)
    header.emplace_back(again.line("the header"));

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
      check(realStr(centroid1[j]) == realStr(m.nodes[1].centroid[j]) &&
                realStr(centroid2[j]) == realStr(m.nodes[2].centroid[j]),
            [&] { return "first centroid component " + std::to_string(j) + " is not the one written"; });

  // A later run restores the settings and reads the exclude set.
  renewRunState(ctx);
  quiet.renew();
  platform.dialogs().forget();
  choices.restore();
  laterRun(m, ctx, platform.programDir());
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
