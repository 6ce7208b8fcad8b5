#pragma once
// The files a target wrote and read back without a finding, each with the texts its read-back had to give
// back, for the targets that read back what the program wrote. Most inputs change nothing the program
// writes, so that it writes the same file again; the next start reads the same bytes the same way, so a file
// met again with the same texts is not read back again (the read-back was a fifth to a third of such a
// target's time). A new file is always read back: a key is met only when it is met whole. Bounded: emptied
// when full.
//
// None of it is the fuzzer's coverage (the fuzz build leaves the test's own functions without it, by
// name: test_coverage_ignored.txt): whether a key was met, how many digits its length has or how long a hash
// table's chain is are the test's branches, and told apart they made inputs look new that reach nothing new
// in the program. The keys are kept in the library's ordered map by their hash, which the fuzz build also
// leaves without coverage, and compared whole only where the hashes are equal.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tesmar::fuzz {

class ReadBacksPassed {
public:
  // The file and the texts (each the projection `text` of an element of `texts`) as one key, made in the
  // kept storage: each after its length, so that no two keys run together.
  template <class Texts = std::initializer_list<std::string_view>, class Text = std::identity>
  const std::string& key(std::string_view file, const Texts& texts = {}, Text text = {}) {
    key_.clear();
    append(file);
    for (const auto& t : texts)
      append(std::invoke(text, t));
    return key_;
  }
  bool contains(const std::string& key) const {
    const auto same = passed_.find(std::hash<std::string>{}(key));
    if (same == passed_.end())
      return false;
    for (const std::string& k : same->second)
      if (k == key)
        return true;
    return false;
  }
  void add(const std::string& key) {
    if (count_ == limit) {
      passed_.clear();
      count_ = 0;
    }
    passed_[std::hash<std::string>{}(key)].push_back(key);
    ++count_;
  }

private:
  // The length as its bytes, of one width whatever it is.
  void append(std::string_view text) {
    const std::size_t length = text.size();
    key_.append(reinterpret_cast<const char*>(&length), sizeof length);
    key_ += text;
  }
  static constexpr std::size_t limit = 4096;
  std::string key_;
  std::map<std::size_t, std::vector<std::string>> passed_;
  std::size_t count_ = 0;
};

} // namespace tesmar::fuzz
