#pragma once
// A text events file written by the generator and read as the program reads it: the hand-over opens it and
// binds the text procedures, the header is read, the lists are sized and the loop reads the events.
#include <string>

#include "engine/memory/memory_reservation.hpp"
#include "engine/text_input/text_events_reader.hpp"
#include "engine_fixture.hpp"
#include "gen/txt_events_gen.hpp"

namespace tesmar::engine::testing {

class TxtReaderTest : public EngineTest {
public:
  TxtReaderTest() {
    ctx.form1.CheckBox13.setChecked(false); // no input plots unless a test asks for them
    ctx.input.spc_txt = false;
    ctx.input.extension = ".txt";
    ctx.input.inputer = txtInputer;
  }

  std::string path() const { return (platform.programDir() / "events.txt").string(); }

  // Writes the file and opens it as the hand-over does.
  void open(const std::string& bytes) {
    gen::writeFile(path(), bytes);
    ctx.txt.txtEventFile.open(path());
  }
  void open(const gen::TxtFile& file) { open(gen::render(file)); }

  // The header, with the counts the hand-over sets from it.
  std::uint32_t header() {
    std::uint32_t n = countNotComputed;
    txtDataParameters(ctx, n, ">test");
    ctx.store.wholeEventNbr = n;
    ctx.store.readEventNbr = n;
    return n;
  }

  // Sizing and the reading loop, as a first reading of the file runs them.
  void read() {
    MemoryReservation(ctx, ctx.store.wholeEventNbr, ">test");
    TXTvectorAndCathListRead(ctx, ctx.store.wholeEventNbr);
  }

  void expectFormatError() { platform.dialogs().expect(DlgType::Plain, "Error 100."); }

  std::vector<float> stored(const FloatMatrix& list, std::size_t event) const {
    auto row = list.row(event);
    return {row.begin(), row.begin() + ctx.store.nc + 1};
  }
  std::string cats(std::size_t event) const {
    std::string s;
    for (int k = 1; k <= cathVariables; ++k)
      s += char(ctx.store.eventcath(k).at(event));
    return s;
  }
};

} // namespace tesmar::engine::testing
