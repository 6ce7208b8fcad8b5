#pragma once
// A file read as a sequence of 4-byte items, the way feature files are laid out: every position and every
// seek counts items, not bytes. Positions are 64-bit, so a file beyond 4 GB (a long recording with many
// streams) is read as well as a small one. Bytes after the last complete item are never read. The file is
// read ahead in blocks, so a reading of one record after the other costs one system call per block, not
// per record; a seek inside the block read last reads nothing.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <vector>

namespace tesmar::reader {

// One 4-byte item, little-endian in the file.
using Item = std::uint32_t;

class ItemFile {
public:
  ItemFile() = default;
  ItemFile(const ItemFile&) = delete;
  ItemFile& operator=(const ItemFile&) = delete;
  ~ItemFile();

  // Opens for reading; InOutError when the file cannot be opened.
  void open(const std::filesystem::path& path);
  void close();
  bool isOpen() const { return file_ != nullptr; }
  const std::filesystem::path& path() const { return path_; }

  std::uint64_t sizeBytes() const { return sizeBytes_; }
  // The number of complete items.
  std::uint64_t size() const { return sizeBytes_ / sizeof(Item); }
  // The item the next read starts at.
  std::uint64_t position() const { return position_; }

  // Moves to an item; a position beyond the end raises InOutError (the end itself is allowed).
  void seek(std::uint64_t item);
  // Reads as many items as fit `out` and the rest of the file; returns how many were read. Fewer than
  // out.size() only at the end of the file.
  std::size_t read(std::span<Item> out);
  // One item; InOutError at the end of the file.
  Item readItem();

private:
  // Reads the block that starts at the current position; fewer items than asked only at the end.
  void fillBlock();

  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
  std::uint64_t sizeBytes_ = 0;
  std::uint64_t position_ = 0;
  std::vector<Item> block_; // items blockStart_ .. blockStart_ + block_.size() - 1 of the file
  std::uint64_t blockStart_ = 0;
  std::uint64_t filePosition_ = 0; // where the stream stands, in items
};

} // namespace tesmar::reader
