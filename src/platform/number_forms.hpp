#pragma once
// The program's number texts, in one place.
//
// The text writer's forms (files written with a field width) always use ".": an integer plain or
// right-aligned in a width; a real without width in the 23-character scientific form
// " d.ddddddddddddddE+dddd"; a real in a width in the same form with (width - 9) decimals, widths under 10
// counting as 10; a real with a width and decimals in fixed notation.
//
// The formatting routines (reals converted with a precision) use the locale's decimal separator: general,
// exponent, fixed and number (with thousands separators) forms.
//
// Every rounding to a count of digits is correct to the exact binary value, halves to even. At most 18
// significant digits are produced (the precision of the 80-bit real); further digits are zeros.
// Infinities and NaN are written "+Inf", "-Inf", "Nan" by the text writer and "INF", "-INF", "NAN" by the
// formatting routines.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "num_locale.hpp"

namespace tesmar {

// Text writer.
std::string intStr(std::int64_t v, int width = 0);
std::string uintStr(std::uint64_t v, int width = 0);
std::string realStr(long double x);            // 23-character scientific form
std::string realStr(long double x, int width); // scientific with width - 9 decimals
// realStr's scientific form appended to out: a line of a tree file, a real on every one, made in one piece.
void appendRealStr(std::string& out, long double x, int width = 23);
std::string realStr(long double x, int width, int decimals); // fixed
std::string padLeft(std::string_view s, int width);          // right-aligned in width, never cut

// Formatting routines.
enum class FloatFormat { General, Exponent, Fixed, Number };

// precision: significant digits (1..18). digits: for Exponent and General the least number of exponent
// digits (0..4); for Fixed and Number the decimals (0..18). Fixed and Number fall back to the general form
// when the value has more integer digits than the precision.
std::string floatToStrF(long double x, FloatFormat format, int precision, int digits, const NumLocale& loc);
std::string floatToStr(long double x, const NumLocale& loc); // general form, 15 digits

std::string dateStr(const DateTime& t, const NumLocale& loc);
std::string timeStr(const DateTime& t, const NumLocale& loc);
std::string dateTimeStr(const DateTime& t, const NumLocale& loc); // short date, one blank, long time

// Number texts typed by the user. Integers: leading blanks, a sign, decimal digits or "$" / "0x" hex, and
// nothing after. Reals: blanks around, a sign, digits with the locale's decimal separator, an optional
// exponent.
std::optional<std::int64_t> tryStrToInt64(std::string_view s);
std::optional<std::int32_t> tryStrToInt(std::string_view s);
std::optional<long double> tryStrToFloat(std::string_view s, const NumLocale& loc);
std::int32_t strToInt(std::string_view s);                       // ConvertError when not an integer
long double strToFloat(std::string_view s, const NumLocale& loc); // ConvertError when not a number
// s without the blanks and tabs around it.
std::string_view trimBlanks(std::string_view s);

} // namespace tesmar
