#include "ordered_split.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>

#include "event_tiles.hpp"
#include "measures_context.hpp"

namespace tesmar::engine {
namespace {

// Pieces per block at most (twice the most threads), and components summed by one chain unit at most: six
// independent 80-bit chains side by side keep the adder busy and still fit the 80-bit registers.
constexpr std::size_t maxPieces = 64;
// Values (events x components) a thread of a pass takes at least. A pass over gathered tiles reads its
// values in order from a few lines of memory, so a much smaller share already pays for waking a thread and
// meeting it: the many passes of a 2-means division over nodes of some thousand events then take every
// thread.
constexpr std::size_t threadShare = std::size_t(1) << 17;
constexpr std::size_t tiledThreadShare = std::size_t(1) << 14;
constexpr std::size_t chainGroup = 6;
// Pieces per thread a short list is cut into at least.
constexpr std::size_t piecesPerThread = 2;
// Events of a piece at least, unless the kernels ask for smaller pieces.
constexpr std::size_t minPiece = 256;
// Rows ahead of the one being read whose memory is asked for in advance, where a piece reads rows of events
// anywhere in the event list.
constexpr std::size_t rowsAhead = 16;

// What judging a piece found: the events placed in each set, the ties that open the piece (before its first
// event that is not a tie), and, once an event is placed, the side of the last one.
struct PieceSummary {
  std::uint32_t k1, k2, lead;
  bool settled;
  bool lastFirst;
};

// Where a piece starts in each set, and the side of the first of its opening ties.
struct PieceStart {
  std::uint64_t at1, at2;
  bool leadFirst;
};

// The opening ties alternate, starting from the side opposite to the event before the piece.
bool leadGoesFirst(bool leadFirst, std::uint32_t i) {
  return (i % 2 == 0) == leadFirst;
}

// The sides of a piece's events kept for the next pass (before = now). Another thread may judge the piece in
// the next pass: a line written here would have to travel to it, so only the lines where a side changed (few,
// once the division settles) are written.
void keepSides(Side* before, const Side* now, std::size_t n) {
  constexpr std::size_t line = 64;
  for (std::size_t i = 0; i < n; i += line) {
    const std::size_t count = std::min(line, n - i);
    if (std::memcmp(before + i, now + i, count) != 0)
      std::memcpy(before + i, now + i, count);
  }
}

// What the prefix carries from one piece to the next: the sets' counts and the side of the last event.
struct Carried {
  std::uint64_t k1 = 0, k2 = 0;
  bool previousFirst = false;
};

class Pass {
public:
  Pass(MeasuresContext& ctx, const OrderedSplit& job)
      : job_(job), list_(ctx.store.vectList), components_(ctx.measures.featureComponents),
        scratch_(ctx.kernels.split), chained_(ctx.kernels.split.chained) {
    m_ = (job.sums1 || job.sums2) ? components_.size() : 0;
    // A piece keeps 64 K values at most, and begins with a whole tile.
    piece_ = m_ > 0 ? std::clamp<std::size_t>((std::size_t(1) << 16) / m_, minPiece, 8192) : 8192;
    if (ctx.kernels.pieceEvents > 0)
      piece_ = std::min(piece_, ctx.kernels.pieceEvents);
    piece_ = std::max(piece_ - piece_ % tileEvents, tileEvents);
    // Over tiles a short list is cut into pieces as small as minPiece (below), so they do not bound the
    // threads.
    const bool tiled = job.tiles && ctx.kernels.pieceEvents == 0;
    const std::size_t allPieces = (job.n + (tiled ? minPiece : piece_) - 1) / (tiled ? minPiece : piece_);
    // Each thread takes a share worth the cost of waking it and meeting the others (with pieces made small,
    // a piece). An event's distances read all its components, even when nothing is summed.
    const std::size_t work =
        job.n * std::max<std::size_t>({m_, job.distances ? components_.size() : 0, job.judgeWork, 1});
    const std::size_t share = ctx.kernels.pieceEvents > 0 ? piece_ * std::max<std::size_t>(m_, 1)
                              : tiled                     ? tiledThreadShare
                                                          : threadShare;
    threads_ = ctx.kernels.pool.threadsFree(unsigned(
        std::clamp<std::size_t>(work / share, 1, std::min<std::size_t>(ctx.kernels.threads, allPieces))));
    // A short list is cut into at least two pieces per thread (of whole tiles, 256 events at least): each
    // member judges its own two, and one that ends first takes over the second of a member that is late, so
    // the members end its judging nearly together. More pieces would only cost more units.
    if (threads_ > 1) {
      const std::size_t even = (job.n + piecesPerThread * threads_ - 1) / (piecesPerThread * threads_);
      piece_ = std::min(piece_, std::max(even + (tileEvents - even % tileEvents) % tileEvents, minPiece));
    }
    // Eight pieces per thread in a block: the members meet once per block, and few blocks make few meetings.
    // A list of one block has only the pieces it fills: the block's closing then reads no empty ones.
    pieces_ = threads_ == 1 ? 1
                            : std::clamp<std::size_t>((job.n + piece_ - 1) / piece_, 1,
                                                      std::min<std::size_t>(maxPieces, 8 * threads_));
    blocks_ = (job.n + pieces_ * piece_ - 1) / (pieces_ * piece_);
    orderFree_ = m_ > 0 && job.tiles && job.orderFree && job.sums1 && job.sums2 &&
                 job.orderFree->sides.size() == job.n && job.orderFree->exact.size() == m_;
    // The components chained in order: those whose sums need an order.
    chained_.clear();
    for (std::size_t c = 0; c < m_; ++c)
      if (!orderFree_ || !job.orderFree->exact[c])
        chained_.push_back(std::uint32_t(c));
    // Sums that need no order are one unit (their additions are few), the chained ones groups of units, a
    // unit per group and set: the two sets' chains run side by side.
    const std::size_t chainGroups = (chained_.size() + chainGroup - 1) / chainGroup;
    sets_ = job.sums1 && job.sums2 ? 2 : 1;
    groups_ = (orderFree_ ? 1 : 0) + chainGroups * sets_;
    perGroup_ = chainGroups > 0 ? (chained_.size() + chainGroups - 1) / chainGroups : 0;
    contiguous_ = m_ > 0 && components_.back() - components_.front() + 1 == m_;

    const std::size_t slots = 2 * pieces_ * piece_;
    if (job.firstSet)
      growWorkingSpace(scratch_.ids, slots);
    // From tiles the sums read the values where they are (or each piece sums them, when no order is needed);
    // otherwise the judged events' values are kept.
    if (orderFree_) {
      unitsStride_ = memberShare<std::uint64_t>(1 + m_);
      if (scratch_.memberUnits.size() < threads_ * unitsStride_ || scratch_.unitsStride != unitsStride_)
        scratch_.memberUnits.assign(std::max(scratch_.memberUnits.size(), threads_ * unitsStride_), 0);
      scratch_.unitsStride = unitsStride_;
      pass_ = ++scratch_.passes;
      scratch_.runningUnits = job.orderFree->firstUnits;
    }
    if (job.tiles && !chained_.empty())
      growWorkingSpace(scratch_.positions, slots);
    else if (!job.tiles)
      growWorkingSpace(scratch_.columns, slots * m_);
    if (job.distances) {
      growWorkingSpace(scratch_.distances, slots);
      growWorkingSpace(scratch_.lead1, slots);
      growWorkingSpace(scratch_.lead2, slots);
    }
    growWorkingSpace(scratch_.sides, threads_ * piece_);
    growWorkingSpace(scratch_.d1, threads_ * piece_);
    growWorkingSpace(scratch_.d2, threads_ * piece_);
    growWorkingSpace(scratch_.running1, m_);
    growWorkingSpace(scratch_.running2, m_);
    for (std::size_t c = 0; c < m_; ++c) {
      scratch_.running1[c] = job.sums1 ? (*job.sums1)[components_[c]] : 0;
      scratch_.running2[c] = job.sums2 ? (*job.sums2)[components_[c]] : 0;
    }
    carried_ = {0, 0, job.previousFirst};
  }

