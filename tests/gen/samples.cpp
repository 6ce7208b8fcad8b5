/*
 * Builds one synthetic recording in memory and writes it twice, as a feature file and as text
 * rows, so the two samples describe the same events.
 */
#include "samples.hpp"

#include "speech_text_events.hpp"

namespace tesmar::gen {

SpeechFileOptions sampleOptions() {
  SpeechFileOptions o = fourStreamProfile();
  o.events = 3000;
  o.seed = 25;
  return o;
}

void writeSamples(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  const SpcFile file = speechFeatureFile(sampleOptions());
  writeFile(folder / sampleFeatureFileName, file);
  writeFile(folder / sampleTextFileName, speechTextEvents(file, sampleTextStreamIndex));
}

} // namespace tesmar::gen
