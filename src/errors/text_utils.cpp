/*
 * Pure helpers that build a new string from their arguments and keep no state; the call-chain
 * functions only join text, so the caller must pass the longer chain on.
 */
#include "text_utils.hpp"

#include <algorithm>

#include "platform/number_forms.hpp"

namespace tesmar::errors {

std::string equStr(std::string_view str, std::uint16_t l) {
  return padLeft(str, l);
}

std::string delAmpers(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  // The test looks at the character before in s, not at the output, so a run of "&" loses just its
  // first: "a&&&b" gives "a&&b".
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i] != '&' || (i > 0 && s[i - 1] == '&'))
      out += s[i];
  return out;
}

std::string Q(std::string_view x) {
  return "\"" + std::string(x) + "\"";
}

std::string shortText(std::string_view s) {
  return std::string(s.substr(0, shortTextLength));
}

std::string keptOnItsLine(std::string_view text) {
  std::string line(text);
  std::replace(line.begin(), line.end(), '\n', '?');
  return line;
}

std::string buttonChain(std::string_view handler, const Control& button) {
  return ">" + std::string(handler) + "=" + Q(button.Caption());
}

std::string callChainAdd(std::string_view chain, std::string_view name) {
  return std::string(chain) + ">" + std::string(name);
}

std::string saveDialogTitle(std::string_view chain, std::string_view purpose) {
  return std::string(chain) + ">" + Q(purpose);
}

} // namespace tesmar::errors
