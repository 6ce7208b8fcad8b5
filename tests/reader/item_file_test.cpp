// The file of 4-byte items: reads, seeks and positions count items, the end of the file is a short read,
// bytes after the last whole item are never read, and positions beyond 4 GB work.
#include <fstream>

#include <gtest/gtest.h>

#include "reader/item_file.hpp"
#include "support/headless_test.hpp"

namespace tesmar::reader {
namespace {

class ItemFileTest : public tesmar::testing::HeadlessTest {
public:
  std::filesystem::path write(const std::string& bytes) {
    std::filesystem::path p = platform.programDir() / "items.bin";
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    return p;
  }
};

TEST_F(ItemFileTest, ItemsAreLittleEndianAndPositionsCountItems) {
  ItemFile f;
  f.open(write(std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\xFF", 13)));
  EXPECT_EQ(f.sizeBytes(), 13u);
  EXPECT_EQ(f.size(), 3u);
  EXPECT_EQ(f.readItem(), 0x04030201u);
  EXPECT_EQ(f.position(), 1u);
  Item two[2];
  EXPECT_EQ(f.read(two), 2u);
  EXPECT_EQ(two[1], 0x0C0B0A09u);
  EXPECT_EQ(f.position(), 3u);
  // The last byte is part of no whole item: the file ends here.
  EXPECT_EQ(f.read(two), 0u);
  EXPECT_THROW(f.readItem(), InOutError);
  f.seek(1);
  EXPECT_EQ(f.readItem(), 0x08070605u);
  f.seek(3);
  EXPECT_THROW(f.seek(4), InOutError);
  EXPECT_EQ(f.position(), 3u);
}

TEST_F(ItemFileTest, AMissingFileRaisesInOutError) {
  ItemFile f;
  EXPECT_THROW(f.open(platform.programDir() / "none.spc"), InOutError);
  EXPECT_FALSE(f.isOpen());
  EXPECT_THROW(f.readItem(), InOutError);
}

TEST_F(ItemFileTest, AFileCutWhileOpenEndsWhereItWasCut) {
  const std::filesystem::path p = write(std::string(40, '\x11'));
  ItemFile f;
  f.open(p);
  std::filesystem::resize_file(p, 18);
  EXPECT_EQ(f.readItem(), 0x11111111u);
  Item buf[10];
  EXPECT_EQ(f.read(buf), 3u); // items 1..3; the two bytes of item 4 are not an item
  EXPECT_EQ(f.position(), 4u);
  EXPECT_EQ(f.size(), 4u);
  EXPECT_EQ(f.read(buf), 0u);
  f.seek(2);
  EXPECT_EQ(f.readItem(), 0x11111111u);
}

// A sparse file of a little more than 5 GB: an item beyond 2^32 bytes is read where it stands.
TEST_F(ItemFileTest, PositionsBeyondFourGigabytes) {
  const std::filesystem::path p = platform.programDir() / "big.bin";
  const std::uint64_t item = (std::uint64_t(5) << 30) / 4 + 3;
  {
    std::ofstream out(p, std::ios::binary);
    out.seekp(std::streamoff(item * 4));
    out.write("\x78\x56\x34\x12", 4);
    if (!out)
      GTEST_SKIP() << "the temporary file system holds no sparse file of 5 GB";
  }
  ItemFile f;
  f.open(p);
  EXPECT_EQ(f.size(), item + 1);
  f.seek(item);
  EXPECT_EQ(f.position(), item);
  EXPECT_EQ(f.readItem(), 0x12345678u);
  f.seek(item - 1);
  EXPECT_EQ(f.readItem(), 0u);
  f.close();
  std::filesystem::remove(p);
}

} // namespace
} // namespace tesmar::reader
