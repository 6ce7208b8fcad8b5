#include "text_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "failures.hpp"
#include "text1250.hpp"

namespace tesmar {
namespace {

constexpr std::size_t bufferSize = 1 << 20;
constexpr std::size_t smallestBuffer = 4096;
constexpr unsigned temporaryAttempts = 100;

[[noreturn]] void fail(const char* what, const std::filesystem::path& path, int err) {
  throw InOutError(std::string("I/O error: ") + what + " \"" + textOf(path) + "\": " + std::strerror(err));
}

// Makes the folder's entries (a rename into it) durable. A file system that cannot sync a folder says so
// with EINVAL; there is nothing more to do then.
void syncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    fail("cannot open the folder", folder, errno);
  int failed = ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
  ::close(fd);
  if (failed)
    fail("cannot write", folder, failed);
}

// The first number a temporary's name tries. The system's random device is asked once a thread, for the seed
// of an engine that draws the numbers: made for every file written (the options at each change, a tree, a
// reading's settings), it cost about 7 microseconds each time, as making one probes the processor for its
// random instructions. The number only spreads the writers' temporaries apart: a name taken is never opened.
unsigned firstTemporaryNumber() {
  thread_local std::minstd_rand numbers{std::random_device{}()};
  return unsigned(numbers() % 1000000);
}

} // namespace

TextWriter::~TextWriter() {
  if (file_)
    std::fclose(file_);
}

void TextWriter::open(const std::filesystem::path& path, const char* mode) {
  if (file_)
    close();
  std::FILE* f = std::fopen(path.c_str(), mode);
  if (!f)
    fail("cannot open", path, errno);
  file_ = f;
  path_ = path;
}

void TextWriter::rewrite(const std::filesystem::path& path) { open(path, "wb"); }

bool TextWriter::createNew(const std::filesystem::path& path) {
  if (file_)
    close();
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST)
      return false;
    fail("cannot create", path, errno);
  }
  std::FILE* f = ::fdopen(fd, "wb");
  if (!f) {
    int err = errno;
    ::close(fd);
    fail("cannot open", path, err);
  }
  file_ = f;
  path_ = path;
  return true;
}

void TextWriter::sync() {
  flush();
  if (::fsync(::fileno(file_)) != 0)
    fail("cannot write", path_, errno);
}

void TextWriter::append(const std::filesystem::path& path) { open(path, "ab"); }

void TextWriter::write(std::string_view text) {
  if (!file_)
    throw InOutError("I/O error: file not open for output");
  // Unlocked: a writer belongs to the thread that writes its file. The stream's lock, taken twice a line
  // (the text and its end), was half the cost of a line, and files such as a tree's are a line for each
  // centroid component and for each event.
  if (!text.empty() && fwrite_unlocked(text.data(), 1, text.size(), file_) != text.size())
    fail("cannot write", path_, errno);
}

void TextWriter::writeLine(std::string_view text) {
  write(text);
  write(lineEnd);
}

void TextWriter::flush() {
  if (!file_)
    throw InOutError("I/O error: file not open for output");
  if (std::fflush(file_) != 0)
    fail("cannot write", path_, errno);
}

void TextWriter::close() {
  if (!file_)
    return;
  std::FILE* f = file_;
  file_ = nullptr;
  if (std::fclose(f) != 0)
    fail("cannot close", path_, errno);
}

AtomicTextFile::AtomicTextFile(std::filesystem::path target)
    : AtomicTextFile(std::move(target), firstTemporaryNumber()) {}

AtomicTextFile::AtomicTextFile(std::filesystem::path target, unsigned firstCandidate)
    : target_(std::move(target)) {
  for (unsigned i = 0; i < temporaryAttempts; ++i) {
    temp_ = target_;
    temp_ += ".tmp" + std::to_string(firstCandidate + i);
    if (writer_.createNew(temp_))
      return;
  }
  fail("cannot create a temporary file for", target_, EEXIST);
}

AtomicTextFile::~AtomicTextFile() {
  if (!committed_) {
    try {
      writer_.close();
    } catch (const InOutError&) {
      // the half-written temporary is removed below either way
    }
    std::error_code ec;
    std::filesystem::remove(temp_, ec);
  }
}

void AtomicTextFile::commit() {
  writer_.sync();
  writer_.close();
  std::error_code ec;
  std::filesystem::rename(temp_, target_, ec);
  if (ec)
    fail("cannot rename to", target_, ec.value());
  committed_ = true;
  syncFolder(target_.parent_path());
}

bool holdsExactly(const std::filesystem::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0)
    return false;
  struct stat about {};
  bool same =
      ::fstat(fd, &about) == 0 && S_ISREG(about.st_mode) && std::uint64_t(about.st_size) == bytes.size();
  // One byte more than expected is asked for, so that a file grown since its size was taken differs.
  std::string held(bytes.size() + 1, '\0');
  std::size_t got = 0;
  while (same && got < held.size()) {
    const ssize_t n = ::read(fd, held.data() + got, held.size() - got);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      same = n == 0;
      break;
    }
    got += std::size_t(n);
  }
  ::close(fd);
  return same && got == bytes.size() && std::string_view(held).substr(0, got) == bytes;
}

