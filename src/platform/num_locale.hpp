#pragma once
// The user's number and date conventions, read once and passed in; the process locale is never changed, so
// nothing else in the program silently follows it.
#include <string>

namespace tesmar {

struct NumLocale {
  char decimalSeparator = '.';
  char thousandSeparator = ',';
  std::string shortDateFormat = "%Y-%m-%d"; // strftime forms
  std::string longTimeFormat = "%H:%M:%S";
};

// A local date and time, as the clock gives it.
struct DateTime {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// The conventions of the user's environment (LC_ALL, LC_NUMERIC, LC_TIME, LANG), with the fallbacks "." and
// "," where a separator is not one byte.
NumLocale userLocale();

// The current local date and time.
DateTime localNow();

} // namespace tesmar
