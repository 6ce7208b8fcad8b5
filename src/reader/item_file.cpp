#include "item_file.hpp"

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
  // Records are read whole, so a stream buffer would only copy them twice; without it every read sees the
  // file as it stands, also one cut while it is open.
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
}

void ItemFile::close() {
  if (file_)
    std::fclose(file_);
  file_ = nullptr;
  sizeBytes_ = 0;
  position_ = 0;
}

void ItemFile::seek(std::uint64_t item) {
  if (!file_)
    throw InOutError("I/O error: file not open for input");
  if (item > size())
    throw InOutError("I/O error: seek beyond the end of \"" + path_.string() + "\"");
  if (fseeko(file_, off_t(item * sizeof(Item)), SEEK_SET) != 0)
    fail("cannot seek in", path_, errno);
  position_ = item;
}

std::size_t ItemFile::read(std::span<Item> out) {
  if (!file_)
    throw InOutError("I/O error: file not open for input");
  // Only whole items that the file holds are asked for, so a partial item at the end is never touched.
  const std::uint64_t left = size() - position_;
  const std::size_t wanted = left < out.size() ? std::size_t(left) : out.size();
  const std::size_t got = std::fread(out.data(), sizeof(Item), wanted, file_);
  if (got != wanted) {
    if (std::ferror(file_))
      fail("cannot read", path_, errno);
    // The file was cut short after it was opened: what is left reads as its end, and the stream goes back to
    // the last whole item it delivered.
    sizeBytes_ = (position_ + got) * sizeof(Item);
    std::clearerr(file_);
    if (fseeko(file_, off_t(sizeBytes_), SEEK_SET) != 0)
      fail("cannot seek in", path_, errno);
  }
  for (std::size_t k = 0; k < got; ++k)
    out[k] = fromLittleEndian(out[k]);
  position_ += got;
  return got;
}

Item ItemFile::readItem() {
  Item v = 0;
  if (read(std::span<Item>(&v, 1)) != 1)
    throw InOutError("I/O error: read beyond the end of \"" + path_.string() + "\"");
  return v;
}

} // namespace tesmar::reader
