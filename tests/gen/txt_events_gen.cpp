/*
 * Turns a description of an events file into bytes, and draws random valid descriptions with the
 * values a reader must get from them. randomFile fills the description and the model side by side
 * from the same draws, so the expected values are known without parsing the rendered text. The
 * random engine is passed by reference and its draws are used in order, so an added or moved draw
 * changes what the same seed gives afterwards. writeLargeFile goes past the description and writes
 * row by row.
 */
#include "txt_events_gen.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace tesmar::gen {
namespace {

// The options must not be empty, since size() - 1 would wrap round. The result refers into the
// vector, so a caller that passes a temporary one must copy the string within the same expression.
template <class T> const T& pick(const std::vector<T>& options, std::mt19937& rng) {
  return options[std::uniform_int_distribution<std::size_t>(0, options.size() - 1)(rng)];
}

bool chance(std::mt19937& rng, double p) {
  return std::bernoulli_distribution(p)(rng);
}

int uniform(std::mt19937& rng, int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(rng);
}

std::string format(const char* fmt, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

// A text of v in one of the forms a reader must accept; each reads back as exactly v.
std::string realText(float v, std::mt19937& rng, bool vary) {
  // Nine significant digits tell any two floats apart; the exponent forms below get them from one
  // digit before the point and eight after it.
  std::string plain = format("%.9g", v);
  if (!vary)
    return plain;
  std::string text;
  switch (uniform(rng, 0, 4)) {
  case 0:
    text = format("%.8e", v);
    break;
  case 1:
    text = format("%+.9g", v);
    break;
  case 2:
    text = format("%.8E", v);
    break;
  case 3: // ".5" for "0.5", "-.5" for "-0.5"
    text = plain;
    if (text.starts_with("0."))
      text.erase(0, 1);
    else if (text.starts_with("-0."))
      text.erase(1, 1);
    break;
  default:
    text = plain;
  }
  // The model keeps v itself, so a text that reads back as a neighbouring float would make a
  // correct reader fail its test.
  if (std::strtof(text.c_str(), nullptr) != v)
    throw std::logic_error("generator: " + text + " does not read back");
  return text;
}

const std::vector<std::string> preambleLines{"Generated events",     "",         "\t",
                                             "; comment 12 34",      "x 1 2 3",  "Events\t42 of them",
                                             "\xe9v\xe9nements 7 x", "=== 2 ==="};
// Two words are longer than the seven characters a stored name keeps. The \x64 is a d written as
// an escape, because a plain d would be read as one more hex digit of \xf3.
const std::vector<std::string> nameWords{"phon",      "person",           "gender", "age",
                                         "speakerid", "\xb3\xf3\x64\xbc", "v",      "category"};

} // namespace

// Nothing is checked here: a field that was spoiled on purpose goes into the bytes as it stands.
std::string render(const TxtFile& f) {
  std::string out;
  auto line = [&](const std::string& text) {
    out += text;
    out += f.eol;
  };
  for (const auto& l : f.preamble)
    line(l);
  line(f.countLine);
  for (const auto& l : f.beforeSize)
    line(l);
  line(f.sizeLine);
  for (const auto& l : f.beforeRange)
    line(l);
  line(f.rangeLine);
  line(f.header);
  for (const auto& l : f.beforeRows)
    line(l);
  for (std::size_t r = 0; r < f.rows.size(); ++r) {
    const TxtRow& row = f.rows[r];
    for (int k = 0; k < 4; ++k) {
      // A break replaces the separator: with breakAfterCat 2 the values a, b, c, d become "a b", a
      // line end and "c d".
      if (k > 0)
        out += row.breakAfterCat == k ? f.eol : row.catSep;
      out += char(row.cats[std::size_t(k)]);
    }
    if (row.breakAfterCat == 4)
      out += f.eol;
    for (std::size_t j = 0; j < row.comps.size(); ++j) {
      // 0 means no break, so a line end before the first component comes from breakAfterCat 4
      // instead.
      out += row.breakBeforeComp > 0 && std::size_t(row.breakBeforeComp) == j ? f.eol : row.compSep;
      out += row.comps[j];
    }
    out += row.tail;
    if (r + 1 < f.rows.size() || f.finalEol)
      out += f.eol;
  }
  return out;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out)
    throw std::runtime_error("cannot write " + path.string());
}

