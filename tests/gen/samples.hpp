#pragma once
// The samples that ship beside the program, so that a first session needs no file of the user's: a feature
// file of synthetic speech and a text events file of the same events.
#include <filesystem>

#include "speech_feature_file.hpp"

namespace tesmar::gen {

constexpr const char* sampleFeatureFileName = "speech.spc";
constexpr const char* sampleTextFileName = "speech_events.txt";
// The stream of the feature file whose values the text file holds: the power spectrum, file index 1.
constexpr std::size_t sampleTextStreamIndex = 1;

// The fixed choice: the four-stream profile, a few thousand events.
SpeechFileOptions sampleOptions();

// Writes both samples into `folder` (made when missing); the same bytes on every call.
void writeSamples(const std::filesystem::path& folder);

} // namespace tesmar::gen