  unsigned threads() const { return threads_; }

  // The job's intervals: in interval t the units chain, sum and scatter block t - 1 and judge the pieces of
  // block t. Whoever ends an interval's last unit places block t's pieces and opens the next interval.
  std::size_t open(std::size_t t) {
    if (t > 0 && t - 1 < blocks_)
      prefix(t - 1, starts_.data(), carried_);
    if (abort_.load(std::memory_order_relaxed) || t > blocks_)
      return 0;
    // The pieces of the last block that hold no event are not units: their summaries say so.
    for (std::size_t s = piecesIn(t); s < pieces_ && t < blocks_; ++s)
      summaries_[pieceSlot(t, s)] = {};
    const Units units = unitsOf(t);
    // A last interval of one unit (the sums of a pass that places nothing) runs here, on the thread that
    // ended the interval before, rather than making the others meet once more for it. It is a chain, not a
    // piece: it uses no member's working space.
    if (t == blocks_ && units.total() == 1) {
      unit(t, 0, 0);
      return 0;
    }
    return units.total();
  }

  // The pieces are the members' own: a member judges the same pieces pass after pass, which finds their
  // values in its cache, and their sides kept from the pass before.
  std::size_t ownedFrom(std::size_t t) const {
    const Units units = unitsOf(t);
    return units.chain + units.scatter;
  }

