#pragma once
// A session through the real widgets, in a program folder of the test's own: the options confirmed with
// their OK button, a text events file handed over, the reading button clicked with the options confirmed
// while the reading waits, and "Start quantization" clicked.
#include <QAbstractButton>
#include <QFileDialog>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <random>

#include "gen/txt_events_gen.hpp"
#include "main/program_start.hpp"
#include "main/state/program_context.hpp"
#include "qt/qt_dialogs.hpp"
#include "qt_test.hpp"
#include "reader/reading_run.hpp"
#include "support/file_text.hpp"

namespace tesmar::testing {

// The Qt platform with the program's folder where the test wants it.
class FolderPlatform : public QtPlatform {
public:
  FolderPlatform(Dialogs* dialogs, std::filesystem::path dir) : QtPlatform(dialogs), dir_(std::move(dir)) {}
  std::filesystem::path programDir() const override { return dir_; }
  // The screen the windows were laid out for: the Data Reader's start then has no message on it.
  Size screenSize() const override { return {1920, 1080}; }

private:
  std::filesystem::path dir_;
};

// Every message is answered OK where it offers OK (so "Check options" is not asked for again), No where it
// asks Yes or No; an open dialog chooses `input`; a save dialog gets the name of the file it asks for, or
// keeps the name it proposes when the test names none.
class RoadDialogs : public RecordingDialogs {
public:
  Btn show(const DialogRequest& request) override {
    shown.push_back(request);
    return request.buttons.has(Btn::OK) || !request.buttons.has(Btn::No) ? Btn::OK : Btn::No;
  }
  std::optional<std::string> fileDialog(const FileDialogRequest& request) override {
    files.push_back(request);
    if (!request.save && realOpenDialog)
      return chooseInReal(request);
    if (!request.save && !input.empty())
      return input;
    const std::string& chosen = request.title.find("Report file saving path") != std::string::npos ? report
                                : request.title.find("Table2Collection") != std::string::npos ? collection
                                                                                              : tree;
    return chosen.empty() ? request.fileName : chosen;
  }
  // The open dialog is the real one, where the user picks `input` under the filter of its extension; the
  // folder it showed is kept.
  std::optional<std::string> chooseInReal(const FileDialogRequest& request) {
    QTimer::singleShot(0, [this] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) {
        ADD_FAILURE() << "no file dialog";
        return;
      }
      openDialogFolder = dialog->directory().absolutePath().toStdString();
      const QString extension = QString::fromStdString(std::filesystem::path(input).extension().string());
      for (const QString& filter : dialog->nameFilters())
        if (filter.contains(extension))
          dialog->selectNameFilter(filter);
      dialog->selectFile(QString::fromStdString(input));
      QMetaObject::invokeMethod(dialog, "accept");
    });
    return real.fileDialog(request);
  }
  bool realOpenDialog = false;
  std::string openDialogFolder;
  qt::QtDialogs real;
  std::string input;
  std::string collection;
  std::string tree;
  std::string report;
};

class WidgetSession : public ::testing::Test {
protected:
  void SetUp() override {
    dialogs.collection = (dir / "collection.txt").string();
    dialogs.tree = (dir / "events_Tree.vqt").string();
    mainwin::startProgram(ctx);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  qt::FormWindow& window() { return *platform.window(ctx.form1); }
  void click(const Control& c) { clickOn(window(), c); }
  // A click on a control of either window: its button, check box or radio button.
  static void clickOn(qt::FormWindow& w, const Control& c) {
    auto* button = qobject_cast<QAbstractButton*>(w.widgetOf(c));
    ASSERT_NE(button, nullptr) << c.name();
    // a check box takes the click on its box, whatever the width of its widget
    const bool push = qobject_cast<QPushButton*>(button) != nullptr;
    QTest::mouseClick(button, Qt::LeftButton, {},
                      push ? button->rect().center() : QPoint(8, button->height() / 2));
  }
  // A command of the main window's menu bar.
  void clickMenu(const MenuItem& item) {
    QMenuBar* bar = window().menuBar();
    QAction* action = window().binding(item)->action;
    ASSERT_NE(action, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
  }
  // "Start quantization", the whole run inside its click.
  void run() {
    ASSERT_TRUE(ctx.form1.Button12.Visible());
    click(ctx.form1.Button12);
    EXPECT_TRUE(ctx.session.oncePerformed);
  }
  static void expectComplete(const std::filesystem::path& report, std::string_view events) {
    ASSERT_TRUE(std::filesystem::exists(report)) << report;
    const std::string text = testing::readFile(report);
    EXPECT_NE(text.find("Table 2. Totals"), std::string::npos) << report;
    EXPECT_NE(text.find("Table 9. "), std::string::npos) << report;
    EXPECT_NE(text.find(events), std::string::npos) << report;
  }

  // A text events file of `events` events of 16 components, the options confirmed with `groups` groups,
  // and the file handed over as the Data Reader's Start does: the report in the program's folder, or, when
  // the user chose it, in the folder of the report path.
  void handOver(std::uint32_t events, int groups, bool reportFolderChosen = false) {
    gen::RandomFileOptions o;
    o.count = o.rows = events;
    o.size = o.readComponents = 16;
    o.formatNoise = false;
    std::mt19937 rng(5);
    const std::filesystem::path input = dir / "events.txt";
    gen::writeFile(input, gen::randomFile(o, rng).file);
    ctx.form1.Edit2.setText(std::to_string(groups));
    click(ctx.form1.Button1);
    ASSERT_TRUE(ctx.mainWindow.optionsSelected);
    ctx.input.inpFileDir = input.string();
    ctx.report.reportFileDir = reportFolderChosen
                                   ? reader::reportNameFor(ctx.report.reportFileDir, input.string())
                                   : (dir / "events_Report.txt").string();
    platform.user([&] { ctx.dataReader.hooks->dataPrepare2(">TForm2.Button3Click=\"Start\">dataProcess"); });
    ASSERT_EQ(ctx.form1.Button21.Caption(), "Read data");
  }

  // The reading button; while the reading waits for the options, the user confirms them with the OK
  // button on the page.
  void readData() {
    Tform1& f = ctx.form1;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      if (ctx.mainWindow.reading && !ctx.mainWindow.optionsSelected && f.Button1.Visible())
        click(f.Button1);
    });
    user.start(10);
    click(f.Button21);
    user.stop();
  }

  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("tesmar_road_" + std::to_string(QCoreApplication::applicationPid()));
  // The user's home inside the folder, before the program's state is made.
  const bool homeMade = [this] {
    std::filesystem::create_directories(dir / "home");
    return setenv("HOME", (dir / "home").c_str(), 1) == 0;
  }();
  ModalWatchdog watchdog{std::chrono::seconds(20)};
  RoadDialogs dialogs;
  FolderPlatform platform{&dialogs, dir};
  ProgramContext ctx{platform};
};

} // namespace tesmar::testing
