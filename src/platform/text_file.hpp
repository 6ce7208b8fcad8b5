#pragma once
// Text files of the program: bytes (Windows-1250), lines ended by CR LF. Every operation is checked and a
// failure raises InOutError, whose message quotes the path as the program's text (Windows-1250, so that a
// name with Polish letters reads right); nothing returns an error code.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace tesmar {

// The end of every line of the text files the program writes, as the files it reads back expect.
inline constexpr std::string_view lineEnd = "\r\n";

// A text file being written. Output is buffered; flush() makes it durable enough to survive the program's
// end.
class TextWriter {
public:
  TextWriter() = default;
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  ~TextWriter(); // closes quietly; call close() to learn of a failure

  void rewrite(const std::filesystem::path& path); // create or truncate
  void append(const std::filesystem::path& path);  // create or append
  void write(std::string_view text);
  void writeLine(std::string_view text = {}); // text + lineEnd
  void flush();
  void close();
  bool isOpen() const { return file_ != nullptr; }
  const std::filesystem::path& path() const { return path_; }

private:
  friend class AtomicTextFile;
  void open(const std::filesystem::path& path, const char* mode);
  // Creates a file that must not exist yet (not even as a link); false when it does.
  bool createNew(const std::filesystem::path& path);
  // Makes what was written durable on the disk.
  void sync();
  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
};

// A file written as a whole: the text goes to a temporary file beside the target, and commit() renames it
// over the target, so a failure never leaves half a file behind. Without commit() the temporary is removed.
// The temporary "<target>.tmp<n>" is created anew, never opened where a file or a link of that name stands
// (another writer's temporary, or a link planted to redirect the write): the next number is tried then.
// commit() syncs the file before the rename and the folder after it, so that after a crash the target holds
// either the old text or the whole new one.
class AtomicTextFile {
public:
  explicit AtomicTextFile(std::filesystem::path target);
  // The same, trying the temporary numbers from `firstCandidate` on (the other constructor draws it at
  // random), for tests that must know the names.
  AtomicTextFile(std::filesystem::path target, unsigned firstCandidate);
  AtomicTextFile(const AtomicTextFile&) = delete;
  AtomicTextFile& operator=(const AtomicTextFile&) = delete;
  ~AtomicTextFile();

  TextWriter& out() { return writer_; }
  void commit();

private:
  std::filesystem::path target_;
  std::filesystem::path temp_;
  TextWriter writer_;
  bool committed_ = false;
};

// The file at `path`, a regular file and not a link, holds exactly these bytes; false when it cannot be read.
// A writer that finds its text already there need not write it again, nor pay for the syncs of a new file.
bool holdsExactly(const std::filesystem::path& path, std::string_view bytes);
// The file at `path` made to hold exactly `text`, through an AtomicTextFile, unless it already does.
void writeUnlessHeld(const std::filesystem::path& path, std::string_view text);

// A text file being read, with the reads of the original's text files: whole lines, or blank-separated
// tokens across line ends. A line ends at LF, with an optional CR before it.
class TextReader {
public:
  TextReader() = default;
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;
  ~TextReader();

  void open(const std::filesystem::path& path);
  void close();
  bool isOpen() const { return fd_ >= 0; }
  const std::filesystem::path& path() const { return path_; }
  // The path as the program's text (textOf), made once for each file opened: a reader's message quotes it
  // for every bad row of a file.
  const std::string& pathText() const { return pathText_; }

  // The byte reads. A byte already in the buffer is read here, without a call: the readers of events files
  // take their files a byte at a time, and the calls cost more than the bytes.
  bool eoln(); // at a line end or at the end of the file
  int peek() { return pos_ < len_ ? static_cast<unsigned char>(buf_[pos_]) : peekAt(0); } // -1 at the end
  bool eof() { return peek() == -1; } // no byte left
  int get() { // next byte, or -1 at the end
    const int c = peek();
    if (c != -1)
      ++pos_;
    return c;
  }

  // The rest of the current line without its end; the line end is consumed.
  std::string readLine();
  // Skips the rest of the current line and its end.
  void skipLine();
  // Skips bytes <= 32 (blanks, tabs, line ends), then returns the bytes up to the next byte <= 32; empty at
  // the end of the file.
  std::string readToken();
  // The token readToken would return, as a view into the reader's buffer: nothing is copied or allocated,
  // for readers of large files. The view is valid until the next read; a token longer than the buffer
  // (1 MiB) raises ConvertError.
  std::string_view readTokenView();
  // Skips blanks and tabs but not a line end, then reads a token as readToken does; empty at a line end.
  std::string readTokenOnLine();
  // Whole file size in bytes.
  std::uint64_t size() const { return size_; }
  // Bytes consumed so far.
  std::uint64_t position() const { return consumed_ + pos_; }
  // Goes back to a position read before, as position() gave it: the next byte read is the one that was
  // next there. A position still in the buffer costs no read of the file, which a file smaller than the
  // buffer never leaves.
  void seek(std::uint64_t position);

private:
  bool ensure(std::size_t n); // at least n unread bytes in the buffer, when the file has them
  int peekAt(std::size_t k);
  void reserve(std::size_t n); // a buffer of at least n bytes (4 KiB at least), the unread bytes kept
  int fd_ = -1;
  std::filesystem::path path_;
  std::string pathText_;
  std::unique_ptr<char[]> buf_;
  std::size_t capacity_ = 0;
  std::size_t len_ = 0;
  std::size_t pos_ = 0;
  std::uint64_t consumed_ = 0;
  std::uint64_t size_ = 0;
};

} // namespace tesmar
