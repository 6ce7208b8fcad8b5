#pragma once
// The window boundary of texts, colours and fonts: the program's Windows-1250 bytes become Unicode only here,
// colours 0x00BBGGRR become QColor, and the window library's font heights become pixel sizes.
#include <QColor>
#include <QFont>
#include <QString>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/canvas.hpp"
#include "platform/text_metrics.hpp"

namespace tesmar::qt {

// Windows-1250 bytes to a QString, and back (a character the code page lacks becomes "?").
QString toQ(std::string_view cp1250);
std::string fromQ(const QString& text);

// A text for display: CR LF (and LF CR) line breaks become one LF.
QString displayText(std::string_view cp1250);

QColor toQColor(TColor color);
TColor fromQColor(const QColor& color);

// A font of the window library: a negative height is the character height in pixels, a positive one the
// height of the whole character cell.
QFont toQFont(const TFont& font);

// Texts measured as a QLabel lays them out (its size hint), so that a label the model sized to its caption
// shows the caption whole and no larger. A label that counts (an event number set on every event) would
// lay its text out once per setting: measures are kept per font, and a number is measured by its count of
// digits where the font's digits are all of one width.
class QtTextMetrics : public TextMetrics {
public:
  Size textExtent(std::string_view text, const TFont& font) const override;

private:
  struct FontMeasures {
    TFont font;
    QFont qfont;
    bool evenDigits = false;                     // every digit as wide as any other, in any order
    std::unordered_map<std::string, Size> texts; // the texts measured in this font
  };
  FontMeasures& measuresOf(const TFont& font) const;
  mutable std::vector<std::unique_ptr<FontMeasures>> fonts_;
};

} // namespace tesmar::qt
