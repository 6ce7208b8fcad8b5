// spcgen: writes a feature file made from the speech model, optionally with one named change.
//   spcgen [--profile tiny|four|twelve] [--window N] [--streams 0,1,3,7] [--rate HZ] [--jump N]
//          [--events N] [--seed N] [--change NAME] OUT.spc
//   spcgen --list-changes
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "gen/feature_file_gen.hpp"
#include "gen/speech_feature_file.hpp"

namespace {

using namespace tesmar::gen;

// Only text that stoul reads to its last character passes: "12x" leaves used at 2 of 3 and is
// refused. Text that is no number, or too large a one, makes stoul throw and ends in the same
// message.
unsigned long number(const std::string& option, const std::string& text, unsigned long max) {
  std::size_t used = 0;
  unsigned long v = 0;
  try {
    v = std::stoul(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // An empty text has size 0, which equals used after a failed read, so it needs its own test.
  if (used != text.size() || text.empty() || v > max)
    throw std::invalid_argument(option + " takes a number from 0 to " + std::to_string(max) + ", not " +
                                text);
  return v;
}

std::vector<std::uint8_t> streamList(const std::string& text) {
  std::vector<std::uint8_t> list;
  std::size_t from = 0;
  while (from <= text.size()) {
    // Without a further comma the piece runs to the end of the text and from then passes size,
    // which ends the loop. A trailing comma, as in "0,", leaves from equal to size, so an empty
    // piece is read and refused.
    const std::size_t comma = std::min(text.find(',', from), text.size());
    list.push_back(std::uint8_t(number("--streams", text.substr(from, comma - from), 11)));
    from = comma + 1;
  }
  return list;
}

int usage() {
  std::fputs("usage: spcgen [--profile tiny|four|twelve] [--window N] [--streams 0,1,3,7] [--rate HZ]\n"
             "              [--jump N] [--events N] [--seed N] [--change NAME] OUT.spc\n"
             "       spcgen --list-changes\n",
             stderr);
  return 2;
}

} // namespace

int main(int argc, char** argv) {
  try {
    SpeechFileOptions opts = fourStreamProfile();
    std::string change, out;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t k = 0; k < args.size(); ++k) {
      const std::string& a = args[k];
      if (a == "--list-changes") {
        for (const SpcChange& c : spcChanges())
          std::printf("%-28.*s %.*s\n", int(c.name.size()), c.name.data(), int(c.what.size()), c.what.data());
        return 0;
      }
      if (!a.starts_with("--")) {
        out = a;
        continue;
      }
      // Every option that gets here takes a value, so one in the last place lacks it.
      if (k + 1 == args.size())
        return usage();
      const std::string& v = args[++k];
      // A profile replaces the whole of opts, so it has to come before the options that adjust it:
      // "--window 128 --profile tiny" ends with the window 4.
      if (a == "--profile")
        opts = profileNamed(v);
      else if (a == "--window")
        opts.d_count = std::uint16_t(number(a, v, 65535));
      else if (a == "--streams")
        opts.streams = streamList(v);
      else if (a == "--rate")
        opts.rate = std::uint16_t(number(a, v, 65535));
      else if (a == "--jump")
        opts.jump = std::uint8_t(number(a, v, 255));
      else if (a == "--events")
        opts.events = std::uint32_t(number(a, v, 10000000));
      else if (a == "--seed")
        opts.seed = std::uint32_t(number(a, v, 0xFFFFFFFFul));
      else if (a == "--change")
        change = v;
      else
        return usage();
    }
    if (out.empty())
      return usage();
    SpcFile file = speechFeatureFile(opts);
    // The change works on the finished file, so the summary printed below describes the changed
    // one.
    if (!change.empty())
      file = changed(std::move(file), change);
    writeFile(out, file);
    const SpcLayout L = layoutOf(file.header);
    std::printf("%s: %zu streams, window %u, %llu bytes per record, %zu events\n", out.c_str(),
                file.header.streams.size(), unsigned(file.header.d_count),
                static_cast<unsigned long long>(L.recordBytes), file.events.size());
    return 0;
  } catch (const std::exception& e) {
    // Refused numbers and unknown profile names end here with code 1, while usage returns 2.
    std::fprintf(stderr, "spcgen: %s\n", e.what());
    return 1;
  }
}
