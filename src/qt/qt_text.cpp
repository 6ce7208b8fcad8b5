#include "qt_text.hpp"

#include <QFontMetrics>
#include <algorithm>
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

namespace {

Size measure(const QFont& font, std::string_view text) {
  // the rectangle a label lays its plain text out in (wider texts are not wrapped, only measured)
  QRect r = QFontMetrics(font).boundingRect(0, 0, 2000, 2000, Qt::AlignLeft | Qt::AlignTop, toQ(text));
  return {r.width(), r.height()};
}

bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A font keeps this many measured texts; past it they are measured afresh.
constexpr std::size_t textsKept = 4096;

} // namespace

QtTextMetrics::FontMeasures& QtTextMetrics::measuresOf(const TFont& font) const {
  for (const auto& m : fonts_)
    if (m->font == font)
      return *m;
  auto m = std::make_unique<FontMeasures>();
  m->font = font;
  m->qfont = toQFont(font);
  const Size digits = measure(m->qfont, "0123456789");
  m->evenDigits = digits.width == measure(m->qfont, "0000000000").width &&
                  digits.width == measure(m->qfont, "9876543210").width;
  for (char d = '0'; d <= '9' && m->evenDigits; ++d)
    m->evenDigits = measure(m->qfont, std::string(1, d)).width == measure(m->qfont, "0").width;
  fonts_.push_back(std::move(m));
  return *fonts_.back();
}

Size QtTextMetrics::textExtent(std::string_view text, const TFont& font) const {
  FontMeasures& m = measuresOf(font);
  // a number of even digits measures as the same count of zeros
  const std::string key = m.evenDigits && allDigits(text) ? std::string(text.size(), '0') : std::string(text);
  if (auto it = m.texts.find(key); it != m.texts.end())
    return it->second;
  const Size size = measure(m.qfont, key);
  if (m.texts.size() < textsKept)
    m.texts.emplace(key, size);
  return size;
}

} // namespace tesmar::qt