  void unit(std::size_t t, std::size_t u, unsigned member) {
    const Units units = unitsOf(t);
    if (u < groups_ && t > 0)
      chainComponents(t - 1, starts_.data(), u);
    else if (u < units.chain)
      chainDistances(t - 1, starts_.data(), u == groups_);
    else if (u < units.chain + units.scatter)
      scatter(t - 1, starts_.data(), u - units.chain);
    else
      judge(member, t, u - units.chain - units.scatter);
  }

  // After the job: the outcome, and the sums into the caller's vectors.
  SplitOutcome finish() {
    SplitOutcome outcome;
    if (abort_.load(std::memory_order_relaxed)) {
      // Some events' sides were kept, others not: the next pass starts afresh.
      if (orderFree_)
        job_.orderFree->forgetPasses();
      return outcome;
    }
    outcome = {
        true, carried_.k1, carried_.k2, carried_.previousFirst, runningDistances1_, runningDistances2_};
    for (std::size_t c = 0; c < m_; ++c) {
      if (orderFree_ && job_.orderFree->exact[c]) {
        // The units' sums are exact, and so are their values; the second set's units are the whole's less
        // the first's.
        const std::uint64_t first = scratch_.runningUnits[c];
        const int q = job_.orderFree->lowest[c];
        scratch_.running1[c] = fromUnits(std::int64_t(first), q);
        scratch_.running2[c] = fromUnits(std::int64_t(std::uint64_t(job_.orderFree->whole[c]) - first), q);
      }
      if (job_.sums1)
        (*job_.sums1)[components_[c]] = scratch_.running1[c];
      if (job_.sums2)
        (*job_.sums2)[components_[c]] = scratch_.running2[c];
    }
    if (orderFree_)
      job_.orderFree->firstUnits = scratch_.runningUnits;
    return outcome;
  }

private:
  // The units of interval t: the chains and the scatter of block t - 1, the pieces of block t.
  struct Units {
    std::size_t chain, scatter, judge;
    std::size_t total() const { return chain + scatter + judge; }
  };
  Units unitsOf(std::size_t t) const {
    return {t > 0 ? groups_ + (job_.distances ? 2 : 0) : 0, t > 0 && job_.firstSet ? piecesIn(t - 1) : 0,
            piecesIn(t)};
  }
  // The pieces of a block that hold events (a short list fills only the first pieces of its one block).
  std::size_t piecesIn(std::size_t block) const {
    if (block >= blocks_)
      return 0;
    const std::size_t left = job_.n - block * pieces_ * piece_;
    return std::min(pieces_, (left + piece_ - 1) / piece_);
  }