void writeFile(const std::filesystem::path& path, const TxtFile& file) {
  writeFile(path, render(file));
}

TxtRow row(std::string_view cats, std::vector<std::string> comps) {
  TxtRow r;
  for (std::size_t k = 0; k < 4; ++k)
    r.cats[k] = std::uint8_t(cats.at(k));
  r.comps = std::move(comps);
  return r;
}

// count only goes into the count line and need not match cats.size(), so a file may announce more
// events than it has rows.
TxtFile simpleFile(std::uint32_t count, int size, const std::vector<std::string>& cats) {
  TxtFile f;
  f.countLine = std::to_string(count) + " events";
  f.sizeLine = std::to_string(size);
  for (std::size_t r = 0; r < cats.size(); ++r) {
    std::vector<std::string> comps;
    for (int j = 1; j <= size; ++j)
      comps.push_back(std::to_string(r + 1) + "." + std::to_string(j));
    f.rows.push_back(row(cats[r], comps));
  }
  return f;
}

Generated randomFile(const RandomFileOptions& opts, std::mt19937& rng) {
  // rows is the divisor of the cycling below and readComponents the length copied from each row,
  // so rows may not be 0 and readComponents may not reach past the row.
  if (opts.readComponents < 1 || opts.readComponents > opts.size || opts.rows == 0 || opts.count == 0)
    throw std::logic_error("generator: inconsistent request");
  const bool vary = opts.formatNoise;
  Generated g;
  TxtFile& f = g.file;
  TxtModel& m = g.model;
  m.count = opts.count;
  m.vectorsSize = opts.size;
  m.range = uniform(rng, 1, 1000);

  f.preamble.clear();
  for (int i = vary ? uniform(rng, 0, 3) : 1; i > 0; --i)
    f.preamble.push_back(vary ? pick(preambleLines, rng) : "Test events");
  std::string n = std::to_string(opts.count);
  // Each form must be read as the same n: the sign and the leading zeros do not count, nor does
  // the second number of "100\t34 x".
  std::vector<std::string> countForms{n + " events",  "# " + n + " events", "  " + n + "\tevents",
                                      "-" + n + " x", "00" + n + " x",      n + "\t34 x"};
  f.countLine = vary ? pick(countForms, rng) : countForms[0];
  std::vector<std::string> blanks{"", " \t", "\t"};
  for (int i = vary ? uniform(rng, 0, 2) : 0; i > 0; --i)
    f.beforeSize.push_back(pick(blanks, rng));
  std::string v = std::to_string(opts.size);
  f.sizeLine = vary ? pick(std::vector<std::string>{v, v + " components", v + "\tper row"}, rng) : v;
  for (int i = vary ? uniform(rng, 0, 2) : 0; i > 0; --i)
    f.beforeRange.push_back(pick(blanks, rng));
  f.rangeLine = std::to_string(m.range) + (vary && chance(rng, 0.5) ? " value range" : "");

  int words = vary ? uniform(rng, 0, 5) : 4;
  f.header = vary && chance(rng, 0.3) ? "\t" : "";
  for (int k = 0; k < words; ++k) {
    std::string w = pick(nameWords, rng);
    f.header += (k ? (vary ? pick(std::vector<std::string>{" ", "\t", "  "}, rng) : " ") : "") + w;
    if (k < 4)
      m.names[std::size_t(k)] = w.substr(0, 7);
  }
  // With two words in the header, names 3 and 4 become Y3 and Y4. A fifth word goes into the file
  // but not into the model.
  for (int k = words; k < 4; ++k)
    m.names[std::size_t(k)] = "Y" + std::to_string(k + 1);
  for (int i = vary ? uniform(rng, 0, 2) : 0; i > 0; --i)
    f.beforeRows.push_back(pick(blanks, rng));

  std::normal_distribution<double> noise(0.0, opts.noise);
  std::vector<std::vector<float>> rowValues;
  for (std::uint32_t r = 0; r < opts.rows; ++r) {
    TxtRow row;
    std::vector<float> values;
    for (std::size_t k = 0; k < 4; ++k) {
      const std::string& alphabet = opts.values[k];
      row.cats[k] = std::uint8_t(alphabet[std::size_t(uniform(rng, 0, int(alphabet.size()) - 1))]);
    }
    // The first variable's value sets the centre: with "ab", b has index 1, so component 3 of its
    // rows lies around 10 + 3 = 13.
    double centre = 10.0 * double(opts.values[0].find(char(row.cats[0])));
    for (int j = 0; j < opts.size; ++j) {
      float x = float(centre + j + noise(rng));
      std::string text;
      if (vary && chance(rng, 0.05)) { // whole numbers, some written "5."
        // x is rounded before it is stored, so the model holds the value that the text spells.
        x = std::round(x);
        text = format("%.0f", x) + (chance(rng, 0.5) ? "." : "");
      } else {
        text = realText(x, rng, vary);
      }
      values.push_back(x);
      row.comps.push_back(text);
    }
    if (vary) {
      row.catSep = pick(std::vector<std::string>{" ", "\t", "", "  "}, rng);
      // Unlike catSep this is never empty, because two number texts without a gap would run
      // together.
      row.compSep = pick(std::vector<std::string>{" ", "\t", " \t "}, rng);
      row.tail = pick(std::vector<std::string>{"", "", " # note", "\tx 1 2"}, rng);
      // A row may go on on the next line, but only before a component the reader still reads: after the
      // last one it skips the rest of the line.
      if (chance(rng, 0.1))
        row.breakAfterCat = uniform(rng, 1, 4);
      else if (opts.readComponents > 1 && chance(rng, 0.1))
        row.breakBeforeComp = uniform(rng, 1, opts.readComponents - 1);
    }
    f.rows.push_back(row);
    rowValues.push_back(std::move(values));
  }
  f.eol = vary && chance(rng, 0.5) ? "\n" : "\r\n";
  f.finalEol = !vary || chance(rng, 0.7);

  // Events beyond the rows start again at the first one: with 4 rows, event 9 takes row 1. Rows
  // beyond the count stay out of the model, codeOrder included.
  for (std::uint32_t i = 0; i < opts.count; ++i) {
    std::size_t r = i % opts.rows;
    m.cats.push_back(f.rows[r].cats);
    m.vects.emplace_back(rowValues[r].begin(), rowValues[r].begin() + opts.readComponents);
    for (std::size_t k = 0; k < 4; ++k) {
      auto& order = m.codeOrder[k];
      if (std::find(order.begin(), order.end(), f.rows[r].cats[k]) == order.end())
        order.push_back(f.rows[r].cats[k]);
    }
  }
  return g;
}

