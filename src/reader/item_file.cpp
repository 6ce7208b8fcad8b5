#include "item_file.hpp"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/failures.hpp"

namespace tesmar::reader {
namespace {

[[noreturn]] void fail(const char* what, const std::filesystem::path& path, int err) {
  throw InOutError(std::string("I/O error: ") + what + " \"" + path.string() + "\": " + std::strerror(err));
}

Item fromLittleEndian(Item v) {
  if constexpr (std::endian::native == std::endian::big)
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
  return v;
}

// 1 MiB: large enough that the system calls vanish beside the copying, small enough to stay in the cache.
constexpr std::size_t blockItems = (std::size_t(1) << 20) / sizeof(Item);

} // namespace

ItemFile::~ItemFile() {
  if (file_)
    std::fclose(file_);
}

void ItemFile::open(const std::filesystem::path& path) {
  close();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f)
    fail("cannot open", path, errno);
  // The blocks are this file's own buffer: a stream buffer would only copy them twice.
  std::setvbuf(f, nullptr, _IONBF, 0);
  std::error_code ec;
  std::uint64_t bytes = std::filesystem::file_size(path, ec);
  if (ec) {
    std::fclose(f);
    fail("cannot read the size of", path, ec.value());
  }
  file_ = f;
  path_ = path;
  sizeBytes_ = bytes;
  position_ = 0;
  filePosition_ = 0;
  block_.clear();
  blockStart_ = 0;
}

void ItemFile::close() {
  if (file_)
    std::fclose(file_);
  file_ = nullptr;
  sizeBytes_ = 0;
  position_ = 0;
  filePosition_ = 0;
  block_.clear();
  blockStart_ = 0;
}

void ItemFile::seek(std::uint64_t item) {
  if (!file_)
    throw InOutError("I/O error: file not open for input");
  if (item > size())
    throw InOutError("I/O error: seek beyond the end of \"" + path_.string() + "\"");
  position_ = item;
}

void ItemFile::fillBlock() {
  // Only whole items that the file holds are asked for, so a partial item at the end is never touched.
  const std::uint64_t left = size() - position_;
  const std::size_t wanted = left < blockItems ? std::size_t(left) : blockItems;
  if (filePosition_ != position_) {
    if (fseeko(file_, off_t(position_ * sizeof(Item)), SEEK_SET) != 0)
      fail("cannot seek in", path_, errno);
    filePosition_ = position_;
  }
  block_.resize(wanted);
  const std::size_t got = std::fread(block_.data(), sizeof(Item), wanted, file_);
  if (got != wanted) {
    if (std::ferror(file_))
      fail("cannot read", path_, errno);
    // The file was cut short after it was opened: what is left reads as its end, and the stream goes back to
    // the last whole item it delivered.
    sizeBytes_ = (position_ + got) * sizeof(Item);
    std::clearerr(file_);
    if (fseeko(file_, off_t(sizeBytes_), SEEK_SET) != 0)
      fail("cannot seek in", path_, errno);
    block_.resize(got);
  }
  for (Item& v : block_)
    v = fromLittleEndian(v);
  blockStart_ = position_;
  filePosition_ = position_ + got;
}

std::size_t ItemFile::read(std::span<Item> out) {
  if (!file_)
    throw InOutError("I/O error: file not open for input");
  std::size_t done = 0;
  while (done < out.size() && position_ < size()) {
    if (position_ < blockStart_ || position_ >= blockStart_ + block_.size()) {
      fillBlock();
      if (block_.empty())
        break;
    }
    const std::size_t from = std::size_t(position_ - blockStart_);
    const std::size_t n = std::min(out.size() - done, block_.size() - from);
    std::copy_n(block_.begin() + std::ptrdiff_t(from), n, out.begin() + std::ptrdiff_t(done));
    done += n;
    position_ += n;
  }
  return done;
}

Item ItemFile::readItem() {
  Item v = 0;
  if (read(std::span<Item>(&v, 1)) != 1)
    throw InOutError("I/O error: read beyond the end of \"" + path_.string() + "\"");
  return v;
}

} // namespace tesmar::reader
