// Combo boxes, list boxes, string grids and scroll bars.
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>

#include "kinds.hpp"
#include "qt_text.hpp"

namespace tesmar::qt {
namespace {

QWidget* makeComboBox(ControlBinding& b, QWidget* parent) {
  auto* w = new QComboBox(parent);
  QObject::connect(w, &QComboBox::activated,
                   [&b](int index) { b.user([&b, index] { b.model<ComboBox>().userSelect(index); }); });
  return w;
}

bool updateComboBox(ControlBinding& b, Prop what) {
  auto* w = b.as<QComboBox>();
  auto& cb = b.model<ComboBox>();
  switch (what) {
  case Prop::Caption:
    // the text shown while no item is chosen
    w->setPlaceholderText(toQ(cb.Caption()));
    return true;
  case Prop::Items: {
    w->clear();
    for (const auto& item : cb.Items())
      w->addItem(toQ(item));
    w->setCurrentIndex(cb.ItemIndex());
    return true;
  }
  case Prop::ItemIndex:
    w->setCurrentIndex(cb.ItemIndex());
    return true;
  default:
    return false;
  }
}

QWidget* makeListBox(ControlBinding& b, QWidget* parent) {
  auto* w = new QListWidget(parent);
  // the program's own changes are blocked, so every change of the row is the user's
  QObject::connect(w, &QListWidget::currentRowChanged,
                   [&b](int row) { b.user([&b, row] { b.model<ListBox>().userSelect(row); }); });
  return w;
}

bool updateListBox(ControlBinding& b, Prop what) {
  auto* w = b.as<QListWidget>();
  switch (what) {
  case Prop::Items:
    syncLines(
        b.shownLines, b.model<ListBox>().Items(),
        [](ControlBinding& l, const QString& line) { l.as<QListWidget>()->addItem(line); },
        [](ControlBinding& l, const QStringList& lines) {
          l.as<QListWidget>()->clear();
          l.as<QListWidget>()->addItems(lines);
        },
        b);
    w->setCurrentRow(b.model<ListBox>().ItemIndex());
    return true;
  case Prop::ItemIndex:
    w->setCurrentRow(b.model<ListBox>().ItemIndex());
    return true;
  default:
    return false;
  }
}

// Shows the whole grid: its fixed first row and column in the button face colour, every column as wide as
// its widest text and 5 pixels more. The window library draws a cell's text 2 pixels from its edge; a view's
// cell keeps a margin of the style's on either side and a pixel for the grid line, which the width adds
// so that no text is cut short.
void showCells(ControlBinding& b) {
  auto* w = b.as<QTableWidget>();
  auto& grid = b.model<StringGrid>();
  QSignalBlocker block(w);
  w->setColumnCount(grid.ColCount());
  w->setRowCount(grid.RowCount());
  QFontMetrics metrics(w->font());
  const int margins = 2 * (w->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1) + 1;
  QColor fixed = toQColor(colors::clBtnFace);
  for (int c = 0; c < grid.ColCount(); ++c) {
    int widest = 0;
    for (int r = 0; r < grid.RowCount(); ++r) {
      QString text = toQ(grid.Cell(c, r));
      QTableWidgetItem* item = w->item(r, c);
      if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled);
        if (r == 0 || c == 0)
          item->setBackground(fixed);
        w->setItem(r, c, item);
      }
      if (item->text() != text)
        item->setText(text);
      widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    w->setColumnWidth(c, widest + 5 + margins);
  }
  w->verticalHeader()->setDefaultSectionSize(metrics.height() + 4);
}

QWidget* makeStringGrid(ControlBinding&, QWidget* parent) {
  auto* w = new QTableWidget(parent);
  w->horizontalHeader()->hide();
  w->verticalHeader()->hide();
  w->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // a grid is filled cell by cell: its view is brought in step once, when the window's events next run
  w->setProperty("cellsPending", false);
  return w;
}

bool updateStringGrid(ControlBinding& b, Prop what) {
  if (what != Prop::Cells)
    return false;
  auto* w = b.as<QTableWidget>();
  if (!w->property("cellsPending").toBool()) {
    w->setProperty("cellsPending", true);
    QTimer::singleShot(0, w, [&b, w] {
      w->setProperty("cellsPending", false);
      showCells(b);
    });
  }
  return true;
}

QWidget* makeScrollBar(ControlBinding& b, QWidget* parent) {
  auto* w = new QScrollBar(parent);
  QObject::connect(w, &QScrollBar::valueChanged,
                   [&b](int value) { b.user([&b, value] { b.model<ScrollBar>().setPosition(value); }); });
  return w;
}

bool updateScrollBar(ControlBinding& b, Prop what) {
  auto* w = b.as<QScrollBar>();
  auto& sb = b.model<ScrollBar>();
  switch (what) {
  case Prop::Position:
    w->setRange(sb.Min(), sb.Max());
    w->setValue(sb.Position());
    return true;
  case Prop::Geometry:
    w->setOrientation(sb.Width() >= sb.Height() ? Qt::Horizontal : Qt::Vertical);
    return false;
  default:
    return false;
  }
}

} // namespace

const KindOps comboBoxOps{.make = makeComboBox, .update = updateComboBox, .windowColour = true};
const KindOps listBoxOps{.make = makeListBox, .update = updateListBox, .windowColour = true};
const KindOps stringGridOps{
    .make = makeStringGrid, .update = updateStringGrid, .plainClick = true, .windowColour = true};
const KindOps scrollBarOps{.make = makeScrollBar, .update = updateScrollBar};

} // namespace tesmar::qt
