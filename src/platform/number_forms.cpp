#include "number_forms.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>

#include "failures.hpp"
#include "real_types.hpp"

namespace tesmar {
namespace {

// The text right-aligned in width, never cut: the blanks put before it in its own storage, so that a number's
// digits made for it are not copied into a second text (a tree file writes a number so for every event of
// every leaf).
std::string paddedInPlace(std::string text, int width) {
  if (width > int(text.size()))
    text.insert(0, std::size_t(width) - text.size(), ' ');
  return text;
}

constexpr int maxDigits = 18;
constexpr int unlimited = 9999;

// A real as decimal digits: value = 0.d1d2d3... x 10^exponent, trailing zeros removed; no digits for zero.
struct Decimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

// Parses the scientific text "d.ddde[+-]x" of to_chars (or "de[+-]x") into digits and exponent. The digits
// are taken in two pieces, not a character at a time: every real a tree file or a report holds comes here.
Decimal fromScientific(std::string_view s) {
  Decimal d;
  auto e = s.find('e');
  const std::string_view mantissa = s.substr(0, e);
  d.digits += mantissa.front();
  if (mantissa.size() > 2)
    d.digits += mantissa.substr(2);
  int exp10 = 0;
  std::from_chars(s.data() + e + 1 + (s[e + 1] == '+'), s.data() + s.size(), exp10);
  d.exponent = exp10 + 1;
  return d;
}

// Parses the fixed text "iii.fff" of to_chars.
Decimal fromFixed(std::string_view s) {
  Decimal d;
  auto point = s.find('.');
  std::string_view whole = s.substr(0, point);
  std::string_view frac = point == std::string_view::npos ? std::string_view{} : s.substr(point + 1);
  d.digits = std::string(whole) + std::string(frac);
  d.exponent = int(whole.size());
  std::size_t lead = d.digits.find_first_not_of('0');
  if (lead == std::string::npos)
    lead = d.digits.size();
  d.digits.erase(0, lead);
  d.exponent -= int(lead);
  return d;
}

void stripTrailingZeros(Decimal& d) {
  const std::size_t last = d.digits.find_last_not_of('0');
  d.digits.resize(last == std::string::npos ? 0 : last + 1);
  if (d.digits.empty())
    d.exponent = 0;
}

// The library's text of a finite real in a form with `digits` digits after the point, correctly rounded
// (halves to even) from the exact binary value. A value that a double holds exactly has the same text as
// that double, which the library writes several times faster than a long double (whose form with a count of
// digits goes through printf): most reals written are floats or doubles widened.
std::string_view digitsText(char* first, char* last, long double a, std::chars_format form, int digits) {
  const double narrow = double(a);
  const std::to_chars_result r = static_cast<long double>(narrow) == a
                                     ? std::to_chars(first, last, narrow, form, digits)
                                     : std::to_chars(first, last, a, form, digits);
  return {first, r.ptr};
}

// Rounds |x| to `precision` significant digits, and to no more than `decimals` digits after the point.
Decimal toDecimal(long double x, int precision, int decimals) {
  precision = std::clamp(precision, 1, maxDigits);
  long double a = std::fabs(x);
  Decimal d;
  if (a != 0) {
    char buf[64];
    d = fromScientific(digitsText(buf, buf + sizeof buf, a, std::chars_format::scientific, precision - 1));
    if (decimals < unlimited && d.exponent + decimals < precision) {
      char fbuf[128];
      d = fromFixed(digitsText(fbuf, fbuf + sizeof fbuf, a, std::chars_format::fixed, decimals));
    }
  }
  stripTrailingZeros(d);
  d.negative = std::signbit(x) && !d.digits.empty();
  return d;
}

char digitAt(const Decimal& d, int i) { return i >= 0 && i < int(d.digits.size()) ? d.digits[i] : '0'; }

std::string exponentText(int value, int minDigits, bool plusSign) {
  std::string s = std::to_string(std::abs(value));
  if (int(s.size()) < minDigits)
    s.insert(0, minDigits - s.size(), '0');
  if (value < 0)
    return "-" + s;
  return plusSign ? "+" + s : s;
}

// "d.ddddE+xx": exactly `precision` digits in the mantissa.
std::string exponentForm(const Decimal& d, int precision, int minExpDigits, char sep) {
  std::string s = d.negative ? "-" : "";
  s += digitAt(d, 0);
  if (precision > 1) {
    s += sep;
    for (int i = 1; i < precision; ++i)
      s += digitAt(d, i);
  }
  s += 'E';
  s += exponentText(d.digits.empty() ? 0 : d.exponent - 1, std::clamp(minExpDigits, 0, 4), true);
  return s;
}

std::string generalForm(const Decimal& d, int precision, int minExpDigits, char sep) {
  if (d.digits.empty())
    return "0";
  std::string s = d.negative ? "-" : "";
  int n = int(d.digits.size());
  if (d.exponent > precision || d.exponent < -3) {
    s += d.digits[0];
    if (n > 1)
      s += sep + d.digits.substr(1);
    s += 'E' + exponentText(d.exponent - 1, std::clamp(minExpDigits, 0, 4), false);
  } else if (d.exponent <= 0) {
    s += '0';
    s += sep;
    s.append(-d.exponent, '0');
    s += d.digits;
  } else {
    for (int i = 0; i < d.exponent; ++i)
      s += digitAt(d, i);
    if (n > d.exponent)
      s += sep + d.digits.substr(d.exponent);
  }
  return s;
}

// "-iii.fff" with `decimals` digits after the separator; `thousands` (when not 0) groups the integer part.
std::string fixedForm(const Decimal& d, int decimals, char sep, char thousands) {
  std::string whole;
  for (int i = 0; i < std::max(d.exponent, 1); ++i)
    whole += d.exponent <= 0 ? '0' : digitAt(d, i);
  if (thousands)
    for (int i = int(whole.size()) - 3; i > 0; i -= 3)
      whole.insert(i, 1, thousands);
  std::string s = (d.negative ? "-" : "") + whole;
  if (decimals > 0) {
    s += sep;
    for (int i = 0; i < decimals; ++i)
      s += digitAt(d, d.exponent + i);
  }
  return s;
}

std::string writerNonFinite(long double x) {
  return std::isnan(x) ? "Nan" : x > 0 ? "+Inf" : "-Inf";
}

std::string routineNonFinite(long double x) {
  return std::isnan(x) ? "NAN" : x > 0 ? "INF" : "-INF";
}

std::string strftimeOf(const DateTime& t, const std::string& format) {
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  tm.tm_isdst = -1;
  char buf[256];
  std::size_t n = std::strftime(buf, sizeof buf, format.c_str(), &tm);
  return std::string(buf, n);
}

} // namespace

std::string padLeft(std::string_view s, int width) { return paddedInPlace(std::string(s), width); }

std::string intStr(std::int64_t v, int width) { return paddedInPlace(std::to_string(v), width); }

std::string uintStr(std::uint64_t v, int width) { return paddedInPlace(std::to_string(v), width); }

std::string realStr(long double x) { return realStr(x, 23); }

std::string realStr(long double x, int width) {
  std::string s;
  appendRealStr(s, x, width);
  return s;
}

void appendRealStr(std::string& out, long double x, int width) {
  if (!std::isfinite(x)) {
    out += padLeft(writerNonFinite(x), width);
    return;
  }
  width = std::max(width, 10);
  // width - 9 digits after the point, however wide: those past the 18 the value has are zeros
  const int significant = width - 8;
  const Decimal d = toDecimal(x, std::min(significant, maxDigits), unlimited);
  // Made in place, in one piece. A long double's decimal exponent has at most 4 digits, so the text fills the
  // width exactly.
  const std::size_t at = out.size();
  out.append(std::size_t(width), '0');
  char* s = out.data() + at;
  s[0] = d.negative ? '-' : ' ';
  s[1] = digitAt(d, 0);
  s[2] = '.';
  if (d.digits.size() > 1)
    std::copy(d.digits.begin() + 1, d.digits.end(), s + 3);
  const int exp10 = d.digits.empty() ? 0 : d.exponent - 1;
  s[width - 6] = 'E';
  s[width - 5] = exp10 < 0 ? '-' : '+';
  for (int e = std::abs(exp10), i = width - 1; e > 0; e /= 10, --i)
    s[i] = char('0' + e % 10);
}

std::string realStr(long double x, int width, int decimals) {
  if (!std::isfinite(x))
    return padLeft(writerNonFinite(x), width);
  decimals = std::clamp(decimals, 0, 64);
  return padLeft(fixedForm(toDecimal(x, maxDigits, decimals), decimals, '.', 0), width);
}

std::string floatToStrF(long double x, FloatFormat format, int precision, int digits, const NumLocale& loc) {
  if (!std::isfinite(x))
    return routineNonFinite(x);
  precision = std::clamp(precision, 1, maxDigits);
  char sep = loc.decimalSeparator;
  switch (format) {
  case FloatFormat::General:
    return generalForm(toDecimal(x, precision, unlimited), precision, digits, sep);
  case FloatFormat::Exponent:
    return exponentForm(toDecimal(x, precision, unlimited), precision, digits, sep);
  case FloatFormat::Fixed:
  case FloatFormat::Number: {
    digits = std::clamp(digits, 0, maxDigits);
    Decimal d = toDecimal(x, precision, digits);
    if (d.exponent > precision)
      return generalForm(d, precision, 0, sep);
    return fixedForm(d, digits, sep, format == FloatFormat::Number ? loc.thousandSeparator : 0);
  }
  }
  return {};
}

std::string floatToStr(long double x, const NumLocale& loc) {
  return floatToStrF(x, FloatFormat::General, 15, 0, loc);
}

std::string dateStr(const DateTime& t, const NumLocale& loc) { return strftimeOf(t, loc.shortDateFormat); }

std::string timeStr(const DateTime& t, const NumLocale& loc) { return strftimeOf(t, loc.longTimeFormat); }

std::string dateTimeStr(const DateTime& t, const NumLocale& loc) { return dateStr(t, loc) + " " + timeStr(t, loc); }

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  return s;
}