void writeUnlessHeld(const std::filesystem::path& path, std::string_view text) {
  if (holdsExactly(path, text))
    return;
  AtomicTextFile file(path);
  file.out().write(text);
  file.commit();
}

TextReader::~TextReader() {
  if (fd_ >= 0)
    ::close(fd_);
}

void TextReader::open(const std::filesystem::path& path) {
  close();
  // the path is kept also when the file cannot be opened: messages about the failure quote it
  path_ = path;
  pathText_ = textOf(path);
  // Read with the system's calls straight into the reader's buffer: a stream's buffer under it was taken for
  // every file and every byte copied twice.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    fail("cannot open", path, errno);
  fd_ = fd;
  len_ = pos_ = 0;
  consumed_ = 0;
  struct stat about {};
  size_ = ::fstat(fd, &about) == 0 && S_ISREG(about.st_mode) ? std::uint64_t(about.st_size) : 0;
  // Most files read are a few lines: the buffer follows the file's size and grows if the file does.
  reserve(std::size_t(std::min<std::uint64_t>(size_ + 1, bufferSize)));
}

void TextReader::reserve(std::size_t n) {
  n = std::max(n, smallestBuffer);
  if (n <= capacity_)
    return;
  auto bigger = std::make_unique_for_overwrite<char[]>(n);
  if (len_ > 0)
    std::memcpy(bigger.get(), buf_.get(), len_);
  buf_ = std::move(bigger);
  capacity_ = n;
}

void TextReader::close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

bool TextReader::ensure(std::size_t n) {
  if (len_ - pos_ >= n)
    return true;
  if (fd_ < 0)
    throw InOutError("I/O error: file not open for input");
  // The bytes read stay in the buffer until it has no room behind them (so that a file the buffer holds
  // whole is read once, however often seek returns into it); then the unread bytes move to its front.
  if (pos_ + n > capacity_) {
    std::memmove(buf_.get(), buf_.get() + pos_, len_ - pos_);
    consumed_ += pos_;
    len_ -= pos_;
    pos_ = 0;
    if (n > capacity_)
      reserve(std::min(bufferSize, std::max(n, 2 * capacity_)));
  }
  while (len_ - pos_ < n) {
    const ssize_t got = ::read(fd_, buf_.get() + len_, capacity_ - len_);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0)
      fail("cannot read", path_, errno);
    if (got == 0)
      break;
    len_ += std::size_t(got);
  }
  return len_ - pos_ >= n;
}

void TextReader::seek(std::uint64_t position) {
  if (fd_ < 0)
    throw InOutError("I/O error: file not open for input");
  if (position >= consumed_ && position - consumed_ <= len_) {
    pos_ = std::size_t(position - consumed_);
    return;
  }
  if (::lseek(fd_, off_t(position), SEEK_SET) == -1)
    fail("cannot seek in", path_, errno);
  consumed_ = position;
  len_ = pos_ = 0;
}

int TextReader::peekAt(std::size_t k) { return ensure(k + 1) ? static_cast<unsigned char>(buf_[pos_ + k]) : -1; }

bool TextReader::eoln() {
  int c = peek();
  return c == -1 || c == '\n' || (c == '\r' && (peekAt(1) == '\n' || peekAt(1) == -1));
}

std::string TextReader::readLine() {
  std::string line;
  for (;;) {
    if (!ensure(1))
      break;
    const char* start = buf_.get() + pos_;
    const char* nl = static_cast<const char*>(std::memchr(start, '\n', len_ - pos_));
    std::size_t n = nl ? std::size_t(nl - start) : len_ - pos_;
    line.append(start, n);
    pos_ += n;
    if (nl) {
      ++pos_;
      break;
    }
  }
  if (!line.empty() && line.back() == '\r')
    line.pop_back();
  return line;
}

void TextReader::skipLine() { readLine(); }

std::string TextReader::readToken() {
  int c;
  while ((c = peek()) != -1 && c <= 32)
    ++pos_;
  std::string token;
  while ((c = peek()) != -1 && c > 32) {
    token += char(c);
    ++pos_;
  }
  return token;
}

std::string_view TextReader::readTokenView() {
  for (;;) {
    while (pos_ < len_ && static_cast<unsigned char>(buf_[pos_]) <= 32)
      ++pos_;
    if (pos_ < len_)
      break;
    if (!ensure(1))
      return {};
  }
  std::size_t n = 0;
  for (;;) {
    const char* p = buf_.get() + pos_;
    std::size_t available = len_ - pos_;
    while (n < available && static_cast<unsigned char>(p[n]) > 32)
      ++n;
    if (n < available || !ensure(n + 1))
      break;
  }
  // a token the buffer cannot hold whole would come in pieces and be read as several
  if (n == bufferSize)
    throw ConvertError("a token of more than " + std::to_string(bufferSize) + " bytes");
  std::string_view token(buf_.get() + pos_, n);
  pos_ += n;
  return token;
}

std::string TextReader::readTokenOnLine() {
  int c;
  while ((c = peek()) != -1 && c <= 32 && !eoln())
    ++pos_;
  std::string token;
  while ((c = peek()) != -1 && c > 32) {
    token += char(c);
    ++pos_;
  }
  return token;
}

} // namespace tesmar
