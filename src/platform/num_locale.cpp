/*
 * Reads the number and date conventions of the user's locale, and the local time. Each category is
 * opened as a locale object of its own, so the process's global locale stays unchanged; a category
 * that cannot be opened leaves the defaults of NumLocale.
 */
#include "num_locale.hpp"

#include <chrono>
#include <ctime>
#include <langinfo.h>
#include <locale.h>

namespace tesmar {
namespace {

// A separator of one byte, or the fallback when the locale gives none or a multi-byte one.
char singleByte(const char* s, char fallback) {
  return (s && s[0] && !s[1] && static_cast<unsigned char>(s[0]) < 0x80) ? s[0] : fallback;
}

} // namespace

NumLocale userLocale() {
  NumLocale loc;
  if (locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0))) {
    loc.decimalSeparator = singleByte(nl_langinfo_l(RADIXCHAR, numeric), '.');
    // The fallback must differ from the decimal separator: where that is a comma, thousands get a
    // space.
    loc.thousandSeparator = singleByte(nl_langinfo_l(THOUSEP, numeric), loc.decimalSeparator == ',' ? ' ' : ',');
    freelocale(numeric);
  }
  if (locale_t time = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0))) {
    if (const char* d = nl_langinfo_l(D_FMT, time); d && *d)
      loc.shortDateFormat = d;
    if (const char* t = nl_langinfo_l(T_FMT, time); t && *t)
      loc.longTimeFormat = t;
    freelocale(time);
  }
  return loc;
}

DateTime localNow() {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  // std::tm counts years from 1900 and months from 0.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, int(ms)};
}

} // namespace tesmar
