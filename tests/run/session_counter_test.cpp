// The session counter in the names of the next report and tree file.
#include <gtest/gtest.h>

#include "run/loop/session_control.hpp"

namespace tesmar::run {
namespace {

TEST(SessionNames, TheCounterGoesIntoTheFileNameOnly) {
  struct Case {
    const char* fileDir;
    const char* nick;
    const char* ext;
    std::int32_t session;
    const char* next;
  } cases[] = {
      // the nick in the name: the name up to and with the nick keeps one counter after it
      {"D:\\d\\V1_Report.txt", "Report", "txt", 2, "D:\\d\\V1_Report2.txt"},
      {"D:\\d\\V1_Report2.txt", "Report", "txt", 3, "D:\\d\\V1_Report3.txt"},
      {"/d/V1_Report.txt", "Report", "txt", 2, "/d/V1_Report2.txt"},
      {"/d/V1_Report2.txt", "Report", "txt", 3, "/d/V1_Report3.txt"},
      {"/d/sample_Tree.vqt", "Tree", "vqt", 1, "/d/sample_Tree1.vqt"},
      // no nick (it is looked for in its letter case): the name up to its last "." and one counter
      {"/d/report.txt", "Report", "txt", 1, "/d/report1.txt"},
      {"/d/report1.txt", "Report", "txt", 2, "/d/report2.txt"},
      {"/d/report2.txt", "Report", "txt", 3, "/d/report3.txt"},
      {"/d/report12.txt", "Report", "txt", 2, "/d/report122.txt"}, // 12 is no earlier session's number
      {"/d/tree.vqt", "Tree", ".vqt", 1, "/d/tree1.vqt"},
      {"/d/a.b.report.txt", "Report", "txt", 1, "/d/a.b.report1.txt"},
      {"/d/a.b.report1.txt", "Report", "txt", 2, "/d/a.b.report2.txt"},
      // neither nick nor "." in the name: the previous counter at its end goes
      {"C:\\data\\out", "Report", "txt", 4, "C:\\data\\out4"},
      {"/data/out3", "Report", "txt", 4, "/data/out4"},
      {"/data/out", "Report", "txt", 4, "/data/out4"},
      {"/data/o3ut", "Report", "txt", 4, "/data/o3ut4"},
      {"out", "Report", "", 1, "out1"},
      // folders are never changed: dots, the nick or numbers in them
      {"/home/u/.cache/report.txt", "Report", "txt", 1, "/home/u/.cache/report1.txt"},
      {"/home/u/v1.2/results/out", "Report", "txt", 1, "/home/u/v1.2/results/out1"},
      {"/home/u/v1.2/results/out1", "Report", "txt", 2, "/home/u/v1.2/results/out2"},
      {"/Report/x.txt", "Report", "txt", 5, "/Report/x5.txt"},
      {"/runs.Report1/Report.txt", "Report", "txt", 2, "/runs.Report1/Report2.txt"},
      {"/data.1/Tree.d/tree.vqt", "Tree", "vqt", 1, "/data.1/Tree.d/tree1.vqt"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AddSessionCounter(c.fileDir, c.nick, c.ext, c.session), c.next) << c.fileDir;
}

TEST(SessionNames, ANameStaysWithin255Characters) {
  const std::string longName = "/d/" + std::string(260, 'x') + ".txt";
  EXPECT_EQ(AddSessionCounter(longName, "Report", "txt", 1).size(), 255u);
}

} // namespace
} // namespace tesmar::run