  std::size_t pieceSlot(std::size_t block, std::size_t s) const { return (block % 2) * pieces_ + s; }
  std::size_t pieceBegin(std::size_t block, std::size_t s) const { return (block * pieces_ + s) * piece_; }
  // The values of the events kept in a piece's slots, slot after slot, m_ components each.
  float* values(std::size_t slot, std::size_t at) { return &scratch_.columns[(slot * piece_ + at) * m_]; }

  // Judges one piece and keeps its events, values and distances set by set: the first set from the front
  // of the piece's slots, the second from the back, each in the order met.
  void judge(unsigned member, std::size_t block, std::size_t s) {
    const std::size_t slot = pieceSlot(block, s);
    PieceSummary& summary = summaries_[slot];
    summary = {};
    const std::size_t begin = pieceBegin(block, s);
    if (begin >= job_.n)
      return;
    const std::size_t n = std::min(piece_, job_.n - begin);
    const std::uint32_t* events = job_.events + begin;
    Side* sides = &scratch_.sides[member * piece_];
    long double* d1 = &scratch_.d1[member * piece_];
    long double* d2 = &scratch_.d2[member * piece_];
    if (!job_.classify(events, n, sides, d1, d2)) {
      abort_.store(true, std::memory_order_relaxed);
      return;
    }
    std::uint32_t* ids = job_.firstSet ? &scratch_.ids[slot * piece_] : nullptr;
    long double* distances = job_.distances ? &scratch_.distances[slot * piece_] : nullptr;
    const float* rows = list_.data();
    const std::size_t cols = list_.cols();
    std::uint32_t k1 = 0;
    std::uint32_t k2 = 0;
    std::uint32_t lead = 0;
    bool settled = false;
    bool previousFirst = false;
    // A pass that keeps nothing event by event needs only the counts: without a tie (or a side left unsure)
    // every side is first (0) or second (1), and the bytes set count the second set, eight at a time.
    const bool countsOnly = !ids && !distances && (m_ == 0 || (orderFree_ && chained_.empty())) &&
                            std::memchr(sides, int(Side::tie), n) == nullptr &&
                            std::memchr(sides, int(Side::unsure), n) == nullptr;
    if (countsOnly) {
      static_assert(sizeof(Side) == 1 && int(Side::first) == 0 && int(Side::second) == 1);
      std::size_t i = 0;
      for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, sides + i, 8);
        // Bytes of 0 or 1: the multiplication gathers their sum (at most 8) in the top byte.
        k2 += std::uint32_t((word * 0x0101010101010101u) >> 56);
      }
      for (; i < n; ++i)
        k2 += std::uint32_t(sides[i] == Side::second);
      k1 = std::uint32_t(n) - k2;
      settled = true;
      previousFirst = sides[n - 1] == Side::first;
    }
    for (std::size_t i = countsOnly ? n : 0; i < n; ++i) {
      Side side = sides[i];
      if (side == Side::tie) [[unlikely]] {
        if (!settled) {
          if (distances) {
            scratch_.lead1[slot * piece_ + lead] = d1[i];
            scratch_.lead2[slot * piece_ + lead] = d2[i];
          }
          ++lead;
          continue;
        }
        side = previousFirst ? Side::second : Side::first;
      }
      // The sides come in no order: the slot is chosen without a branch.
      settled = true;
      previousFirst = side == Side::first;
      sides[i] = side;
      const std::size_t toFirst = previousFirst;
      const std::size_t fromBack = piece_ - 1 - k2;
      const std::size_t at = fromBack ^ ((k1 ^ fromBack) & (0 - toFirst));
      k1 += std::uint32_t(toFirst);
      k2 += std::uint32_t(1 - toFirst);
      if (ids)
        ids[at] = events[i];
      if (m_ == 0 || (job_.tiles && chained_.empty())) {
      } else if (job_.tiles) {
        scratch_.positions[slot * piece_ + at] = std::uint32_t(begin + i);
      } else {
        // The rows lie all over the event list: the rows a little ahead are asked for before their turn.
        if (i + rowsAhead < n) {
          const float* later = rows + std::size_t(events[i + rowsAhead]) * cols;
          __builtin_prefetch(later + components_.front());
          __builtin_prefetch(later + components_.back());
        }
        const float* row = rows + std::size_t(events[i]) * cols;
        float* kept = values(slot, at);
        if (contiguous_)
          std::memcpy(kept, row + components_.front(), m_ * sizeof(float));
        else
          for (std::size_t c = 0; c < m_; ++c)
            kept[c] = row[components_[c]];
      }
      if (distances)
        distances[at] = previousFirst ? d1[i] : d2[i];
    }
    if (orderFree_) {
      // The units of the events that changed sides since the pass before; the opening ties' change when the
      // block is chained.
      std::uint64_t* units = memberUnits(member);
      Side* before = &job_.orderFree->sides[begin];
      addChangedUnits(job_.tiles, m_, begin, n, sides, before, job_.orderFree->scale.data(), units);
      keepSides(before + lead, sides + lead, n - lead);
    }
    summary = {k1, k2, lead, settled, previousFirst};
  }

