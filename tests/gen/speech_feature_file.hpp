#pragma once
// Feature files made from the speech model: the frames of a synthetic recording analysed into the chosen
// streams, with the header an analysis program writes for them (captions, drawing parameters, check-state
// codes, value sets and counts of the labels used).
#include <cstdint>
#include <string_view>
#include <vector>

#include "feature_file_gen.hpp"

namespace tesmar::gen {

struct SpeechFileOptions {
  std::uint16_t d_count = 64;
  std::uint16_t rate = 16000;
  std::uint8_t jump = 160;
  std::vector<std::uint8_t> streams{0, 1, 3, 7}; // stream numbers in file order
  std::uint32_t events = 40;
  std::uint32_t seed = 1;
  std::vector<std::uint8_t> multiMean{8, 16, 32, 64};
  std::uint8_t bundle = 1; // the CCR-bundle index, 0..3
};

SpcFile speechFeatureFile(const SpeechFileOptions& opts);

// The caption a stream of a number gets: the long one when "number. caption" and its zero byte fit a block
// of `blockBytes`, else the short one.
std::string streamCaption(std::uint8_t number, std::uint64_t blockBytes);

// The three profiles: one stream with the narrowest window (4 samples, 3 items per stream), four streams
// (signal, PS, sPS, PC) of a 64-sample window, and all twelve streams of a 256-sample window.
SpeechFileOptions tinyProfile();
SpeechFileOptions fourStreamProfile();
SpeechFileOptions twelveStreamProfile();
// A profile by its name ("tiny", "four", "twelve"); std::invalid_argument for another.
SpeechFileOptions profileNamed(std::string_view name);

} // namespace tesmar::gen
