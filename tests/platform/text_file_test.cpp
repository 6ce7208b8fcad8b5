#include "support/headless_test.hpp"

#include <fstream>
#include <sstream>

#include "platform/text1250.hpp"
#include "platform/text_file.hpp"

namespace tesmar {
namespace {

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void spit(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

class TextFiles : public testing::HeadlessTest {
protected:
  std::filesystem::path dir = platform.programDir();
};

TEST_F(TextFiles, LinesAreWrittenWithCrLfAndAppended) {
  TextWriter w;
  w.rewrite(dir / "a.txt");
  w.writeLine("first");
  w.write("se");
  w.writeLine("cond");
  w.close();
  w.append(dir / "a.txt");
  w.writeLine();
  w.close();
  EXPECT_EQ(slurp(dir / "a.txt"), "first\r\nsecond\r\n\r\n");
}

TEST_F(TextFiles, FailuresRaiseInOutError) {
  TextWriter w;
  EXPECT_THROW(w.rewrite(dir / "missing" / "a.txt"), InOutError);
  EXPECT_THROW(w.writeLine("x"), InOutError); // not open
  TextReader r;
  EXPECT_THROW(r.open(dir / "none.txt"), InOutError);
  EXPECT_EQ(r.path(), dir / "none.txt"); // quoted by the message about the failure
  EXPECT_FALSE(r.isOpen());
  std::filesystem::create_directory(dir / "sub");
  EXPECT_THROW(w.rewrite(dir / "sub"), InOutError);
  // A folder opens for reading, and its first read fails: an error, not an empty file.
  r.open(dir / "sub");
  EXPECT_THROW(r.readLine(), InOutError);
  TextWriter full;
  full.rewrite("/dev/full");
  full.writeLine("x");
  EXPECT_THROW(full.flush(), InOutError);
}

TEST_F(TextFiles, ReaderTakesLinesAndTokensAcrossLineEnds) {
  spit(dir / "in.txt", "head line\r\n  12 3.5\n\tx\r\nlast");
  TextReader r;
  r.open(dir / "in.txt");
  EXPECT_EQ(r.size(), 28u);
  EXPECT_FALSE(r.eoln());
  EXPECT_EQ(r.readLine(), "head line");
  EXPECT_EQ(r.readTokenOnLine(), "12");
  EXPECT_EQ(r.readTokenOnLine(), "3.5");
  EXPECT_TRUE(r.eoln());
  EXPECT_EQ(r.readTokenOnLine(), ""); // does not pass the line end
  EXPECT_EQ(r.readToken(), "x");      // does
  EXPECT_TRUE(r.eoln());
  r.skipLine();
  EXPECT_EQ(r.readLine(), "last");
  EXPECT_TRUE(r.eof());
  EXPECT_TRUE(r.eoln());
  EXPECT_EQ(r.readToken(), "");
  EXPECT_EQ(r.readLine(), "");
}

TEST_F(TextFiles, ALoneCarriageReturnIsNotALineEnd) {
  spit(dir / "cr.txt", "a\rb\r\nc");
  TextReader r;
  r.open(dir / "cr.txt");
  EXPECT_EQ(r.readToken(), "a");
  EXPECT_FALSE(r.eoln());
  EXPECT_EQ(r.readTokenOnLine(), "b");
  EXPECT_TRUE(r.eoln());
}

TEST_F(TextFiles, LongFilesCrossTheBufferWithoutLosingBytes) {
  std::string text;
  for (int i = 0; i < 300000; ++i)
    text += std::to_string(i) + (i % 7 ? " " : "\r\n");
  spit(dir / "big.txt", text);
  TextReader r;
  r.open(dir / "big.txt");
  for (int i = 0; i < 300000; ++i)
    ASSERT_EQ(r.readToken(), std::to_string(i));
  EXPECT_EQ(r.readToken(), "");
  EXPECT_EQ(r.position(), text.size());

  r.open(dir / "big.txt");
  for (int i = 0; i < 300000; ++i)
    ASSERT_EQ(r.readTokenView(), std::to_string(i));
  EXPECT_EQ(r.readTokenView(), "");
  EXPECT_EQ(r.position(), text.size());
}

// A reader's buffer follows the size the file had when opened; a file that grew since still reads whole,
// its tokens longer than that size included.
TEST_F(TextFiles, AFileThatGrewAfterOpeningReadsWhole) {
  spit(dir / "grows.txt", "1 ");
  TextReader r;
  r.open(dir / "grows.txt");
  const std::string longToken(100000, '7');
  std::ofstream(dir / "grows.txt", std::ios::binary | std::ios::app) << longToken << " 2\r\nlast";
  EXPECT_EQ(r.readTokenView(), "1");
  EXPECT_EQ(r.readTokenView(), longToken);
  EXPECT_EQ(r.readToken(), "2");
  EXPECT_EQ(r.readLine(), "");
  EXPECT_EQ(r.readLine(), "last");
  EXPECT_TRUE(r.eof());
}

// Going back to a position read before reads on from there, as often as asked: in a file the buffer holds
// whole, after its end was reached, and in one larger than the buffer, whose first rows left it long before.
TEST_F(TextFiles, SeekReadsOnFromAPositionReadBefore) {
  for (int tokens : {5, 300000}) {
    std::string text = "header line\r\n";
    for (int i = 0; i < tokens; ++i)
      text += std::to_string(i) + (i % 7 ? " " : "\r\n");
    spit(dir / "rows.txt", text);
    TextReader r;
    r.open(dir / "rows.txt");
    EXPECT_EQ(r.readLine(), "header line");
    const std::uint64_t firstRow = r.position();
    for (int pass = 0; pass < 3; ++pass) {
      for (int i = 0; i < tokens; ++i)
        ASSERT_EQ(r.readTokenView(), std::to_string(i)) << tokens << " tokens, pass " << pass;
      EXPECT_EQ(r.readTokenView(), "");
      EXPECT_TRUE(r.eof());
      r.seek(firstRow);
      EXPECT_EQ(r.position(), firstRow);
    }
    EXPECT_EQ(r.readToken(), "0");
    EXPECT_EQ(r.readToken(), "1");
    const std::uint64_t third = r.position();
    EXPECT_EQ(r.readToken(), "2");
    r.seek(third);
    EXPECT_EQ(r.readToken(), "2");
    r.seek(0);
    EXPECT_EQ(r.readLine(), "header line");
  }
}

// A reader's messages quote the path of the file it has open, in the program's text.
TEST_F(TextFiles, ThePathsTextIsThatOfTheFileOpenedLast) {
  const std::string name = "pr\xF3"
                           "ba.txt"; // "próba.txt" in the program's code page
  spit(dir / pathOf(name), "1");
  spit(dir / "plain.txt", "2");
  TextReader r;
  r.open(dir / pathOf(name));
  EXPECT_EQ(r.pathText(), textOf(dir) + "/" + name);
  r.open(dir / "plain.txt");
  EXPECT_EQ(r.pathText(), textOf(dir) + "/plain.txt");
}

TEST_F(TextFiles, ATokenLongerThanTheBufferIsRefusedNotCutInPieces) {
  const std::string huge = "0." + std::string(std::size_t(1) << 20, '0') + "1";
  spit(dir / "huge.txt", "1 " + huge + " 2");
  TextReader r;
  r.open(dir / "huge.txt");
  EXPECT_EQ(r.readTokenView(), "1");
  EXPECT_THROW(r.readTokenView(), ConvertError);
}

TEST_F(TextFiles, AWholeFileAppearsOnlyWhenCommitted) {
  auto target = dir / "init.txt";
  spit(target, "old\r\n");
  {
    AtomicTextFile f(target);
    f.out().writeLine("new, but abandoned");
  }
  EXPECT_EQ(slurp(target), "old\r\n");
  {
    AtomicTextFile f(target);
    f.out().writeLine("new");
    f.commit();
  }
  EXPECT_EQ(slurp(target), "new\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator{}), 1);
}

TEST_F(TextFiles, TheTemporaryIsCreatedAnewNeverThroughALinkOrAnotherWritersFile) {
  auto target = dir / "tree.vqt";
  auto victim = dir / "victim.txt";
  spit(victim, "keep me\r\n");
  std::filesystem::create_symlink(victim, dir / "tree.vqt.tmp7");
  spit(dir / "tree.vqt.tmp8", "another writer\r\n");
  {
    AtomicTextFile f(target, 7);
    f.out().writeLine("tree");
    f.commit();
  }
  EXPECT_EQ(slurp(target), "tree\r\n");
  EXPECT_EQ(slurp(victim), "keep me\r\n");
  EXPECT_EQ(slurp(dir / "tree.vqt.tmp8"), "another writer\r\n");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "tree.vqt.tmp7"));
  EXPECT_FALSE(std::filesystem::exists(dir / "tree.vqt.tmp9")) << "the temporary took the target's place";
}

// A writer skips a text the file already holds only when the file holds exactly it, as a file of its own.
TEST_F(TextFiles, AFileHoldsExactlyItsBytesAsARegularFileNotALink) {
  spit(dir / "held.txt", "a.spc\r\n3 x\r\n");
  std::filesystem::create_symlink(dir / "held.txt", dir / "link.txt");
  std::filesystem::create_directory(dir / "folder");
  spit(dir / "empty.txt", "");
  const struct {
    const char* what;
    std::filesystem::path path;
    std::string bytes;
    bool holds;
  } cases[] = {
      {"the same bytes", dir / "held.txt", "a.spc\r\n3 x\r\n", true},
      {"a file that is longer", dir / "held.txt", "a.spc\r\n3 x\r", false},
      {"a file that is shorter", dir / "held.txt", "a.spc\r\n3 x\r\n\r\n", false},
      {"one byte other", dir / "held.txt", "a.spc\r\n4 x\r\n", false},
      {"an empty file, nothing", dir / "empty.txt", "", true},
      {"no file", dir / "none.txt", "", false},
      {"a link to a file that holds them", dir / "link.txt", "a.spc\r\n3 x\r\n", false},
      {"a folder", dir / "folder", "", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(holdsExactly(c.path, c.bytes), c.holds) << c.what;
}

TEST_F(TextFiles, AFailureQuotesThePathAsTheProgramsText) {
  const std::string name = "pr\xF3"
                           "ba \xBF\xF3\xB3w"; // "próba żółw" in the program's code page
  const std::filesystem::path missing = dir / pathOf(name) / "a.txt";
  const std::string quoted = "\"" + textOf(dir) + "/" + name + "/a.txt"; // a temporary's name goes on
  const std::function<void()> failing[] = {
      [&] { TextReader().open(missing); },
      [&] { TextWriter().rewrite(missing); },
      [&] { AtomicTextFile f(missing); },
  };
  for (const auto& f : failing) {
    try {
      f();
      ADD_FAILURE() << "no failure";
    } catch (const InOutError& e) {
      EXPECT_NE(std::string(e.what()).find(quoted), std::string::npos) << e.what();
    }
  }
}

} // namespace
} // namespace tesmar