  // Every member settles the block's opening ties and places its pieces in the sets the same way.
  void prefix(std::size_t block, PieceStart* starts, Carried& carried) const {
    for (std::size_t s = 0; s < pieces_; ++s) {
      const PieceSummary& p = summaries_[pieceSlot(block, s)];
      PieceStart& start = starts[s];
      start = {carried.k1, carried.k2, !carried.previousFirst};
      const std::uint32_t lead1 = start.leadFirst ? (p.lead + 1) / 2 : p.lead / 2;
      carried.k1 += lead1 + p.k1;
      carried.k2 += p.lead - lead1 + p.k2;
      if (p.settled)
        carried.previousFirst = p.lastFirst;
      else if (p.lead > 0)
        carried.previousFirst = leadGoesFirst(start.leadFirst, p.lead - 1);
    }
  }

  void scatter(std::size_t block, const PieceStart* starts, std::size_t s) {
    const std::size_t slot = pieceSlot(block, s);
    const PieceSummary& p = summaries_[slot];
    const std::uint32_t* events = job_.events + std::min(pieceBegin(block, s), job_.n);
    std::uint32_t* first = job_.firstSet + starts[s].at1;
    std::uint32_t* second = job_.secondSet - starts[s].at2;
    for (std::uint32_t i = 0; i < p.lead; ++i) {
      if (leadGoesFirst(starts[s].leadFirst, i))
        *first++ = events[i];
      else
        *second-- = events[i];
    }
    const std::uint32_t* ids = &scratch_.ids[slot * piece_];
    std::memcpy(first, ids, p.k1 * sizeof(std::uint32_t));
    // The second set's slots hold it in the order met from the back; written downward, it keeps that order.
    if (p.k2 > 0)
      std::memcpy(second - (p.k2 - 1), ids + piece_ - p.k2, p.k2 * sizeof(std::uint32_t));
    if (job_.distances && job_.firstDistances && job_.secondDistances)
      scatterDistances(slot, starts[s], p);
  }

