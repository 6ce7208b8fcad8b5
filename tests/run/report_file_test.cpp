// Opening the report: its name, its header, the files it must never take the place of, and closing it.
#include <fstream>

#include <gtest/gtest.h>

#include "errors/catalogue.hpp"
#include "golden.hpp"
#include "reported_run.hpp"
#include "run/report/report_file.hpp"
#include "run/report/report_h0.hpp"
#include "run/report/report_table1.hpp"
#include "run_fixture.hpp"

namespace tesmar::run {
namespace {

using testing::readBytes;

void writeFile(const std::string& name, const std::string& text) {
  std::ofstream(name, std::ios::binary) << text;
}

class ReportFileTest : public testing::RunTest {
public:
  ReportFileTest() { testing::nameFiles(ctx); }

  // Scripts the save dialog of the report with its title and the name chosen.
  void expectSaveDialog(std::optional<std::string> answer) {
    platform.dialogs().expectFile(true, std::move(answer), ">test>OpenReportFile>\"report file saving\"");
  }
};

TEST_F(ReportFileTest, TheHeaderNamesTheFilesAndTheCreationTime) {
  NumLocale loc = platform.locale();
  loc.shortDateFormat = "%d.%m.%Y";
  platform.setLocale(loc);
  OpenReportFile(ctx, ">test");
  EXPECT_EQ(ctx.report.reportDate, "03.02.2001 04:05:06");
  EXPECT_EQ(ctx.form1.Edit17.Text(), "report.txt");
  closeReport(ctx);
  EXPECT_EQ(readBytes("report.txt"), std::string(toolchainLine) +
                                         "\r\nVector Quantization.\r\n"
                                         "report created at the 03.02.2001 04:05:06.\r\n"
                                         "Report file            \"report.txt\"\r\n"
                                         "Table2 Collection File \"collection.txt\"\r\n"
                                         "Processed file         \"input.txt\"\r\n");
}

TEST_F(ReportFileTest, ATakenNameOrAMissingFolderAsksForAnotherName) {
  struct Case {
    const char* name;
    bool exists;
  } cases[] = {{"report.txt", true}, {"missing/report.txt", false}};
  for (const Case& c : cases) {
    ctx.report.reportFileDir = c.name;
    if (c.exists)
      writeFile(c.name, "old");
    expectSaveDialog("chosen.txt");
    OpenReportFile(ctx, ">test");
    closeReport(ctx);
    EXPECT_EQ(ctx.report.reportFileDir, "chosen.txt");
    EXPECT_EQ(platform.dialogs().fileRequests().back().filterIndex, 2);
    EXPECT_NE(readBytes("chosen.txt").find("Report file            \"chosen.txt\""), std::string::npos);
    std::filesystem::remove("chosen.txt");
  }
  EXPECT_EQ(readBytes("report.txt"), "old");
}

TEST_F(ReportFileTest, GivingUpTheNameEndsTheProgram) {
  writeFile("report.txt", "old");
  expectSaveDialog(std::nullopt);
  platform.dialogs().expectExact(DlgType::Plain,
                                 "The final report will not be created. The old one, namely \"report.txt\" "
                                 "remains,\r\nthe program will be halted now!");
  EXPECT_THROW(OpenReportFile(ctx, ">test"), ProgramHalt);
  EXPECT_FALSE(ctx.report.reportFile.isOpen());
  EXPECT_EQ(readBytes("report.txt"), "old");
}

// The input would be emptied before it is read, and the collection file written into by two writers: both
// are refused by a message naming the two paths, however the names are spelt, and another name is asked for.
TEST_F(ReportFileTest, TheInputAndTheCollectionFileAreNeverTakenForTheReport) {
  std::filesystem::create_directory("sub");
  writeFile("input.txt", "events");
  ctx.report.reportFileDir = "./input.txt";
  expectSaveDialog("sub/../input.txt");
  platform.dialogs().expect(DlgType::Confirmation, "exists. Overwrite it?", Btn::Yes);
  platform.dialogs().expectExact(
      DlgType::Plain, "The report file \"sub/../input.txt\" and the input file \"input.txt\" are the "
                      "same file.\r\nChoose another name for the report file.");
  expectSaveDialog("sub/../collection.txt");
  platform.dialogs().expectExact(
      DlgType::Plain, "The report file \"sub/../collection.txt\" and the Table2 Collection File "
                      "\"collection.txt\" are the same file.\r\nChoose another name for the report file.");
  expectSaveDialog("report.txt");
  OpenReportFile(ctx, ">test");
  closeReport(ctx);
  EXPECT_EQ(readBytes("input.txt"), "events");
  EXPECT_FALSE(std::filesystem::exists("collection.txt"));
  EXPECT_EQ(ctx.report.reportFileDir, "report.txt");
}

// The usual start: a new report beside the input it reports on, which exists, is opened without a question.
TEST_F(ReportFileTest, ANewReportBesideAnInputThatExistsIsOpenedWithoutAQuestion) {
  writeFile("input.txt", "events");
  OpenReportFile(ctx, ">test");
  closeReport(ctx);
  EXPECT_EQ(ctx.report.reportFileDir, "report.txt");
  EXPECT_TRUE(platform.dialogs().fileRequests().empty());
  EXPECT_EQ(readBytes("input.txt"), "events");
  EXPECT_NE(readBytes("report.txt").find("Processed file         \"input.txt\""), std::string::npos);
}

// Opened again before a run (a second start of the reading): the report still open is flushed and closed
// first, so the message of a new report that cannot be created goes into no earlier session's report.
TEST_F(ReportFileTest, AReportStillOpenIsClosedBeforeTheNextIsOpened) {
  OpenReportFile(ctx, ">test");
  report(ctx).writeLine("written before");
  ctx.report.reportFileDir = "missing/next.txt";
  expectSaveDialog("missing/next.txt");
  platform.dialogs().expect(DlgType::Plain, "Error36.");
  EXPECT_THROW(OpenReportFile(ctx, ">test"), ProgramHalt);
  const std::string first = readBytes("report.txt");
  EXPECT_NE(first.find("written before\r\n"), std::string::npos);
  EXPECT_EQ(first.find("Error36"), std::string::npos);
}

// A write that fails ends the operation with a message naming the file; what could not be written is never
// reported as written.
TEST_F(ReportFileTest, AFailedWriteReachesTheUserAsAMessage) {
  ctx.report.reportFileDir = "/dev/full";
  ctx.report.reportFile.rewrite("/dev/full");
  platform.dialogs().expect(DlgType::Error, "cannot write \"/dev/full\": No space left on device");
  platform.user([&] { RowsToReportTableCaptionTXT(ctx); });
  // A message copied into the report meets the same failure instead of being lost quietly.
  platform.dialogs().expect(DlgType::Plain, "Error50");
  EXPECT_THROW(errors::error50(ctx, 3, 4, ">test"), InOutError);
}

TEST_F(ReportFileTest, ClosingTheOutputFilesWritesTheLastLineAndClosesBoth) {
  OpenReportFile(ctx, ">test");
  ctx.collection.Table2CollectionFile.rewrite("collection.txt");
  ctx.collection.Table2CollectionFile.write("row");
  EXPECT_TRUE(closeOutputFiles(ctx, "Interrupted on user request"));
  EXPECT_FALSE(ctx.report.reportFile.isOpen());
  EXPECT_FALSE(ctx.collection.Table2CollectionFile.isOpen());
  const std::string text = readBytes("report.txt");
  EXPECT_EQ(text.substr(text.size() - 29), "Interrupted on user request\r\n");
  EXPECT_EQ(readBytes("collection.txt"), "row");
  EXPECT_TRUE(closeOutputFiles(ctx)); // nothing open: nothing to do
}

TEST_F(ReportFileTest, AFailureWhileClosingNamesTheReportFile) {
  ctx.report.reportFileDir = "/dev/full";
  ctx.report.reportFile.rewrite("/dev/full");
  ctx.report.reportFile.write("unwritable");
  platform.dialogs().expectExact(
      DlgType::Plain, "There is something wrong with \"\r\n/dev/full\"\r\nfile.\r\nCheck directories.");
  EXPECT_FALSE(closeOutputFiles(ctx));
  EXPECT_FALSE(ctx.report.reportFile.isOpen());
}

TEST_F(ReportFileTest, TheCatalogueCopiesItsMessagesIntoTheOpenReport) {
  platform.dialogs().expect(DlgType::Plain, "Error50");
  errors::error50(ctx, 3, 4, ">before"); // no report yet: shown only
  OpenReportFile(ctx, ">test");
  platform.dialogs().expect(DlgType::Plain, "Error50");
  errors::error50(ctx, 3, 4, ">after");
  closeReport(ctx);
  const std::string text = readBytes("report.txt");
  EXPECT_EQ(text.find(">before"), std::string::npos);
  EXPECT_NE(text.find("Error50,>after.\r\n"), std::string::npos);
}

TEST_F(ReportFileTest, TheTableFormBindsItsTwoWriters) {
  EXPECT_THROW(callBound(ctx, ctx.report.H0ToReport, "H0ToReport"), RunError);
  ctx.form1.RadioGroup17.setItemIndex(1);
  bindTableForm(ctx);
  EXPECT_EQ(ctx.report.H0ToReport, H0ToreportExcel);
  EXPECT_EQ(ctx.report.RowsToReportTableCaption, RowsToReportTableCaptionEXCEL);
  ctx.form1.RadioGroup17.setItemIndex(-1); // no item: the binding stays
  bindTableForm(ctx);
  EXPECT_EQ(ctx.report.H0ToReport, H0ToreportExcel);
  ctx.form1.RadioGroup17.setItemIndex(0);
  bindTableForm(ctx);
  EXPECT_EQ(ctx.report.H0ToReport, H0ToreportTXT);
  EXPECT_EQ(ctx.report.RowsToReportTableCaption, RowsToReportTableCaptionTXT);
}

} // namespace
} // namespace tesmar::run
