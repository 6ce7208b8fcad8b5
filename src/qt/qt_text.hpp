#pragma once
// The window boundary of texts, colours and fonts: the program's Windows-1250 bytes become Unicode only here,
// colours 0x00BBGGRR become QColor, and the window library's font heights become pixel sizes.
#include <QColor>
#include <QFont>
#include <QString>
#include <string>
#include <string_view>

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
// shows the caption whole and no larger.
class QtTextMetrics : public TextMetrics {
public:
  Size textExtent(std::string_view text, const TFont& font) const override;
};

} // namespace tesmar::qt
