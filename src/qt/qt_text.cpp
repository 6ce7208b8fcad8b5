#include "qt_text.hpp"

#include <QFontMetrics>
#include <cmath>

#include "platform/text1250.hpp"

namespace tesmar::qt {

QString toQ(std::string_view cp1250) {
  return QString::fromStdString(toUtf8(cp1250));
}

std::string fromQ(const QString& text) {
  return fromUtf8(text.toStdString());
}

QString displayText(std::string_view cp1250) {
  QString text = toQ(cp1250);
  text.remove(QLatin1Char('\r'));
  return text;
}

QColor toQColor(TColor color) {
  return QColor(redOf(color), greenOf(color), blueOf(color));
}

TColor fromQColor(const QColor& color) {
  return rgb(std::uint8_t(color.red()), std::uint8_t(color.green()), std::uint8_t(color.blue()));
}

QFont toQFont(const TFont& font) {
  QFont f(toQ(font.name));
  f.setBold(font.bold);
  if (font.height < 0) {
    f.setPixelSize(-font.height);
  } else if (font.height > 0) {
    // the cell height includes the internal leading: scale by this font's own ratio of cell to size
    f.setPixelSize(font.height);
    int cell = QFontMetrics(f).height();
    f.setPixelSize(std::max(1, int(std::lround(double(font.height) * font.height / std::max(1, cell)))));
  }
  return f;
}

Size QtTextMetrics::textExtent(std::string_view text, const TFont& font) const {
  // the rectangle a label lays its plain text out in (wider texts are not wrapped, only measured)
  QRect r =
      QFontMetrics(toQFont(font)).boundingRect(0, 0, 2000, 2000, Qt::AlignLeft | Qt::AlignTop, toQ(text));
  return {r.width(), r.height()};
}

} // namespace tesmar::qt
