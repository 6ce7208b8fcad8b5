// The real dialogs: the window library's filters and escape rules, and the message box, the input box and the
// file dialog answered by a click while their own event loop runs.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest-spi.h>

#include "platform/text1250.hpp"
#include "qt/qt_dialogs.hpp"
#include "qt_test.hpp"

namespace tesmar {
namespace {

using qt::QtDialogs;

// Runs `answer` on the modal dialog once its loop runs.
template <class D> void whenShown(std::function<void(D&)> answer) {
  // A zero timer fires only when an event loop runs, so whenShown has to be called before the
  // blocking call that opens the dialog; the dialog's own loop then delivers it. The answer is
  // captured by copy because this function has returned by then.
  QTimer::singleShot(0, [answer] {
    auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
    // A failed assertion leaves only this lambda, not the test: the answer is never given, and the
    // watchdog of the fixture has to end whatever dialog is open.
    ASSERT_NE(dialog, nullptr) << "no modal dialog of the expected kind";
    answer(*dialog);
  });
}

// The input alternates descriptions and patterns, split at each bar. A description keeps its own
// brackets and the pattern is added in a second pair, so "text files (*.txt)|*.txt" gives "text
// files (*.txt) (*.txt)". The pattern *.* becomes *, which also matches names without a dot.
TEST(DialogRules, FiltersBecomeQtNameFilters) {
  // the filter shared by the main window's dialogs
  std::string shared =
      "all files (*.*)|*.*|text files (*.txt)|*.txt|test data (*.cps)|*.cps|quantization tree "
      "files (*.vqt)|*.vqt|events data file (spectrum analysis; (*.spc))|*.spc";
  EXPECT_EQ(qt::qtNameFilters(shared),
            (QStringList{"all files (*.*) (*)", "text files (*.txt) (*.txt)", "test data (*.cps) (*.cps)",
                         "quantization tree files (*.vqt) (*.vqt)",
                         "events data file (spectrum analysis; (*.spc)) (*.spc)"}));
  // Several patterns of one filter are separated by semicolons in the program's form and by spaces
  // in Qt's.
  EXPECT_EQ(qt::qtNameFilters("reports|*.txt;*.rep"), QStringList{"reports (*.txt *.rep)"});
  // An empty string and a description with no pattern after it both give an empty list, not a
  // filter with nothing in it.
  EXPECT_EQ(qt::qtNameFilters(""), QStringList{});
  EXPECT_EQ(qt::qtNameFilters("a description without its pattern"), QStringList{});
}

TEST(DialogRules, ClosingWithoutAButtonAnswersCancelElseNoElseTheOnlyButton) {
  struct Case {
    DlgType type;
    Buttons buttons;
    std::optional<Btn> answer;
  };
  // The rows follow the order of the rule: Cancel wins wherever it is present, then No, then a
  // button that stands alone. Abort with Ignore matches none of these and gives no answer. The
  // same Yes and No pair answers No as a Confirmation but nothing as a Box, so the type counts as
  // well as the buttons.
  const Case cases[] = {
      {DlgType::Warning, {Btn::OK, Btn::Cancel, Btn::Abort}, Btn::Cancel},
      {DlgType::Confirmation, {Btn::Yes, Btn::No, Btn::Cancel}, Btn::Cancel},
      {DlgType::Confirmation, {Btn::Yes, Btn::No}, Btn::No},
      {DlgType::Box, {Btn::Yes, Btn::No}, std::nullopt}, // the system's yes/no box cannot be escaped
      {DlgType::Box, Btn::OK, Btn::OK},
      {DlgType::Plain, Btn::OK, Btn::OK},
      {DlgType::Information, {Btn::Abort, Btn::Ignore}, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(qt::escapeAnswer({c.type, "text", c.buttons}, c.buttons), c.answer) << c.buttons.bits();
}

TEST(DialogRules, TitlesFollowTheKindOfDialog) {
  EXPECT_EQ(qt::dialogTitle({DlgType::Plain, "x"}), "Tesmar");
  EXPECT_EQ(qt::dialogTitle({DlgType::Warning, "x"}), "Warning");
  EXPECT_EQ(qt::dialogTitle({DlgType::Confirmation, "x"}), "Confirmation");
  // Only a Box brings its own caption, and an empty one stays empty instead of falling back to the
  // program's name as Plain does.
  EXPECT_EQ(qt::dialogTitle({DlgType::Box, "x", {Btn::Yes, Btn::No}, "Finish?"}), "Finish?");
  EXPECT_EQ(qt::dialogTitle({DlgType::Box, "x", {Btn::Yes, Btn::No}, ""}), "");
}

// The inherited platform still has its recording dialogs; these tests call `real` directly, so
// real modal loops run under the inherited watchdog.
class RealDialogs : public testing::QtTest {
protected:
  QtDialogs real;
};

TEST_F(RealDialogs, AMessageBoxReturnsTheButtonPressed) {
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QList<QMessageBox::StandardButton> buttons;
  // The box is inspected while it is open and the values are copied out, because it is not
  // available once messageDlg returns. The references to the test's locals stay valid, as
  // messageDlg blocks until the click on Abort ends the loop.
  whenShown<QMessageBox>([&](QMessageBox& box) {
    title = box.windowTitle();
    text = box.text();
    icon = box.icon();
    for (QAbstractButton* b : box.buttons())
      buttons << box.standardButton(b);
    box.button(QMessageBox::Abort)->click();
  });
  // The accented letters and the CR LF check the conversion on the way to the widget: the letters
  // must survive, and the line break must arrive as a single LF.
  Btn pressed = real.messageDlg(fromUtf8("Błąd 14\r\nEnd of the error 14 description."), DlgType::Warning,
                                {Btn::OK, Btn::Cancel, Btn::Abort});
  EXPECT_EQ(pressed, Btn::Abort);
  EXPECT_EQ(title, "Warning");
  EXPECT_EQ(text, QString::fromUtf8("Błąd 14\nEnd of the error 14 description."));
  EXPECT_EQ(icon, QMessageBox::Warning);
  // The order of the box's buttons depends on the platform's layout, so they are sorted by enum
  // value, in which Ok comes before Abort and Abort before Cancel.
  std::sort(buttons.begin(), buttons.end());
  EXPECT_EQ(buttons,
            (QList<QMessageBox::StandardButton>{QMessageBox::Ok, QMessageBox::Abort, QMessageBox::Cancel}));
}

TEST_F(RealDialogs, EscapeAnswersCancelOrNoAndCannotCloseAnAbortIgnoreBox) {
  whenShown<QMessageBox>([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
  EXPECT_EQ(real.messageDlg("Break data reading?", DlgType::Confirmation, {Btn::Yes, Btn::No}), Btn::No);

  // Visibility is read between the Escape and the click on Yes. The returned Yes alone would not
  // show whether the Escape had been ignored.
  bool boxStayedOpen = false;
  whenShown<QMessageBox>([&](QMessageBox& box) {
    QTest::keyClick(&box, Qt::Key_Escape); // the system's yes/no box cannot be escaped
    boxStayedOpen = box.isVisible();
    box.button(QMessageBox::Yes)->click();
  });
  EXPECT_EQ(real.messageBox("Finish?", "", {Btn::Yes, Btn::No}), Btn::Yes);
  EXPECT_TRUE(boxStayedOpen);

  whenShown<QMessageBox>([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
  EXPECT_EQ(real.messageDlg("Save?", DlgType::Confirmation, {Btn::Yes, Btn::No, Btn::Cancel}), Btn::Cancel);

  bool stayedOpen = false;
  whenShown<QMessageBox>([&](QMessageBox& box) {
    QTest::keyClick(&box, Qt::Key_Escape);
    // Closing the window is tried as well as Escape, since either could end the box; with no
    // escape answer, only a click on one of its buttons may.
    box.close();
    stayedOpen = box.isVisible();
    box.button(QMessageBox::Ignore)->click();
  });
  EXPECT_EQ(real.messageDlg("The interface of the program was prepared for the 1920x1080 screen resolution!",
                            DlgType::Information, {Btn::Abort, Btn::Ignore}),
            Btn::Ignore);
  EXPECT_TRUE(stayedOpen);
}

TEST_F(RealDialogs, ABoxHasItsOwnCaptionAndNoIcon) {
  QString title;
  // Starts as an icon the box must not have, so the final check cannot pass on the initial value.
  QMessageBox::Icon icon = QMessageBox::Warning;
  whenShown<QMessageBox>([&](QMessageBox& box) {
    title = box.windowTitle();
    icon = box.icon();
    box.button(QMessageBox::Yes)->click();
  });
  EXPECT_EQ(real.messageBox("Break data reading?", "Finish?", {Btn::Yes, Btn::No}), Btn::Yes);
  EXPECT_EQ(title, "Finish?");
  EXPECT_EQ(icon, QMessageBox::NoIcon);
}

TEST_F(RealDialogs, TheInputBoxGivesTheTextEnteredOrTheDefaultWhenCancelled) {
  // The default "15" must come back although the box was rejected; the caller gets a plain string
  // and cannot tell a cancel from an accepted default.
  whenShown<QInputDialog>([](QInputDialog& box) { box.reject(); });
  EXPECT_EQ(real.inputBox("Included features index treshold", "nc", "15"), "15");

  QString label;
  whenShown<QInputDialog>([&](QInputDialog& box) {
    label = box.labelText();
    box.setTextValue(QString::fromUtf8("21ą"));
    box.accept();
  });
  EXPECT_EQ(real.inputBox("Included features index treshold", "Threshold\r\nvalue", "15"), fromUtf8("21ą"));
  EXPECT_EQ(label, "Threshold\nvalue");
}

TEST_F(RealDialogs, ADialogAFailingTestLeavesOpenIsClosedAndFailsTheTestInsteadOfHangingIt) {
  // The watchdog looks every 20 ms and starts its clock at the first look that finds the dialog,
  // so each box below stays open for a little over 100 ms instead of the usual 5 seconds.
  // EXPECT_NONFATAL_FAILURE catches the failure it reports and passes only if there is exactly one
  // with the given text.
  watchdog.setPatience(std::chrono::milliseconds(100));
  // the second box takes no Escape and no close: only its buttons end it
  EXPECT_NONFATAL_FAILURE(real.messageDlg("Nobody answers", DlgType::Confirmation, {Btn::Yes, Btn::No}),
                          "a modal dialog was left open: \"Confirmation\"");
  EXPECT_NONFATAL_FAILURE(real.messageDlg("Nor here", DlgType::Information, {Btn::Abort, Btn::Ignore}),
                          "a modal dialog was left open");
  EXPECT_NONFATAL_FAILURE(real.inputBox("Caption", "prompt", "15"), "a modal dialog was left open");
}

TEST_F(RealDialogs, TheFileDialogShowsTheRequestAndReportsCancelAsNothing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The filter index counts from 1, so 2 selects the text files. The folder is a fresh temporary
  // one, which makes the directory check independent of where the tests run.
  FileDialogRequest request{
      false,       "Input file", "all files (*.*)|*.*|text files (*.txt)|*.txt", 2, dir.path().toStdString(),
      "events.txt"};
  QString title, filter, directory;
  whenShown<QFileDialog>([&](QFileDialog& d) {
    title = d.windowTitle();
    filter = d.selectedNameFilter();
    directory = d.directory().absolutePath();
    d.reject();
  });
  EXPECT_EQ(real.fileDialog(request), std::nullopt);
  EXPECT_EQ(title, "Input file");
  // the second filter, shown as its description says
  EXPECT_EQ(filter, "text files (*.txt)");
  EXPECT_EQ(directory, dir.path());

  request.save = true;
  // The file does not exist yet, which a save request has to accept. The name selected here
  // replaces the proposed events.txt, and the full path is returned.
  whenShown<QFileDialog>([&](QFileDialog& d) {
    d.selectFile(dir.filePath("report.txt"));
    // as the user's Save does
    QMetaObject::invokeMethod(&d, "accept");
  });
  EXPECT_EQ(real.fileDialog(request), dir.filePath("report.txt").toStdString());
}

} // namespace
} // namespace tesmar
