/*
 * Reduces a caption to the text a label shows, then measures that text, so marker characters never
 * widen the label.
 */
#include "text_metrics.hpp"

namespace tesmar {

std::string labelText(std::string_view caption) {
  // most captions (numbers set on every event among them) have neither
  if (caption.find_first_of("\r&") == std::string_view::npos)
    return std::string(caption);
  std::string lines;
  for (char c : caption)
    if (c != '\r')
      lines += c;
  std::string text;
  text.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // "A&&B" gives "A&B": the second "&" is added unexamined; a final "&" marks nothing and stays.
    if (lines[i] == '&' && i + 1 < lines.size())
      ++i;
    text += lines[i];
  }
  return text;
}

Size labelSize(std::string_view caption, const TFont& font, const TextMetrics& metrics) {
  std::string text = labelText(caption);
  // Tested after the reduction, so a caption of only CRs also measures as a blank.
  return metrics.textExtent(text.empty() ? " " : text, font);
}

} // namespace tesmar