  // The distances of a piece's events beside the events, as scatter places them.
  void scatterDistances(std::size_t slot, const PieceStart& start, const PieceSummary& p) {
    long double* first = job_.firstDistances + start.at1;
    long double* second = job_.secondDistances - start.at2;
    for (std::uint32_t i = 0; i < p.lead; ++i) {
      if (leadGoesFirst(start.leadFirst, i))
        *first++ = scratch_.lead1[slot * piece_ + i];
      else
        *second-- = scratch_.lead2[slot * piece_ + i];
    }
    const long double* distances = &scratch_.distances[slot * piece_];
    std::copy_n(distances, p.k1, first);
    if (p.k2 > 0)
      std::copy_n(distances + piece_ - p.k2, p.k2, second - (p.k2 - 1));
  }

  // The sums of the chained components chained_[c0, c0 + count) of one set over a block: the opening ties of
  // each piece that go to the set, then the set's values of the piece, in order. (Without order-free sums the
  // chained components are all the components, in order: chained_[i] = i.)
  void chainSet(std::size_t block, const PieceStart* starts, std::size_t c0, std::size_t count, bool first) {
    long double* running = first ? scratch_.running1.data() : scratch_.running2.data();
    const std::uint32_t* chained = chained_.data() + c0;
    long double acc[chainGroup];
    for (std::size_t k = 0; k < count; ++k)
      acc[k] = running[chained[k]];
    const float* rows = list_.data();
    const std::size_t cols = list_.cols();
    for (std::size_t s = 0; s < pieces_; ++s) {
      const std::size_t slot = pieceSlot(block, s);
      const PieceSummary& p = summaries_[slot];
      const std::size_t begin = std::min(pieceBegin(block, s), job_.n);
      for (std::uint32_t i = 0; i < p.lead; ++i)
        if (leadGoesFirst(starts[s].leadFirst, i) == first) {
          if (job_.tiles) {
            const float* tile = tileValues(job_.tiles, m_, begin + i);
            for (std::size_t k = 0; k < count; ++k)
              acc[k] += tile[chained[k] * tileEvents];
          } else {
            const float* row = rows + std::size_t(job_.events[begin + i]) * cols;
            for (std::size_t k = 0; k < count; ++k)
              acc[k] += row[components_[chained[k]]];
          }
        }
      // The first set's values lie from the front of the slots, the second's from the back.
      const std::size_t n = first ? p.k1 : p.k2;
      if (job_.tiles) {
        const std::uint32_t* at = &scratch_.positions[slot * piece_ + (first ? 0 : piece_ - 1)];
        chainTiles(acc, count, chained, at, first ? 1 : -1, n);
        continue;
      }
      const float* v = values(slot, first ? 0 : piece_ - 1) + c0;
      const std::ptrdiff_t step = first ? std::ptrdiff_t(m_) : -std::ptrdiff_t(m_);
      switch (count) {
      case 6:
        chainValues<6>(acc, v, step, n);
        break;
      case 5:
        chainValues<5>(acc, v, step, n);
        break;
      case 4:
        chainValues<4>(acc, v, step, n);
        break;
      case 3:
        chainValues<3>(acc, v, step, n);
        break;
      case 2:
        chainValues<2>(acc, v, step, n);
        break;
      default:
        chainValues<1>(acc, v, step, n);
        break;
      }
    }
    for (std::size_t k = 0; k < count; ++k)
      running[chained[k]] = acc[k];
  }

  // acc[k] += the value of component chained[k] of the events at positions at[0], at[step], ... (n of them).
  void chainTiles(long double* acc, std::size_t count, const std::uint32_t* chained, const std::uint32_t* at,
                  std::ptrdiff_t step, std::size_t n) const {
    std::size_t offsets[chainGroup];
    for (std::size_t k = 0; k < count; ++k)
      offsets[k] = chained[k] * tileEvents;
    switch (count) {
    case 6:
      chainTileValues<6>(acc, job_.tiles, m_, offsets, at, step, n);
      break;
    case 5:
      chainTileValues<5>(acc, job_.tiles, m_, offsets, at, step, n);
      break;
    case 4:
      chainTileValues<4>(acc, job_.tiles, m_, offsets, at, step, n);
      break;
    case 3:
      chainTileValues<3>(acc, job_.tiles, m_, offsets, at, step, n);
      break;
    case 2:
      chainTileValues<2>(acc, job_.tiles, m_, offsets, at, step, n);
      break;
    default:
      chainTileValues<1>(acc, job_.tiles, m_, offsets, at, step, n);
      break;
    }
  }

