// The main window's plots through the real widgets: a short session read and run, with pictures of the
// window after the reading (the input-record panels) and after the run (the step plots) left in the build
// folder. A panel that should hold a curve and holds none fails the test.
#include <QImage>
#include <iostream>
#include <set>

#include "session_widgets.hpp"

namespace tesmar {
namespace {

using MainPlotsWidgets = testing::WidgetSession;

QColor qcolor(TColor c) {
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The rows of the panel's inside that hold a pixel of one of the colours: a curve spans several, a
// ceiling or a zero line one.
std::size_t curveRows(const QImage& picture, const Panel& panel, std::initializer_list<TColor> colours) {
  std::set<int> rows;
  for (int y = panel.Top() + 1; y < panel.Top() + panel.Height() - 4; ++y)
    for (int x = panel.Left() + 6; x < panel.Left() + panel.Width() - 1; ++x)
      for (TColor c : colours)
        if (picture.pixelColor(x, y) == qcolor(c))
          rows.insert(y);
  return rows.size();
}

QImage picture(qt::FormWindow& window, const std::string& name) {
  QApplication::processEvents();
  QImage image = window.content()->grab().toImage();
  const std::string path = testing::artifactPath(name);
  EXPECT_TRUE(image.save(QString::fromStdString(path)));
  std::cout << "The main window pictured in " << path << "\n";
  return image;
}

TEST_F(MainPlotsWidgets, TheStepPlotsAndTheInputPanelsHoldTheirCurves) {
  Tform1& f = ctx.form1;
  // The time constant removed over 3 events: the preprocessed event with the mean.
  f.CheckBox30.setChecked(true);
  f.Edit21.setText("3");
  handOver(30, 4);
  readData();
  ASSERT_EQ(ctx.store.readEventNbr, 30u);
  const QImage read = picture(window(), "main_window_reading.png");
  EXPECT_GE(curveRows(read, f.Panel2, {colors::clBlue}), 3u) << "the event as read";
  EXPECT_GE(curveRows(read, f.Panel4, {f.Label157.Color(), f.Label60.Color()}), 3u)
      << "the preprocessed event and the mean";

  click(f.Button12); // the whole run runs inside its click
  ASSERT_TRUE(ctx.session.oncePerformed);
  const QImage run = picture(window(), "main_window_run.png");
  const engine::StepPlots& p = ctx.plots;
  EXPECT_GE(curveRows(run, f.Panel2, {p.cl(5)}), 3u) << "distortion";
  EXPECT_GE(curveRows(run, f.Panel3, {p.cl(1), p.cl(2), p.cl(3), p.cl(4)}), 3u) << "information radius";
  EXPECT_GE(curveRows(run, f.Panel4, {p.cl(1), p.cl(2), p.cl(3), p.cl(4)}), 3u) << "recognition error";
  EXPECT_GE(curveRows(run, f.Panel7, {p.cl(1), p.cl(2), p.cl(3), p.cl(4), p.cl(5)}), 2u) << "leaf cardinals";
}

} // namespace
} // namespace tesmar
