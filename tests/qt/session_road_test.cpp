// The road of a session through the real widgets: an input handed over, the reading button clicked, the
// note answered and the options confirmed with their OK button while the reading waits, "Start
// quantization" clicked, and the report complete at the run's end.
#include <QPushButton>
#include <QTimer>
#include <random>

#include "gen/txt_events_gen.hpp"
#include "main/program_context.hpp"
#include "main/program_start.hpp"
#include "qt_test.hpp"

namespace tesmar {
namespace {

class FolderPlatform : public QtPlatform {
public:
  FolderPlatform(Dialogs* dialogs, std::filesystem::path dir) : QtPlatform(dialogs), dir_(std::move(dir)) {}
  std::filesystem::path programDir() const override { return dir_; }
  Size screenSize() const override { return {1920, 1080}; }

private:
  std::filesystem::path dir_;
};

// Every message is answered OK (so "Check options" is not asked for again); a save dialog gets the name of
// the file it asks for.
class RoadDialogs : public testing::RecordingDialogs {
public:
  std::optional<std::string> fileDialog(const FileDialogRequest& request) override {
    files.push_back(request);
    return request.title.find("Table2Collection") != std::string::npos ? collection : tree;
  }
  std::string collection;
  std::string tree;
};

class SessionRoadWidgets : public ::testing::Test {
protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("tesmar_road_" + std::to_string(QCoreApplication::applicationPid()));
    std::filesystem::create_directories(dir / "home");
    setenv("HOME", (dir / "home").c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(SessionRoadWidgets, FromTheHandOverToACompleteReport) {
  testing::ModalWatchdog watchdog{std::chrono::seconds(20)};
  RoadDialogs dialogs;
  dialogs.collection = (dir / "collection.txt").string();
  dialogs.tree = (dir / "events_Tree.vqt").string();
  FolderPlatform platform(&dialogs, dir);
  ProgramContext ctx(platform);
  mainwin::startProgram(ctx);
  qt::FormWindow& window = *platform.window(ctx.form1);
  Tform1& f = ctx.form1;
  const auto click = [&](const Control& c) {
    auto* button = qobject_cast<QPushButton*>(window.widgetOf(c));
    ASSERT_NE(button, nullptr) << c.name();
    QTest::mouseClick(button, Qt::LeftButton);
  };

  gen::RandomFileOptions o;
  o.count = o.rows = 60;
  o.size = o.readComponents = 16;
  o.formatNoise = false;
  std::mt19937 rng(5);
  const std::filesystem::path input = dir / "events.txt";
  gen::writeFile(input, gen::randomFile(o, rng).file);
  f.Edit2.setText("4");
  click(f.Button1);
  ASSERT_TRUE(ctx.mainWindow.optionsSelected);

  // The Data Reader's Start hands the text events file over.
  ctx.input.inpFileDir = input.string();
  ctx.report.reportFileDir = (dir / "events_Report.txt").string();
  platform.user([&] { ctx.dataReader.hooks->dataPrepare2(">TForm2.Button3Click=\"Start\">dataProcess"); });
  ASSERT_EQ(f.Button21.Caption(), "Read data");

  // While the reading waits for the options, the user confirms them with the OK button on the page.
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    if (ctx.mainWindow.reading && !ctx.mainWindow.optionsSelected && f.Button1.Visible())
      click(f.Button1);
  });
  user.start(10);
  click(f.Button21);
  user.stop();
  EXPECT_EQ(ctx.store.readEventNbr, 60u);
  ASSERT_TRUE(f.Button12.Visible());

  click(f.Button12); // the whole run runs inside its click
  EXPECT_TRUE(ctx.session.oncePerformed);
  EXPECT_TRUE(f.Button12.Enabled());
  mainwin::endProgram(ctx);

  std::string report;
  {
    TextReader r;
    r.open(dir / "events_Report.txt");
    for (int c; (c = r.get()) >= 0;)
      report += char(c);
  }
  EXPECT_NE(report.find("Vector Quantization."), std::string::npos);
  EXPECT_NE(report.find("Table 2. Totals"), std::string::npos);
  EXPECT_NE(report.find("Table 9. "), std::string::npos);
  EXPECT_NE(report.find("| Total                    60 |"), std::string::npos) << report;
  EXPECT_TRUE(std::filesystem::exists(dialogs.collection));
}

} // namespace
} // namespace tesmar