void writeLargeFile(const std::filesystem::path& path, std::uint32_t events, int size, std::uint32_t seed) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out)
    throw std::runtime_error("cannot write " + path.string());
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> value(-100.0f, 100.0f);
  std::string head = std::to_string(events) + " events\r\n" + std::to_string(size) + "\r\n100\r\n" +
                     "phon person gender age\r\n";
  std::string line;
  std::fwrite(head.data(), 1, head.size(), out);
  const char cats[] = "abcdefgh";
  for (std::uint32_t i = 0; i < events; ++i) {
    line.clear();
    for (int k = 0; k < 4; ++k) {
      // The event number's octal digits, lowest first, choose the values: event 10 is 12 in octal
      // and gives c b a a.
      line += cats[(i >> (3 * k)) % 8];
      line += ' ';
    }
    for (int j = 0; j < size; ++j) {
      char buf[32];
      auto res = std::to_chars(buf, buf + sizeof buf, value(rng), std::chars_format::fixed, 6);
      line.append(buf, res.ptr);
      line += j + 1 < size ? ' ' : '\r';
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), out);
  }
  // Closing writes out what is still buffered, so a full disk may show only here.
  if (std::fclose(out) != 0)
    throw std::runtime_error("cannot write " + path.string());
}

} // namespace tesmar::gen
