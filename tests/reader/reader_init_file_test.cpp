// The Data Reader's init file: what it holds after a writing, and what a reading restores from files as
// users and crashes leave them.
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "data_reader_fixture.hpp"
#include "reader/reader_init_file.hpp"

namespace tesmar::reader {
namespace {

using testing::DataReaderTest;

void writeBytes(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

TEST_F(DataReaderTest, TheInitFileHoldsThePathAndTheStreamNumberAndReadsBack) {
  ctx.input.inpFileDir = "C:\\data\\a.spc";
  dr.table.checkedStreamNbr = 7;
  InitWrite(dr);
  EXPECT_EQ(bytesOf(initPath()), "C:\\data\\a.spc\r\n7 checkedStreamNbr\r\n");

  ctx.input.inpFileDir = "other";
  dr.table.checkedStreamNbr = 0;
  InitRead(dr);
  EXPECT_EQ(ctx.input.inpFileDir, "C:\\data\\a.spc");
  EXPECT_EQ(dr.table.checkedStreamNbr, 7);
  EXPECT_EQ(dr.InitDir, initPath().string());
}

// A file's name may hold a line end; written as it stands, its second piece would be read as the stream
// number.
TEST_F(DataReaderTest, APathWithALineEndStaysOnItsLine) {
  ctx.input.inpFileDir = "/data/a\n3 b.spc";
  dr.table.checkedStreamNbr = 7;
  InitWrite(dr);
  EXPECT_EQ(bytesOf(initPath()), "/data/a?3 b.spc\r\n7 checkedStreamNbr\r\n");

  InitRead(dr);
  EXPECT_EQ(ctx.input.inpFileDir, "/data/a?3 b.spc");
  EXPECT_EQ(dr.table.checkedStreamNbr, 7);
}

TEST_F(DataReaderTest, ReadingTheInitFile) {
  const std::string longPath(300, 'p');
  struct Case {
    const char* what;
    std::string text;
    std::string path;
    std::uint8_t stream;
    bool message;
  };
  const Case cases[] = {
      {"a number above a byte keeps its low 8 bits", "a.spc\r\n300 checkedStreamNbr\r\n", "a.spc", 44, false},
      {"a negative number too", "a.spc\r\n-1 checkedStreamNbr\r\n", "a.spc", 255, false},
      {"blanks and line ends before the number", "a.spc\r\n\r\n   5 checkedStreamNbr", "a.spc", 5, false},
      {"a path beyond a short text keeps 255 characters", longPath + "\r\n3 checkedStreamNbr\r\n",
       longPath.substr(0, 255), 3, false},
      {"no number: the message, the path read stays", "b.spc\r\nabc checkedStreamNbr\r\n", "b.spc", 9, true},
      {"no second line: the message", "b.spc\r\n", "b.spc", 9, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeBytes(initPath(), c.text);
    ctx.input.inpFileDir = "before";
    dr.table.checkedStreamNbr = 9;
    if (c.message)
      platform.dialogs().expectExact(
          DlgType::Plain, "There was something wrong with reading initial informations, check the \"" +
                              initPath().string() +
                              "\" file, or delete it\r\nTurn to the author if problem will repeat");
    InitRead(dr);
    EXPECT_EQ(ctx.input.inpFileDir, c.path);
    EXPECT_EQ(dr.table.checkedStreamNbr, c.stream);
  }
  EXPECT_TRUE(report.lines.empty()) << "the init file's messages are not copied into the report";
}

// The lines the file already holds are not written again: the file stays the one it was. Other lines, or a
// link in the file's place, give a new file.
TEST_F(DataReaderTest, TheInitFileIsWrittenAgainOnlyWhenItsLinesChange) {
  const auto inode = [&] {
    struct stat about {};
    EXPECT_EQ(::lstat(initPath().c_str(), &about), 0);
    return about.st_ino;
  };
  ctx.input.inpFileDir = "/data/a.spc";
  dr.table.checkedStreamNbr = 7;
  InitWrite(dr);
  const ino_t first = inode();
  InitWrite(dr);
  EXPECT_EQ(inode(), first) << "the same lines written again";
  dr.table.checkedStreamNbr = 8;
  InitWrite(dr);
  EXPECT_NE(inode(), first);
  EXPECT_EQ(bytesOfInit(), "/data/a.spc\r\n8 checkedStreamNbr\r\n");

  const std::filesystem::path elsewhere = platform.programDir() / "elsewhere.txt";
  std::filesystem::rename(initPath(), elsewhere);
  std::filesystem::create_symlink(elsewhere, initPath());
  InitWrite(dr);
  EXPECT_FALSE(std::filesystem::is_symlink(initPath()));
  EXPECT_EQ(bytesOfInit(), "/data/a.spc\r\n8 checkedStreamNbr\r\n");
}

TEST_F(DataReaderTest, WithoutAnInitFileTheValuesStay) {
  ctx.input.inpFileDir = "kept.spc";
  dr.table.checkedStreamNbr = 3;
  InitRead(dr);
  EXPECT_EQ(ctx.input.inpFileDir, "kept.spc");
  EXPECT_EQ(dr.table.checkedStreamNbr, 3);
}

TEST_F(DataReaderTest, AnInitFileThatCannotBeWrittenShowsTheWritingMessage) {
  std::filesystem::create_directory(initPath()); // a folder where the file should be
  platform.dialogs().expect(DlgType::Plain,
                            "There was something wrong with writing initial informations, check the \"" +
                                initPath().string() + "\" file (open, inspect and save");
  InitWrite(dr);
  EXPECT_TRUE(std::filesystem::is_directory(initPath()));
}

} // namespace
} // namespace tesmar::reader