  template <std::size_t G>
  static void chainTileValues(long double* acc, const float* tiles, std::size_t m, const std::size_t* offsets,
                              const std::uint32_t* at, std::ptrdiff_t step, std::size_t n) {
    long double a[G];
    std::size_t off[G];
#pragma GCC unroll 8
    for (std::size_t k = 0; k < G; ++k) {
      a[k] = acc[k];
      off[k] = offsets[k];
    }
    // The values were judged on other threads: they are asked for well ahead of their turn.
    constexpr std::size_t ahead = 16;
    for (std::size_t j = 0; j < n; ++j, at += step) {
      if (j + ahead < n) {
        const float* later = tileValues(tiles, m, at[std::ptrdiff_t(ahead) * step]);
        __builtin_prefetch(later + off[0]);
        __builtin_prefetch(later + off[G - 1]);
      }
      const float* v = tileValues(tiles, m, *at);
#pragma GCC unroll 8
      for (std::size_t k = 0; k < G; ++k)
        a[k] += v[off[k]];
    }
#pragma GCC unroll 8
    for (std::size_t k = 0; k < G; ++k)
      acc[k] = a[k];
  }

  // acc[k] += v[j step + k] for j = 0, 1, ..., n - 1, the G sums side by side in the 80-bit registers.
  template <std::size_t G>
  static void chainValues(long double* acc, const float* v, std::ptrdiff_t step, std::size_t n) {
    // Unrolled, so that the sums live in registers rather than in memory.
    long double a[G];
#pragma GCC unroll 8
    for (std::size_t k = 0; k < G; ++k)
      a[k] = acc[k];
    for (std::size_t j = 0; j < n; ++j, v += step) {
#pragma GCC unroll 8
      for (std::size_t k = 0; k < G; ++k)
        a[k] += v[k];
    }
#pragma GCC unroll 8
    for (std::size_t k = 0; k < G; ++k)
      acc[k] = a[k];
  }

  // A member's change of the first set's units over the pieces it judged in this pass, in any order, after a
  // word that tells the pass: a member that judged nothing in this pass left another pass's there. Each
  // member adds into lines of its own, and the last block's chain reads one sum per member rather than one
  // per piece, while the members wait for it.
  std::uint64_t* memberUnits(unsigned member) {
    std::uint64_t* sums = &scratch_.memberUnits[member * unitsStride_];
    if (sums[0] != pass_) {
      sums[0] = pass_;
      std::fill(sums + 1, sums + 1 + m_, 0);
    }
    return sums + 1;
  }

  // The order-free sums of a block: the change of the first set's units by its opening ties, and after the
  // last block that of every member's pieces, in any order.
  void chainOrderFree(std::size_t block, const PieceStart* starts) {
    std::uint64_t* running = scratch_.runningUnits.data();
    const double* scale = job_.orderFree->scale.data();
    if (block + 1 == blocks_)
      for (std::size_t i = 0; i < threads_; ++i) {
        const std::uint64_t* sums = &scratch_.memberUnits[i * unitsStride_];
        if (sums[0] == pass_)
          for (std::size_t k = 0; k < m_; ++k)
            running[k] += sums[1 + k];
      }
    for (std::size_t s = 0; s < pieces_ && pieceBegin(block, s) < job_.n; ++s) {
      const PieceSummary& p = summaries_[pieceSlot(block, s)];
      const std::size_t begin = std::min(pieceBegin(block, s), job_.n);
      for (std::uint32_t i = 0; i < p.lead; ++i) {
        const bool first = leadGoesFirst(starts[s].leadFirst, i);
        Side& before = job_.orderFree->sides[begin + i];
        if (first == (before == Side::first))
          continue;
        before = first ? Side::first : Side::second;
        const float* values = tileValues(job_.tiles, m_, begin + i);
        for (std::size_t k = 0; k < m_; ++k) {
          const std::uint64_t units = std::uint64_t(toUnits(values[k * tileEvents], scale[k]));
          running[k] += first ? units : 0 - units;
        }
      }
    }
  }

