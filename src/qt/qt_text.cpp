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

QString withoutAccelerators(const QString& caption) {
  QString out;
  out.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
      ++i;
    out += caption[i];
  }
  return out;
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

} // namespace tesmar::qt
