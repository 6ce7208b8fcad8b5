#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failures.hpp"
#include "platform/number_forms.hpp"

namespace tesmar {
namespace {

constexpr long double inf = std::numeric_limits<long double>::infinity();
constexpr long double nan = std::numeric_limits<long double>::quiet_NaN();

TEST(TextWriterForms, Integers) {
  EXPECT_EQ(intStr(42), "42");
  EXPECT_EQ(intStr(-7, 5), "   -7");
  EXPECT_EQ(intStr(123456, 3), "123456");
  EXPECT_EQ(intStr(0, 2), " 0");
  EXPECT_EQ(uintStr(4294967295u), "4294967295");
  EXPECT_EQ(padLeft("ab", 5), "   ab");
  EXPECT_EQ(padLeft("abcdef", 3), "abcdef");
}

TEST(TextWriterForms, RealsInTheScientificForm) {
  struct Case {
    long double x;
    int width; // 0: without width
    const char* expected;
  } cases[] = {
      {1, 0, " 1.00000000000000E+0000"},
      {-123.456L, 0, "-1.23456000000000E+0002"},
      {0, 0, " 0.00000000000000E+0000"},
      {-0.0L, 0, " 0.00000000000000E+0000"},
      {0.1L, 0, " 1.00000000000000E-0001"},
      {2.0L / 3, 0, " 6.66666666666667E-0001"},
      {1e600L, 0, " 1.00000000000000E+0600"},
      {-1.5e-4000L, 0, "-1.50000000000000E-4000"},
      {inf, 0, "                   +Inf"},
      {-inf, 0, "                   -Inf"},
      {nan, 0, "                    Nan"},
      {12.34L, 6, " 1.2E+0001"}, // widths under 10 count as 10
      {1234.56L, 12, " 1.235E+0003"},
      {9.99L, 10, " 1.0E+0001"}, // the rounding carry moves the exponent
      {-5, 10, "-5.0E+0000"},
      // width - 9 decimals however wide; past 18 significant digits they are zeros
      {2.0L / 3, 26, " 6.66666666666666667E-0001"},
      {2.0L / 3, 27, " 6.666666666666666670E-0001"},
      {2.0L / 3, 28, " 6.6666666666666666700E-0001"},
      {1, 30, " 1.000000000000000000000E+0000"},
      {-0.125L, 40, "-1.2500000000000000000000000000000E-0001"},
      {inf, 6, "  +Inf"},
  };
  for (auto c : cases) {
    std::string got = c.width ? realStr(c.x, c.width) : realStr(c.x);
    EXPECT_EQ(got, c.expected) << double(c.x) << " width " << c.width;
    // the same text appended to a line
    std::string line = " 12";
    if (c.width)
      appendRealStr(line, c.x, c.width);
    else
      appendRealStr(line, c.x);
    EXPECT_EQ(line, std::string(" 12") + c.expected) << double(c.x) << " width " << c.width;
  }
}

// The scientific form of a tree file's reals at the edges of the two kinds of real the program writes
// (doubles and floats widened, and reals only a long double holds): zeros, the smallest and largest values,
// exact halves between two 15-digit texts (to even), and carries.
TEST(TextWriterForms, RealsInTheScientificFormAtTheEdges) {
  struct Case {
    long double x;
    const char* expected;
  } cases[] = {
      {0.0L, " 0.00000000000000E+0000"},
      {-0.0L, " 0.00000000000000E+0000"},
      {std::numeric_limits<double>::denorm_min(), " 4.94065645841247E-0324"},
      {-std::numeric_limits<double>::denorm_min(), "-4.94065645841247E-0324"},
      {std::numeric_limits<double>::min(), " 2.22507385850720E-0308"},
      {std::numeric_limits<double>::max(), " 1.79769313486232E+0308"},
      {std::numeric_limits<long double>::denorm_min(), " 3.64519953188247E-4951"},
      {std::numeric_limits<long double>::min(), " 3.36210314311209E-4932"},
      {std::numeric_limits<long double>::max(), " 1.18973149535723E+4932"},
      {-std::numeric_limits<long double>::max(), "-1.18973149535723E+4932"},
      {1000000000000005.0L, " 1.00000000000000E+0015"}, // halves to even, in a double
      {1000000000000015.0L, " 1.00000000000002E+0015"},
      {-1000000000000025.0L, "-1.00000000000002E+0015"},
      {10000000000000050000.0L, " 1.00000000000000E+0019"}, // and in a long double only
      {10000000000000150000.0L, " 1.00000000000002E+0019"},
      {10000000000000050001.0L, " 1.00000000000001E+0019"},
      {0.1f, " 1.00000001490116E-0001"},
      {0.1, " 1.00000000000000E-0001"},
      {9.999999999999996L, " 1.00000000000000E+0001"},
      {99999999999999.95L, " 9.99999999999999E+0013"},
      {123456789012345678.0L, " 1.23456789012346E+0017"},
  };
  for (auto c : cases)
    EXPECT_EQ(realStr(c.x), c.expected) << double(c.x);
}

// Any real, in any width, has the digits of the C library's exact conversion: floats and doubles widened,
// reals of every exponent with all 64 bits of a long double, and exact halves at the last digit kept.
TEST(TextWriterForms, RealsInTheScientificFormHaveTheExactDigits) {
  std::mt19937_64 random(20261216);
  std::vector<long double> values;
  for (int i = 0; i < 4000; ++i) {
    const std::uint64_t bits = random();
    values.push_back(std::bit_cast<float>(std::uint32_t(bits)));
    values.push_back(std::bit_cast<double>(bits));
    values.push_back(std::ldexp(static_cast<long double>(bits | std::uint64_t(1) << 63),
                                int(random() % 32000) - 16000 - 63));
    // exact halves at the 15th digit, in a double and in a long double only, and at the 18th
    const std::uint64_t n15 = random() % 900000000000000 + 100000000000000;
    values.push_back(static_cast<long double>(n15 * 10 + 5));
    values.push_back(static_cast<long double>((n15 * 10 + 5) * 1000));
    const std::uint64_t n18 = random() % 900000000000000000 + 100000000000000000;
    values.push_back(static_cast<long double>(n18 * 10 + 5));
  }
  for (long double x : values) {
    if (!std::isfinite(x))
      continue;
    for (int width : {23, 10, 26}) {
      char c[80];
      std::snprintf(c, sizeof c, "%+.*Le", width - 9, std::fabs(x));
      const std::string_view exact(c);
      const std::size_t e = exact.find('e');
      const int exp10 = std::atoi(c + e + 1);
      char expected[80];
      std::snprintf(expected, sizeof expected, "%c%.*sE%c%04d", std::signbit(x) && x != 0 ? '-' : ' ',
                    int(e - 1), c + 1, exp10 < 0 ? '-' : '+', std::abs(exp10));
      ASSERT_EQ(realStr(x, width), expected) << std::hexfloat << x;
    }
  }
}

TEST(TextWriterForms, RealsInFixedNotation) {
  struct Case {
    long double x;
    int width, decimals;
    const char* expected;
  } cases[] = {
      {3.14159L, 10, 3, "     3.142"},
      {1234567.891L, 7, 3, "1234567.891"},
      {2.0L / 3, 0, 3, "0.667"},
      {-0.0004L, 0, 3, "0.000"}, // a value that rounds to zero has no sign
      {-2.5L, 6, 0, "    -2"},   // halves to even
      {0.125L, 0, 2, "0.12"},
      {0.375L, 0, 2, "0.38"},
      {1e20L, 0, 1, "100000000000000000000.0"},
      {-1.5L, 5, 1, " -1.5"},
      {nan, 5, 2, "  Nan"},
      {-inf, 0, 2, "-Inf"},
  };
  for (auto c : cases)
    EXPECT_EQ(realStr(c.x, c.width, c.decimals), c.expected) << double(c.x);
}

// The fixed form, in any width and with any count of decimals, has the C library's exact digits wherever it
// shows no more than the 18 significant digits a long double holds; past them, the C library's 18 digits
// rounded, then zeros. A value that rounds to zero has no sign. Floats and doubles widened, reals with all 64
// bits of a long double, and exact halves at the last decimal kept (to even).
TEST(TextWriterForms, RealsInFixedNotationHaveTheExactDigits) {
  struct Value {
    long double x;
    int decimals;
  };
  std::mt19937_64 random(20261217);
  std::vector<Value> values;
  auto decimalsUpTo = [&](int most) { return int(random() % std::uint64_t(most + 1)); };
  for (int i = 0; i < 3000; ++i) {
    const std::uint64_t bits = random();
    values.push_back({std::bit_cast<float>(std::uint32_t(bits)), decimalsUpTo(20)});
    values.push_back({std::bit_cast<double>(bits), decimalsUpTo(20)});
    values.push_back({std::ldexp(static_cast<long double>(bits | std::uint64_t(1) << 63),
                                 int(random() % 160) - 80 - 63),
                      decimalsUpTo(24)});
    // a half at the last decimal kept: n + k / 2^(d + 1) with k odd, d decimals
    const int d = decimalsUpTo(2);
    const std::uint64_t k = (random() % (std::uint64_t(1) << d)) * 2 + 1;
    const long double n = static_cast<long double>(random() % 100000000000000);
    values.push_back({(random() % 2 ? -1 : 1) * (n + std::ldexp(static_cast<long double>(k), -(d + 1))), d});
  }
  std::vector<char> exact(5000);
  for (const auto [x, decimals] : values) {
    if (!std::isfinite(x))
      continue;
    std::snprintf(exact.data(), exact.size(), "%.*Lf", decimals, std::fabs(x));
    std::string digits(exact.data());
    const std::size_t first = digits.find_first_not_of("0.");
    const auto significant =
        first == std::string::npos ? 0 : std::count_if(digits.begin() + std::ptrdiff_t(first), digits.end(),
                                                       [](char c) { return c != '.'; });
    if (significant > 18) {
      // the 18 digits rounded, each in its place, zeros after them
      char scientific[64];
      std::snprintf(scientific, sizeof scientific, "%.17Le", std::fabs(x));
      std::string mantissa(scientific, 1);
      mantissa.append(scientific + 2, 17);
      const int exp10 = std::atoi(std::strchr(scientific, 'e') + 1);
      digits.clear();
      for (int power = std::max(exp10, 0); power >= -decimals; --power) {
        if (power == -1)
          digits += '.';
        const int at = exp10 - power;
        digits += at >= 0 && at < 18 ? mantissa[std::size_t(at)] : '0';
      }
    }
    const bool zero = digits.find_first_not_of("0.") == std::string::npos;
    const std::string expected = (std::signbit(x) && !zero ? "-" : "") + digits;
    for (int width : {0, 12, 40})
      ASSERT_EQ(realStr(x, width, decimals), padLeft(expected, width))
          << std::hexfloat << x << " with " << decimals << " decimals";
  }
}

TEST(FormattingRoutines, EachFormWithTheLocalesSeparator) {
  NumLocale dot;
  NumLocale comma{',', ' ', "%d.%m.%Y", "%H:%M:%S"};
  using enum FloatFormat;
  struct Case {
    long double x;
    FloatFormat format;
    int precision, digits;
    const NumLocale& loc;
    const char* expected;
  } cases[] = {
      {1234.5678L, Exponent, 6, 2, dot, "1.23457E+03"},
      {-0.001234567L, Exponent, 6, 2, comma, "-1,23457E-03"},
      {0, Exponent, 6, 2, dot, "0.00000E+00"},
      {0.25L, Exponent, 6, 0, dot, "2.50000E-1"},
      {2.5L, Exponent, 6, 0, dot, "2.50000E+0"},
      {1.7e308L, Exponent, 6, 0, dot, "1.70000E+308"},
      {123.0L, Exponent, 6, 1, dot, "1.23000E+2"},
      {0.1234L, Fixed, 10, 3, comma, "0,123"},
      {123456.789L, Fixed, 7, 3, dot, "123456.800"}, // precision first, then the decimals
      {1234567, Fixed, 7, 0, dot, "1234567"},
      {12345678, Fixed, 7, 0, dot, "1.234568E7"}, // more integer digits than the precision
      {2.5L, Fixed, 15, 0, dot, "2"},
      {3.5L, Fixed, 15, 0, dot, "4"},
      {-1.5L, Fixed, 15, 0, dot, "-2"},
      {-0.0001L, Fixed, 10, 3, dot, "0.000"},
      {0.0012345L, Fixed, 3, 6, dot, "0.001230"},
      {9.9996L, Fixed, 4, 3, dot, "10.000"},
      {1234567.891L, Number, 15, 2, dot, "1,234,567.89"},
      {1234567.891L, Number, 15, 2, comma, "1 234 567,89"},
      {999.5L, Number, 6, 4, dot, "999.5000"},
      {-1234.5L, Number, 6, 4, dot, "-1,234.5000"},
      {0.1L, General, 15, 0, dot, "0.1"},
      {1e20L, General, 15, 0, dot, "1E20"},
      {1.5e-10L, General, 15, 0, dot, "1.5E-10"},
      {0.0001L, General, 15, 0, dot, "0.0001"},
      {0.00001L, General, 15, 0, dot, "1E-5"},
      {123.456L, General, 15, 0, dot, "123.456"},
      {-2, General, 15, 0, dot, "-2"},
      {0, General, 15, 0, dot, "0"},
      {1.0L / 3, General, 15, 0, dot, "0.333333333333333"},
      {1e15L, General, 15, 0, dot, "1E15"},
      {999999999999999.0L, General, 15, 0, dot, "999999999999999"},
      {1.5L, General, 5, 0, comma, "1,5"},
      {1e-7L, General, 5, 2, dot, "1E-07"},
      {inf, Fixed, 10, 3, dot, "INF"},
      {-inf, Exponent, 6, 2, dot, "-INF"},
      {nan, General, 15, 0, dot, "NAN"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(floatToStrF(c.x, c.format, c.precision, c.digits, c.loc), c.expected) << double(c.x);
  EXPECT_EQ(floatToStr(0.5L, dot), "0.5");
}

TEST(FormattingRoutines, DateAndTimeAreShortDateBlankLongTime) {
  DateTime t{2026, 12, 14, 9, 5, 3, 250};
  EXPECT_EQ(dateTimeStr(t, NumLocale{}), "2026-12-14 09:05:03");
  EXPECT_EQ(dateTimeStr(t, NumLocale{',', ' ', "%d.%m.%Y", "%H:%M:%S"}), "14.12.2026 09:05:03");
  EXPECT_EQ(dateTimeStr(t, NumLocale{'.', ',', "%m/%d/%Y", "%I:%M:%S %p"}), "12/14/2026 09:05:03 AM");
}

TEST(TypedNumbers, IntegersAsTheUserWritesThem) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> expected;
  } cases[] = {
      {"12", 12},          {" 12", 12},       {"+7", 7},           {"-5", -5},
      {"$1F", 31},         {"0x10", 16},      {"12 ", std::nullopt}, {"", std::nullopt},
      {"abc", std::nullopt}, {"1.5", std::nullopt}, {"2147483648", std::nullopt}, {"-2147483648", INT32_MIN},
      {"-", std::nullopt},
  };
  for (auto c : cases)
    EXPECT_EQ(tryStrToInt(c.text), c.expected) << c.text;
  EXPECT_EQ(tryStrToInt64("9223372036854775807"), INT64_MAX);
  EXPECT_EQ(tryStrToInt64("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(tryStrToInt64("9223372036854775808"), std::nullopt);
  EXPECT_THROW(strToInt("x1"), ConvertError);
}

TEST(TypedNumbers, RealsWithTheLocalesSeparatorOnly) {
  NumLocale dot;
  NumLocale comma{',', ' ', "", ""};
  struct Case {
    const char* text;
    const NumLocale& loc;
    std::optional<long double> expected;
  } cases[] = {
      {"1.5", dot, 1.5L},   {"1,5", comma, 1.5L},        {"1.5", comma, std::nullopt}, {" 2 ", dot, 2.0L},
      {"1e3", dot, 1000.0L}, {"-.5", dot, -0.5L},        {"+3", dot, 3.0L},            {"", dot, std::nullopt},
      {"inf", dot, std::nullopt}, {"nan", dot, std::nullopt}, {"1e", dot, std::nullopt}, {"1.2.3", dot, std::nullopt},
      {"0x10", dot, std::nullopt}, {"1e99999", dot, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tryStrToFloat(c.text, c.loc), c.expected) << c.text;
  EXPECT_THROW(strToFloat("x", dot), ConvertError);
}

} // namespace
} // namespace tesmar