  void chainComponents(std::size_t block, const PieceStart* starts, std::size_t unit) {
    if (orderFree_ && unit == 0) {
      chainOrderFree(block, starts);
      return;
    }
    const std::size_t chainUnit = unit - (orderFree_ ? 1 : 0);
    const std::size_t c0 = chainUnit / sets_ * perGroup_;
    const std::size_t count = std::min(perGroup_, chained_.size() - c0);
    chainSet(block, starts, c0, count, job_.sums1 && chainUnit % sets_ == 0);
  }

  // One set's distance chain over a block (each set's is a unit of its own).
  void chainDistances(std::size_t block, const PieceStart* starts, bool first) {
    long double acc = first ? runningDistances1_ : runningDistances2_;
    for (std::size_t s = 0; s < pieces_; ++s) {
      const std::size_t slot = pieceSlot(block, s);
      const PieceSummary& p = summaries_[slot];
      const long double* lead = &(first ? scratch_.lead1 : scratch_.lead2)[slot * piece_];
      for (std::uint32_t i = 0; i < p.lead; ++i)
        if (leadGoesFirst(starts[s].leadFirst, i) == first)
          acc += lead[i];
      const long double* d = &scratch_.distances[slot * piece_];
      if (first)
        for (std::size_t j = 0; j < p.k1; ++j)
          acc += d[j];
      else
        for (std::size_t j = 0; j < p.k2; ++j)
          acc += d[piece_ - 1 - j];
    }
    (first ? runningDistances1_ : runningDistances2_) = acc;
  }

  const OrderedSplit& job_;
  const FloatMatrix& list_;
  const std::vector<std::uint32_t>& components_;
  SplitScratch& scratch_;
  std::size_t m_ = 0, piece_ = 0, pieces_ = 1, blocks_ = 0, groups_ = 0, perGroup_ = 0, sets_ = 1;
  // With order-free sums: the members' sums of units, a member's share of them, and this pass's number.
  std::size_t unitsStride_ = 0;
  std::uint64_t pass_ = 0;
  bool contiguous_ = false;
  bool orderFree_ = false;
  std::vector<std::uint32_t>& chained_;
  unsigned threads_ = 1;
  // Not cleared: a block's summaries are written (by the judges of its pieces, or cleared when it opens) and
  // its starts placed before anything reads them. Clearing them with each pass would fetch, on the caller's
  // thread between two passes, the lines the members of the pass before wrote.
  std::array<PieceSummary, 2 * maxPieces> summaries_;
  std::array<PieceStart, maxPieces> starts_;
  std::atomic<bool> abort_{false};
  long double runningDistances1_ = 0, runningDistances2_ = 0;
  // Where the next block starts in the sets; after the last block, the outcome's counts.
  Carried carried_;
};

} // namespace

SplitOutcome orderedSplit(MeasuresContext& ctx, const OrderedSplit& job) {
  Pass pass(ctx, job);
  ctx.kernels.pool.run(pass.threads(),
                       {[&](std::size_t t) { return pass.open(t); },
                        [&](std::size_t t, std::size_t u, unsigned member) { pass.unit(t, u, member); },
                        [&](std::size_t t) { return pass.ownedFrom(t); }});
  return pass.finish();
}

} // namespace tesmar::engine
