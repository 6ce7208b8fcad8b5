/*
 * Holds addExtended, which adds a real to a sum in place, to the exact bits that the processor's
 * own long double addition gives. A table covers the edges of rounding, carrying, denormals,
 * infinities and NaNs, and long random chains then check each partial sum. Both comparisons count
 * only while the x87 control word has its default precision and rounding, which
 * extendedAdderAtDefaults reports and the last test checks.
 */
#include "engine/measures/extended_adder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/x87_control.hpp"

namespace tesmar::engine {
namespace {

// What the 80-bit adder makes of s + d.
long double adderSum(long double s, long double d) {
  // volatile keeps the compiler from folding the addition, so it happens at run time under the
  // control word then in force.
  volatile long double sum = s;
  sum = sum + d;
  return sum;
}

bool sameBits(long double a, long double b) {
  // Only ten bytes of a long double carry its value; the rest is padding with no fixed content.
  // Comparing bytes also tells -0 from 0 and lets a NaN match an identical NaN, neither of which
  // == would do.
  return std::memcmp(&a, &b, 10) == 0;
}

std::string bits(long double x) {
  unsigned char b[10];
  std::memcpy(b, &x, 10);
  std::string text;
  // The bytes lie lowest first, so going down from byte 9 prints sign and exponent before the
  // significand: 1.0L reads 3fff8000000000000000.
  for (int i = 9; i >= 0; --i)
    text += "0123456789abcdef"[b[i] >> 4], text += "0123456789abcdef"[b[i] & 15];
  return text;
}

// A real from its significand and its value's exponent: significand 2^(exponent - 63).
long double real(std::uint64_t significand, int exponent) {
  // The conversion is exact, as the significand has 64 bits. real(top, 0) is 2^63 * 2^-63 = 1, and
  // real(top + 1, -1) is 2^-1 + 2^-64.
  return std::ldexp(static_cast<long double>(significand), exponent - 63);
}

// The leading bit, which is set in the significand of every normal 80-bit real.
constexpr std::uint64_t top = std::uint64_t(1) << 63;
constexpr std::uint64_t allOnes = ~std::uint64_t(0);

TEST(ExtendedAdderTest, EachCaseGivesTheAddersBits) {
  const long double inf = std::numeric_limits<long double>::infinity();
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const long double denormal = std::numeric_limits<long double>::denorm_min() * 12345;
  const long double largest = std::numeric_limits<long double>::max();
  // The halves are exact ties. At exponent 0 the last bit is worth 2^-63, so adding real(top + 1,
  // -1) to real(top, 0) gives 1.5 + 2^-64, half a unit too much: the significand of 1.5 is even
  // and stays. From real(top + 1, 0) the same addend meets an odd significand, which goes up by
  // one.
  const struct {
    const char* what;
    long double s, d;
  } cases[] = {
      {"zeros", 0, 0},
      {"a zero sum", 0, 3.25L},
      {"a zero addend", 3.25L, 0},
      {"a negative zero", -0.0L, 0},
      {"a negative addend", 3.25L, -1.0L},
      {"a negative sum", -3.25L, 1.0L},
      {"both negative", -3.25L, -1.0L},
      {"equal exponents, a carry", 1.5L, 1.25L},
      {"the addend above the sum", 1.0L, 1000.0L},
      {"a carry into the next binade", real(allOnes - 7, 0), real(top + 9, -1)},
      {"a half, the significand even: down", real(top, 0), real(top + 1, -1)},
      {"a half, the significand odd: up", real(top + 1, 0), real(top + 1, -1)},
      {"a half ten binades down", real(top + 3, 0), real(top + 512, -10)},
      {"over a half", real(top, 0), real(top + 3, -2)},
      {"under a half", real(top + 1, 0), real(top + 1, -2)},
      {"a half with bits below it", real(top + 2, 0), real(top + 1, -63)},
      {"all ones, rounding up", real(allOnes - 1, 0), real(allOnes, -63)},
      {"all ones, nothing to round", real(allOnes - 1, 0), real(top, -63)},
      {"63 binades apart", real(top + 5, 10), real(allOnes, 10 - 63)},
      {"64 binades apart, a half", real(top + 1, 10), real(top, 10 - 64)},
      {"64 binades apart, over a half", real(top, 10), real(top + 1, 10 - 64)},
      {"65 binades apart", real(top + 1, 10), real(allOnes, 10 - 65)},
      {"far apart", 1e300L, 1e-300L},
      {"a denormal addend", std::numeric_limits<long double>::min() * 4, denormal},
      {"a denormal sum", denormal, 1e-4940L},
      {"two denormals", denormal, denormal},
      {"an infinite addend", 2.0L, inf},
      {"an infinite sum", inf, 2.0L},
      {"an infinite sum, a huge addend", inf, largest / 4},
      {"a NaN addend", 2.0L, nan},
      {"a NaN sum", nan, 2.0L},
      {"a NaN sum, a huge addend", nan, largest / 4},
      {"to infinity", largest, largest},
      {"the largest binade", largest / 2, largest / 4},
      {"the smallest normals", std::numeric_limits<long double>::min(),
       std::numeric_limits<long double>::min()},
  };
  // Under another control word a mismatch would say nothing about addExtended, so the test stops
  // here.
  ASSERT_TRUE(extendedAdderAtDefaults());
  for (const auto& c : cases) {
    long double sum = c.s;
    addExtended(sum, c.d);
    const long double expected = adderSum(c.s, c.d);
    EXPECT_TRUE(sameBits(sum, expected)) << c.what << ": " << bits(sum) << " instead of " << bits(expected);
  }
}

// Sums by value as a category's distributions take them: each event's real goes to its value's sum, each
// sum a chain in the events' order, from reals that stress the rounding in different ways. Every partial sum
// has the adder's bits.
TEST(ExtendedAdderTest, SumsByValueFollowTheAdderAtEveryStep) {
  enum class Kind { distances, spread, smallWholes, shortSignificands };
  // The fixed seed repeats the same events on every run, so a reported event number can be found
  // again.
  std::mt19937_64 rng(17);
  for (Kind kind : {Kind::distances, Kind::spread, Kind::smallWholes, Kind::shortSignificands}) {
    SCOPED_TRACE(int(kind));
    for (std::size_t values : {1u, 2u, 9u}) {
      std::vector<long double> sums(values, 0.0L), plain(values, 0.0L);
      for (int i = 0; i < 200000; ++i) {
        long double d = 0;
        switch (kind) {
        case Kind::distances: // square roots, now and then a zero
          // The 0.3 keeps the root from coming out whole, so the significands are long and most
          // additions round.
          d = rng() % 64 == 0 ? 0 : std::sqrt(static_cast<long double>(rng() % 100000) + 0.3L);
          break;
        case Kind::spread: // exponents over 200 binades
          // Setting the lowest bit rules out a zero; the powers of two run from -163 to 36.
          d = std::ldexp(static_cast<long double>(rng() | 1), int(rng() % 200) - 163);
          break;
        case Kind::smallWholes: // many ties
          d = static_cast<long double>(rng() % 16);
          break;
        case Kind::shortSignificands: // low bits cleared, halves common
          // Setting the top bit normalises the significand and the mask leaves its upper 48 bits,
          // so the part shifted out below a larger sum is often exactly a half.
          d = real((rng() | top) & ~std::uint64_t(0xffff), int(rng() % 80) - 40);
          break;
        }
        const std::size_t v = rng() % values;
        addExtended(sums[v], d);
        plain[v] += d;
        // Checked after each event, since a single wrong bit would carry into all later sums of
        // the chain; the first one ends the test.
        ASSERT_TRUE(sameBits(sums[v], plain[v]))
            << "event " << i << ": " << bits(sums[v]) << " instead of " << bits(plain[v]);
      }
    }
  }
}

// Under any other precision or rounding the adder's bits are not those of the integer rounding: the callers
// ask first.
TEST(ExtendedAdderTest, OtherControlWordsAreNotTheDefaults) {
  using tesmar::testing::X87ControlScope;
  const std::uint16_t before = X87ControlScope::read();
  const struct {
    const char* what;
    std::uint16_t field, value;
  } others[] = {{"53-bit precision", X87ControlScope::precisionField, X87ControlScope::precision53},
                {"rounding toward zero", X87ControlScope::roundingField, X87ControlScope::towardZero}};
  for (const auto& other : others) {
    bool defaults = true;
    {
      // The changed word lasts only to the closing brace, so the checks below run under the word
      // read at the start, and the second of them proves that it came back.
      const X87ControlScope changed(other.field, other.value);
      defaults = extendedAdderAtDefaults();
    }
    EXPECT_FALSE(defaults) << other.what;
    EXPECT_EQ(X87ControlScope::read(), before) << other.what;
  }
  EXPECT_TRUE(extendedAdderAtDefaults());
}

} // namespace
} // namespace tesmar::engine