std::optional<std::int64_t> tryStrToInt64(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (!s.empty() && s.front() == '$') {
    base = 16;
    s.remove_prefix(1);
  } else if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty())
    return std::nullopt;
  std::uint64_t magnitude = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
  if (r.ec != std::errc{} || r.ptr != s.data() + s.size())
    return std::nullopt;
  if (negative) {
    if (magnitude > std::uint64_t(1) << 63)
      return std::nullopt;
    return magnitude == std::uint64_t(1) << 63 ? INT64_MIN : -std::int64_t(magnitude);
  }
  if (magnitude > std::uint64_t(INT64_MAX))
    return std::nullopt;
  return std::int64_t(magnitude);
}

std::optional<std::int32_t> tryStrToInt(std::string_view s) {
  auto v = tryStrToInt64(s);
  if (!v || *v < INT32_MIN || *v > INT32_MAX)
    return std::nullopt;
  return std::int32_t(*v);
}

std::optional<long double> tryStrToFloat(std::string_view s, const NumLocale& loc) {
  s = trimBlanks(s);
  // Accept exactly: sign, digits with one locale separator, exponent. from_chars does not know the locale
  // and takes "inf" and "nan", so the text is checked and rewritten first.
  std::string plain;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-'))
    plain += s[i++];
  bool digits = false;
  for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i, digits = true)
    plain += s[i];
  if (i < s.size() && s[i] == loc.decimalSeparator) {
    plain += '.';
    for (++i; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i, digits = true)
      plain += s[i];
  }
  if (!digits)
    return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    plain += 'e';
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
      plain += s[i++];
    bool expDigits = false;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i, expDigits = true)
      plain += s[i];
    if (!expDigits)
      return std::nullopt;
  }
  if (i != s.size())
    return std::nullopt;
  long double v = 0;
  const char* first = plain.data() + (plain[0] == '+');
  auto r = std::from_chars(first, plain.data() + plain.size(), v);
  if (r.ec == std::errc::invalid_argument)
    return std::nullopt;
  if (r.ec == std::errc::result_out_of_range) // overflow or underflow: the conversion's own failure
    return std::nullopt;
  return v;
}

std::int32_t strToInt(std::string_view s) {
  auto v = tryStrToInt(s);
  if (!v)
    throw ConvertError("'" + std::string(s) + "' is not a valid integer value");
  return *v;
}

long double strToFloat(std::string_view s, const NumLocale& loc) {
  auto v = tryStrToFloat(s, loc);
  if (!v)
    throw ConvertError("'" + std::string(s) + "' is not a valid floating point value");
  return *v;
}

} // namespace tesmar
