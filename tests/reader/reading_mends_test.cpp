// The mends of the reading run, one table row each: what the run does where the text it was built from
// loses events, leaves a file open, runs a second reading, fails on a category value or waits on a closed
// window.
#include <gtest/gtest.h>

#include <ostream>

#include "data_reader_fixture.hpp"

namespace tesmar::reader {
namespace {

using testing::ReadingTest;
using testing::startChain;

// Declared ahead because the two types need each other: a row's function takes the fixture by
// reference, and the fixture names the row type as its test parameter.
class ReadingMend;

// GoogleTest takes `name` as the end of the test's name, so it must be unique in the table and
// hold no spaces or punctuation. `run` is a plain function pointer, so a row's outer lambda can
// capture nothing and reaches everything through `t`.
struct MendCase {
  const char* name;
  const char* what;
  void (*run)(ReadingMend& t);
};

// A row shows as what it checks, in the test's listing and in its failures.
void PrintTo(const MendCase& c, std::ostream* os) {
  *os << c.what;
}

class ReadingMend : public ReadingTest, public ::testing::WithParamInterface<MendCase> {
public:
  using ReadingTest::platform; // for the rows
};

// Each row scripts its pauses and dialogs before clickStart, which plays the whole reading through
// them before it returns; the store and the windows are looked at after that.
const MendCase mends[] = {
    {"AReadingCutByMemoryReadsWhatFitsWithoutAnEndOfFileMessage",
     "memory cuts the sample: the events that fit, the break point at them, no end-of-file message",
     [](ReadingMend& t) {
       t.writeFour(10);
       // Starts the store with another last index than the 63 this kind of file leads to, so a row
       // length taken from the old value would give another count than 7.
       t.ctx.store.nc = 15;
       t.platform.memory().setLimit(t.listBytes(7, 65));
       t.expectStart(t.spcPath());
       t.platform.dialogs().expect(DlgType::Plain, "Error10");
       t.runThrough();
       // No summary is scripted, here or in the break point rows, because the reading stops before
       // the file's last event.
       t.expectTotal(7);
       t.clickStart();
       t.expectFinished();
       EXPECT_EQ(t.ctx.store.readEventNbr, 7u);
       // The row never sets the break point or its box; the run itself must record where memory
       // cut it.
       EXPECT_EQ(t.ctx.input.BreakReadingPoint, 7);
       EXPECT_TRUE(t.ctx.form1.CheckBox36.Checked());
     }},
    {"AFileCutShortIsReadToItsLastCompleteEventAndSaysWhereItBroke",
     "a file cut inside its last record: its complete records, then the message of the broken record",
     [](ReadingMend& t) {
       gen::SpeechFileOptions o = gen::fourStreamProfile();
       o.events = 5;
       t.writeSpc(gen::changed(gen::speechFeatureFile(o), "last-event-cut-in-stream-1"));
       t.expectStart(t.spcPath());
       t.runThrough();
       t.platform.dialogs().expectExact(
           DlgType::Plain,
           "Incapable reading, break at 1-th stream. Probably end of file has been encountered");
       // Five events are written and the fifth is cut, so only four count; the broken one must not
       // reach the store.
       t.expectTotal(4);
       t.platform.dialogs().expect(DlgType::Plain, "cathegory set");
       t.clickStart();
       t.expectFinished();
       EXPECT_EQ(t.ctx.store.readEventNbr, 4u);
     }},
    {"AFileHoldingFewerRecordsThanItsHeaderAnnouncesSaysSo",
     "a header announcing 7 records more than the file holds: the records held, then both counts",
     [](ReadingMend& t) {
       gen::SpeechFileOptions o = gen::fourStreamProfile();
       o.events = 5;
       t.writeSpc(gen::changed(gen::speechFeatureFile(o), "slices-beyond-file"));
       t.expectStart(t.spcPath());
       t.runThrough();
       // 12 is the 5 records held plus the 7 announced beyond them. The total and the store below
       // must follow the 5.
       t.platform.dialogs().expectExact(DlgType::Plain,
                                        "The header of the file announces 12 data records, but the file "
                                        "holds only 5; the records it holds were read.");
       t.expectTotal(5);
       t.expectSummary();
       t.clickStart();
       t.expectFinished();
       EXPECT_EQ(t.ctx.store.readEventNbr, 5u);
     }},
    {"AtTheBreakPointTheLoopStoresExactlyThatManyEvents", "the break point B: exactly B events",
     [](ReadingMend& t) {
       t.writeFour(10);
       t.ctx.form1.CheckBox36.setChecked(true);
       t.ctx.input.BreakReadingPoint = 4;
       t.expectStart(t.spcPath());
       t.runThrough();
       t.expectTotal(4);
       t.clickStart();
       t.expectFinished();
       EXPECT_EQ(t.ctx.store.readEventNbr, 4u);
       EXPECT_TRUE(t.ctx.Form2.Label44.Visible());
       EXPECT_EQ(t.ctx.Form2.Label44.Caption(),
                 "Data reading (due to your choice at: \"&Events features>Break data reading "
                 "at\") will be broken at XXXXXX-th slice.");
     }},
    {"NoEventFittingEndsTheReadingWithStartUsable",
     "not even one event fits: the reading ends, the window shown and Start usable",
     [](ReadingMend& t) {
       t.writeFour(4);
       t.platform.memory().setLimit(0);
       t.expectStart(t.spcPath());
       t.platform.dialogs().expect(DlgType::Plain, "Error10");
       t.platform.dialogs().expect(DlgType::Plain, "0 events fit");
       // Neither a pause nor expectFinished belongs to this row: the run ends before a first event
       // could be shown, and nothing may be handed over.
       t.clickStart();
       EXPECT_TRUE(t.hooks.handOvers.empty());
       EXPECT_TRUE(t.ctx.Form2.Visible());
       EXPECT_FALSE(t.dr.rs.inpFile.isOpen());
       EXPECT_TRUE(t.ctx.Form2.Button3.Visible() && t.ctx.Form2.Button3.Enabled());
     }},
    {"BackAtTheLastEventKeepsEveryEventStored",
     "Back at the last event: it is read again and every event stays counted",
     [](ReadingMend& t) {
       t.writeFour(3);
       t.expectStart(t.spcPath());
       t.next();
       t.next();
       // Going back must not lower the count: the slices shown after it are 2 and then 3, the
       // third event is read a second time, and the store still ends with 3 events, neither 2 nor
       // 4.
       t.atPause([&] { t.ctx.Form2.Button1.Click(); }, true); // after the third: back to the second
       t.noteSlice();
       t.nextHere();
       t.noteSlice();
       t.nextHere();
       t.expectTotal(3);
       t.expectSummary();
       t.clickStart();
       t.expectFinished();
       EXPECT_EQ(t.slices, (std::vector<std::string>{"2", "3"}));
       EXPECT_EQ(t.ctx.store.readEventNbr, 3u);
     }},
    {"TheInputFileIsClosedOnEveryWayOut", "a program end during a reading leaves no input file open",
     [](ReadingMend& t) {
       t.writeFour(4);
       t.expectStart(t.spcPath());
       // The exception leaves through the running reading and out of clickStart, so closing the
       // file, clearing `running` and giving Start back must also happen while the stack unwinds,
       // not just on a normal return.
       t.atPause([] { throw ProgramHalt{}; });
       EXPECT_THROW(t.clickStart(), ProgramHalt);
       EXPECT_FALSE(t.dr.rs.inpFile.isOpen());
       EXPECT_FALSE(t.dr.run.running);
       EXPECT_TRUE(t.ctx.Form2.Button3.Visible() && t.ctx.Form2.Button3.Enabled());
       EXPECT_TRUE(t.hooks.handOvers.empty());
     }},
    {"ASecondStartWhileAReadingRunsIsRefused", "Start during a reading is refused",
     [](ReadingMend& t) {
       t.writeFour(2);
       t.expectStart(t.spcPath());
       t.atPause([&] {
         // Start is shown and enabled by hand so that the click arrives; the refusal then has to
         // come from the run and not from a dead button.
         t.ctx.Form2.Button3.Show();
         t.ctx.Form2.Button3.setEnabled(true);
         t.ctx.Form2.Button3.Click(); // nothing: no dialog, no second reading
         // The first reading must still hold its file after the refused click; Button6 then lets
         // it run on to both events.
         EXPECT_TRUE(t.dr.rs.inpFile.isOpen());
         t.ctx.Form2.Button6.Click();
       });
       t.expectTotal(2);
       t.expectSummary();
       t.clickStart();
       t.expectFinished();
     }},
    {"A256thValueOfACategoryEndsTheReadingKeepingTheEventsBeforeIt",
     "a 256th value of a category ends the reading as the end of the file, the events before it kept",
     [](ReadingMend& t) {
       gen::SpeechFileOptions o = gen::fourStreamProfile();
       o.streams = {0};
       o.events = 260;
       gen::SpcFile f = gen::speechFeatureFile(o);
       // Events 0 to 255 bring 256 distinct values, so event 255 is the first that no longer fits.
       // Events 256 to 259 would repeat 0 to 3 but are not reached.
       for (std::size_t e = 0; e < f.events.size(); ++e)
         f.events[e].cats[0] = std::uint8_t(e % 256);
       t.writeSpc(f);
       t.expectStart(t.spcPath());
       t.runThrough();
       t.platform.dialogs().expectExact(
           DlgType::Plain,
           "The \"phon\" cathegory of the event 255 has the value 255, its 256th distinct value, "
           "while a cathegory can hold at most 255 values.\r\nReading is stopped at this "
           "event; the 255 events read before it are kept.");
       t.expectTotal(255);
       // The loop above changed the events after the header was made, so the header's value set no
       // longer matches the values read.
       t.platform.dialogs().expect(DlgType::Plain, "\"phon\" cathegory sets differ");
       t.expectSummary();
       t.clickStart();
       t.expectFinished();
       EXPECT_EQ(t.ctx.store.readEventNbr, 255u);
       EXPECT_EQ(t.ctx.registry.cathNbr(1), 0); // counted by the data-reading step, not here
       EXPECT_EQ(t.ctx.registry.cathSet(1).count(), 255u);
     }},
    {"ClosingTheDataReaderWhileReadingActsAsFinish", "closing the window during a reading acts as Finish",
     [](ReadingMend& t) {
       t.writeFour(8);
       t.expectStart(t.spcPath());
       t.next();
       // The first pause is passed with next, so the window closes at the second and two of the
       // eight events stay. No "Break data reading?" question is scripted, unlike for the Finish
       // button in SteppingThroughTheEvents.
       t.atPause([&] { t.ctx.Form2.Hide(); }, true);
       t.expectTotal(2);
       t.clickStart();
       t.expectFinished();
       EXPECT_EQ(t.ctx.store.readEventNbr, 2u);
     }},
    {"ABreakPointOfZeroReadsOneEvent", "a break point at 0 or below: one event",
     [](ReadingMend& t) {
       t.writeFour(5);
       t.ctx.form1.CheckBox36.setChecked(true);
       // Zero does not mean an empty reading: one event is still stored and handed over, whereas a
       // memory limit of 0 ends without a hand-over.
       t.ctx.input.BreakReadingPoint = 0;
       t.expectStart(t.spcPath());
       t.runThrough();
       t.expectTotal(1);
       t.clickStart();
       t.expectFinished();
       EXPECT_EQ(t.ctx.store.readEventNbr, 1u);
     }},
    {"TheSignalsRowsHoldItsWholeWindow", "the signal's samples 0..nc, the last two of the window included",
     [](ReadingMend& t) {
       const gen::SpcFile f = t.writeFour(3);
       t.expectStart(t.spcPath());
       t.runThrough();
       t.expectTotal(3);
       t.expectSummary();
       t.clickStart();
       t.expectFinished();
       // `nc` is the last index, not the count: 63 stands for 64 samples. The check stops the row
       // here if it fails, since the loop below reads columns up to 63.
       ASSERT_EQ(t.ctx.store.nc, 63);
       for (std::uint32_t e = 0; e < 3; ++e)
         for (std::size_t j = 60; j < 64; ++j)
           EXPECT_EQ(t.ctx.store.vectList0.at(e, j), float(f.events[e].signal[j])) << e << " " << j;
     }},
};

// GoogleTest builds a new fixture for each row, so a memory limit or a checked box does not carry
// over to the next. The trace names the row when a helper outside it reports the failure.
TEST_P(ReadingMend, Holds) {
  SCOPED_TRACE(GetParam().what);
  GetParam().run(*this);
}

INSTANTIATE_TEST_SUITE_P(ReadingRun, ReadingMend, ::testing::ValuesIn(mends),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tesmar::reader
