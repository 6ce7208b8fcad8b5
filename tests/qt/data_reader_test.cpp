// The Data Reader through the real Qt widgets (offscreen): a generated feature file opened with Start, read
// stepwise with the Next, Back and Finish buttons, and a picture of the window with its plots left in the
// build folder.
#include <QImage>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <deque>
#include <functional>
#include <iostream>

#include "gen/speech_feature_file.hpp"
#include "qt/qt_text.hpp"
#include "qt_test.hpp"
#include "reader/reader_window.hpp"
#include "reader/stream_table.hpp"

namespace tesmar {
namespace {

// The dialogs of the reading answered: the generated file in the open dialog, Yes to Finish, OK and No
// elsewhere.
class ReadingDialogs : public testing::RecordingDialogs {
public:
  Btn show(const DialogRequest& request) override {
    testing::RecordingDialogs::show(request);
    return request.buttons.has(Btn::Yes) && request.caption == "Finish?" ? Btn::Yes
           : request.buttons.has(Btn::OK)                                ? Btn::OK
           : request.buttons.has(Btn::No)                                ? Btn::No
                                                                         : Btn::Ignore;
  }
  std::optional<std::string> fileDialog(const FileDialogRequest& request) override {
    files.push_back(request);
    return input;
  }
  std::string input;
};

class HandOver : public reader::ReaderHooks {
public:
  void dataPrepare2(std::string_view) override { ++handOvers; }
  int handOvers = 0;
};

class DataReaderWindow : public ::testing::Test {
protected:
  testing::ModalWatchdog watchdog{std::chrono::seconds(10)};
  ReadingDialogs dialogs;
  QtPlatform platform{&dialogs};
  RunContext ctx{platform};
  reader::DataReader dr{ctx};
  HandOver hooks;
  // the input and its report, in a folder of this test's own
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("tesmar-qt-reader-" + std::to_string(QCoreApplication::applicationPid()));

  void TearDown() override {
    std::error_code ec;
    ctx.report.reportFile.close();
    std::filesystem::remove_all(folder, ec);
  }

