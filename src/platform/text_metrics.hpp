#pragma once
// How large a text shows in a font. The window library sizes a label to its caption whenever the caption or
// the font changes; the model asks the platform's measure for that size, so that code which places a label
// by its Width or Height (right-aligning it, or stacking it above another control) sees the size shown.
#include <string>
#include <string_view>

#include "canvas.hpp"

namespace tesmar {

class TextMetrics {
public:
  virtual ~TextMetrics() = default;
  // The extent of a text of one or more lines, "\n" between them, as a label in that font shows it.
  virtual Size textExtent(std::string_view text, const TFont& font) const = 0;
};

// The text a label shows for its caption: an "&" marks the next character as the accelerator and is not
// shown ("&&" shows one "&"); a line break (CR LF or LF) is one "\n".
std::string labelText(std::string_view caption);

// The size of a label sized to its caption. An empty caption measures as one blank, as the window library
// measures it, so that an empty label keeps the height of a line.
Size labelSize(std::string_view caption, const TFont& font, const TextMetrics& metrics);

} // namespace tesmar