  void SetUp() override {
    std::filesystem::create_directories(folder);
    ctx.report.reportFileDir = (folder / "report.txt").string();
    // The collection file is opened with the report only until the first run has ended; this reading
    // comes after it.
    ctx.collection.perfCounter = 2;
    dr.hooks = &hooks;
    reader::bindHandlers(dr);
    platform.attach(ctx.form1); // the main window comes first, as in the program
    platform.attach(ctx.Form2);
    platform.user(ctx.Form2.OnCreate);
    ctx.Form2.Show();
  }
  QWidget* widgetOf(const Control& c) { return platform.window(ctx.Form2)->widgetOf(c); }
  void click(const Control& c) { QTest::mouseClick(widgetOf(c), Qt::LeftButton); }
};

TEST_F(DataReaderWindow, AFeatureFileReadStepwiseThroughTheWidgets) {
  gen::SpeechFileOptions o = gen::fourStreamProfile();
  o.events = 30;
  const gen::SpcFile f = gen::speechFeatureFile(o);
  const std::filesystem::path input = folder / "qt_reader_test.spc";
  gen::writeFile(input, f);
  dialogs.input = input.string();

  // What the user does at each pause of the reading, one step a pause.
  TForm2& Form2 = ctx.Form2;
  std::vector<std::string> slices;
  QImage picture;
  std::deque<std::function<void()>> steps;
  // Each step first notes the event the window shows at its pause.
  const auto step = [&](std::function<void()> act) {
    steps.push_back([&, act] {
      slices.push_back(Form2.Label22.Caption());
      act();
    });
  };
  for (int n = 0; n < 14; ++n)
    step([&] { click(Form2.Button2); }); // Next
  step([&] { click(Form2.Button1); });   // Back
  step([&] {
    picture = platform.window(Form2)->content()->grab().toImage();
    click(Form2.Button9); // Finish
  });

  // Start: the whole reading runs inside its click
  testing::atEachPause(dr, steps, [&] { click(Form2.Button3); });

  EXPECT_TRUE(steps.empty());
  ASSERT_EQ(slices.size(), 16u);
  EXPECT_EQ(slices[13], "14");
  EXPECT_EQ(slices[14], "15");
  EXPECT_EQ(slices[15], "14") << "Back shows the event before again";
  EXPECT_EQ(ctx.store.readEventNbr, 15u);
  EXPECT_EQ(hooks.handOvers, 1);
  EXPECT_FALSE(Form2.Visible());
  ASSERT_FALSE(dialogs.files.empty());
  EXPECT_EQ(dialogs.files.front().defaultExt, "spc");

  // every stream's plot box is filled with the stream's colour
  const engine::FeatureHeader& h = ctx.featureHeader;
  for (std::size_t s = 0; s < h.StreamsNbrs.size(); ++s) {
    QWidget* box = widgetOf(reader::plotBox(Form2, h.StreamsNbrs[s]));
    EXPECT_TRUE(box->autoFillBackground()) << s;
    EXPECT_EQ(box->palette().color(box->backgroundRole()),
              qt::toQColor(h.drawingsArr[s].chartColor & 0xFFFFFFu))
        << s;
  }
  // the grid's columns hold their texts whole: none is elided
  auto* grid = qobject_cast<QTableWidget*>(widgetOf(Form2.StringGrid1));
  ASSERT_NE(grid, nullptr);
  const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 1;
  for (int c = 0; c < grid->columnCount(); ++c)
    for (int r = 0; r < grid->rowCount(); ++r)
      if (const QTableWidgetItem* item = grid->item(r, c)) {
        EXPECT_GE(grid->columnWidth(c) - margins, grid->fontMetrics().horizontalAdvance(item->text()))
            << "column " << c << " row " << r;
      }

  ASSERT_FALSE(picture.isNull());
  const std::string path = testing::artifactPath("data_reader_reading.png");
  ASSERT_TRUE(picture.save(QString::fromStdString(path)));
  std::cout << "The Data Reader reading pictured in " << path << "\n";
  // the curves of the file's streams are on the canvas: the power spectrum's red, the cepstrum's orange
  auto hasColour = [&](QRect area, QColor colour) {
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (picture.pixelColor(x, y) == colour)
          return true;
    return false;
  };
  EXPECT_TRUE(hasColour(QRect(60, 285, 530, 158), QColor(255, 0, 0)));
  EXPECT_TRUE(hasColour(QRect(60, 660, 530, 158), QColor(255, 128, 0)));
  EXPECT_TRUE(hasColour(QRect(60, 96, 530, 158), QColor(0, 128, 0))) << "the wave";
}

// With graphics and step mode off the reading never waits, yet the window's messages still run while it
// reads: Finish, clicked while the reading is under way, stops it.
TEST_F(DataReaderWindow, AReadingThatNeverWaitsCanBeFinished) {
  gen::SpeechFileOptions o = gen::tinyProfile();
  o.events = 300000;
  const std::filesystem::path input = folder / "qt_reader_long.spc";
  gen::writeFile(input, gen::speechFeatureFile(o));
  dialogs.input = input.string();

  TForm2& Form2 = ctx.Form2;
  bool graphicsOff = false;
  std::int64_t finishedAt = -1;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    if (!dr.run.running || finishedAt >= 0)
      return;
    if (!graphicsOff && dr.run.waiting) {
      graphicsOff = true;
      click(Form2.CheckBox1); // "Show graphics" off, and step mode with it
    } else if (graphicsOff && dr.run.i > 0) {
      finishedAt = dr.run.i;
      click(Form2.Button9); // Finish, answered Yes
    }
  });
  user.start(0);
  click(Form2.Button3); // Start
  user.stop();

  ASSERT_TRUE(graphicsOff);
  ASSERT_GT(finishedAt, 0) << "no message ran while the reading went on";
  EXPECT_LT(ctx.store.readEventNbr, o.events);
  EXPECT_LE(ctx.store.readEventNbr, std::uint32_t(finishedAt) + 1);
  EXPECT_EQ(hooks.handOvers, 1);
}

} // namespace
} // namespace tesmar
