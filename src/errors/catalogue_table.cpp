/*
 * Holds the wording and behaviour of the numbered messages as constant data, and finds an entry by
 * its number. An entry joins a text with {name} placeholders to a dialog kind, a way of copying
 * into the report and a list of rules by button, which raise in catalogue_frame.cpp carries out.
 * The rule lists stand first because the table refers to them, and the table stands before the
 * index that is worked out from it while compiling. A number leads through that index to a place
 * in the table, and placeOf leads from an entry back to its place.
 */
#include "catalogue_table.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string>

#include "platform/failures.hpp"

namespace tesmar::errors {
namespace {

// For messages after which the program cannot go on. The rule names no button, so it stands for
// the answer that AnswerRule has by default; an entry using it must show a dialog that returns
// that answer, or raise finds no rule and throws RangeError. error36 shows the course: its text is
// written as one line if the report is open and its file exists, then halt makes raise throw
// ProgramHalt instead of returning, so the code after the raise call does not run.
constexpr AnswerRule haltAfter[] = {{.halt = true}};
// Used by error42. After the dialog, apply writes 1 through targets.value and then the text "1"
// into targets.edit, so whoever raises the message has to pass both; with the default Targets they
// are null and need throws RangeError. The message itself announces the change to 1, so its
// wording and this setting have to be altered together. No halt is asked for, so raise returns and
// the caller goes on with the changed variable.
constexpr AnswerRule valueToOne[] = {{.setting = Setting::CallerValueToOne}};
// Used by error61. LoadDefaults makes apply call initDefaults on the main window's hooks, so these
// have to be bound in ctx.catalogue before the message is raised. Otherwise RunError is thrown,
// and by then the dialog has been shown and the report has had its copy. initDefaults has finished
// by the time raise returns, so the caller need not load the defaults itself.
constexpr AnswerRule defaultsAfter[] = {{.setting = Setting::LoadDefaults}};
// Used by error59, which asks whether to load the default settings. Neither rule names an action:
// the answer goes back to the caller, which has to act on it, unlike error61, whose rule loads the
// defaults. The two rules still have to be there, since raise throws RangeError for an answer
// without one, and together they cover the buttons of ConfirmYesNo. Neither names a sentence to
// append, so the report's line is the same for Yes and No.
constexpr AnswerRule yesOrNo[] = {{.answer = Btn::Yes}, {.answer = Btn::No}};
// Used by error11 with the ContinueBox dialog, which offers Yes and No. Yes returns to the caller
// and No throws ProgramHalt. The entry is copied as LineFirst, so its text goes to the report
// before the question is put, and raise flushes it right after the answer; copyToReport is not
// called, and the halt needs no flush of its own. As nothing is written afterwards, an appended
// sentence added here, or an endLine in the entry, would not reach the report.
constexpr AnswerRule yesGoesOn[] = {{.answer = Btn::Yes}, {.answer = Btn::No, .halt = true}};

// The rules match the buttons of WarnOkCancelAbort. OK just leaves a note, Cancel calls
// button16_Click with the value "chain", and Abort unticks CheckBox55 and goes on. For OK the
// report gets the separator, the filled text, the sentence about OK, error65's endLine and the
// separator again. A sentence that starts with \r\n stands on a line of its own, while Cancel's
// starts with a space and continues the text's last line. No rule halts, so copyToReport leaves
// the framed block unflushed.
constexpr AnswerRule error65Answers[] = {
    {.answer = Btn::OK, .appended = "\r\n \"OK\" chosen, program continued", .endLine = true},
    {.answer = Btn::Cancel,
     .appended = " \"Cancel\" chosen, session thrown out",
     .endLine = true,
     .breakSession = true},
    {.answer = Btn::Abort,
     .appended = "\r\n \"Abort\" chosen, this control will not be performed. ",
     .endLine = true,
     .setting = Setting::ControlSumOff},
};

// Used by error66, where the buttons mean something else than in error65: here Cancel changes
// nothing and Abort breaks the session, so the two lists cannot be shared. OK empties the set
// behind targets.excludeSet, which the caller must therefore pass; a null one makes need throw
// RangeError. The set belongs to the caller and is changed in place before raise returns, so a
// count taken from it earlier may no longer fit. Abort does not halt here: raise returns
// Btn::Abort, and the caller can tell from it what was chosen.
constexpr AnswerRule Error66Answers[] = {
    {.answer = Btn::OK,
     .appended = "\r\nOK chosen, The Exclude Set empted, program continued",
     .endLine = true,
     .setting = Setting::EmptyCallerSet},
    {.answer = Btn::Cancel,
     .appended = "Cancel chosen, The Exclude Set unchanged, program continued",
     .endLine = true},
    {.answer = Btn::Abort,
     .appended =
         "\r\nAbort chosen, The Exclude Set unchanged, sesion thrown out; you can change settings now and "
         "continue as the next session with the same data",
     .endLine = true,
     .breakSession = true},
};

// error67 and error68: another input file, or a larger one, than the one the exclude set was made from.
constexpr AnswerRule inputDecision[] = {
    {.answer = Btn::OK,
     .appended = "\r\nOK chosen, program continued, processing with current data",
     .endLine = true},
    {.answer = Btn::Cancel,
     .appended =
         "Cancel chosen, sesion thrown out, you can change settings (e.g. treeFileDir containing the proper "
         "Exclude Set) now, and continue processing with current data source",
     .endLine = true,
     .breakSession = true},
    {.answer = Btn::Abort,
     .appended = "\r\nAbort chosen, program halted on request",
     .endLine = true,
     .halt = true},
};

// Abort carries its own end line.
constexpr AnswerRule error69Answers[] = {
    {.answer = Btn::Cancel,
     .appended = "Cancel chosen, sesion thrown out, you can change settings now, and continue processing "
                 "with current data source.\r\n"
                 "The \"{radio}\" will be switched to the \"{empty}\" position.",
     .endLine = true,
     .breakSession = true,
     .setting = Setting::ExcludeSetToEmpty},
    {.answer = Btn::Abort,
     .appended = "\r\nAbort chosen, program halted on request\r\nEnd of the error69 description",
     .halt = true},
};

// Entries stand in rising order of nr, and gaps are fine: 2 is followed by 5. Fields have to be
// named in the order EntryDef declares them, as the language demands. The raise call has to supply
// each {name} of the text and of the chosen rule's sentence, and also "chain" where a rule breaks
// the session or the copy is ChainFramed or ChainFramedIfExists. error1 and error2 are wrappers:
// handsTo puts their filled text into {s} of error39 and error38, so their own dialog, copy and
// answers are not consulted.
constexpr EntryDef table[] = {
    {.nr = 0,
     .name = "error0",
     .text = "{chain}>Error0\r\n"
             "Error in the file name, ({s}) correct  or chose from the list \r\n"
             "If the things are going wrong, close the program, reopen, go to the\r\n"
             "\"{path}\"\r\n"
             "and manually write down correct path and filename accordingly to the DOS rules or the *.* wild "
             "cards and continue chosing the proper file from the opened list\r\n"
             "or remove the \"{init}\" init.txt file  or manually correct its contents. You will find the "
             "file in the same directory, where the program is located",
     .dialog = Dialog::ConfirmOK,
     .copy = Copy::None},
    {.nr = 1,
     .name = "error1",
     .text = "error1.\r\n"
             "Proc. \"ReadFirstCentroids\"\r\n"
             "The first centroids could not be read. The existing tree\r\n"
             "{tree}\r\n"
             "differs, probably does not contain line \"Quantization tree\" or the line has been changed in "
             "some way.\r\n"
             "The line is a mark signalling end of the initial information part of the tree text.",
     .handsTo = 39},
    {.nr = 2,
     .name = "error2",
     .text = "error2. \r\n"
             "Proc. \"readExcludeSet\"\r\n"
             "The \"Exclude set\" could not be read. The existing tree\r\n"
             "{tree}\r\n"
             "probably does not contain line \"Exclude set:\" or the line has been changed in some way.\r\n"
             "The line is a mark signalling existing  of the exclude set savings",
     .handsTo = 38},
    {.nr = 5,
     .name = "error5",
     .text = "{chain}>Error 5\r\n"
             "All events were included to the  \"Exclude\" set of  events!, nothing to compute. Check the\r\n"
             "\"{thresholds}\"\r\n"
             "option.\r\n"
             "The tresholds are too high, so all leaf sets were included to the exclude set.\r\n"
             "You should lower them or lower the number of classes, i.e. \"{groups}\"\r\n"
             "In this case sets will be bigger. The program will be halted now.\r\n"
             "Important!! Set the \"{eliminationCaption}\" treshold to 0 if you wanted to repeat analysis "
             "with the same data (because the exclude set can grow with every next pass)\r\n"
             "End of the error 5 description.",
     .delAmpers = true,
     .answers = haltAfter},
    {.nr = 8,
     .name = "error8",
     .text = "Error 8, program error.\r\n"
             "Heap for the tree nodes is too small.\r\n"
             "Now heapTop={top}. Its size is determinined as 2*({groups})+1={size}. The error can occure in "
             "the CART or CART-like mode or in the \"second pass\" eliminating rare events.In the last case "
             "try to run the program in the \"second pass\" alone.\r\n"
             "The programm should be changed, contact the author.\r\n"
             "End of the error 8 description.",
     .delAmpers = true},
    {.nr = 9,
     .name = "error9",
     .text = "{chain}\r\n"
             "Error 9. Program error.\r\n"
             "A node (nr {node}, from which the graph constructio should be continued already has a "
             "successor!\r\n"
             "This is the node nbr {son}\r\n"
             "Program will be halted\r\n"
             "End of the error 9 description.",
     .answers = haltAfter},
    {.nr = 11,
     .name = "error11",
     .text = "{chain}\r\n"
             "Error 11, step={step}\r\n"
             "Computation error (procedure DivideSet\\means), one of the descendant set contains no members "
             "(k=0).\r\n"
             "The error could arrise as an effect of dividing a set, which contained identical members,\r\n"
             "or when switch \"alloc\" in the procedure DivideSet does not work properly in case when "
             "different events are equally spaced from centroids\r\n"
             "or initial centroids were extremaly bad established e.g. obtained for another, far cluster\r\n"
             "Turn to the author in these cases\r\n"
             "If the error appearead at the same beginning of the program execution (step=1),\r\n"
             "then check, whether the reading of the centroids obtained in some previous execution was "
             "justified\r\n"
             "(erase file \"{tree}\"), or whether the generated set of rare events does not contain all "
             "events (because of too high treshold \"{elimination}\" all events were included to the rare "
             "events set).\r\n"
             "or whether the set is not erronous  (may be it was obtained for different options!)\r\n"
             "OK=\"We take the k=1 and we continue computations for (diagnostic purposes only)\r\n"
             "End of the error 11 description.",
     .dialog = Dialog::ContinueBox,
     .copy = Copy::LineFirst,
     .delAmpers = true,
     .answers = yesGoesOn},
    {.nr = 13,
     .name = "error13",
     .text = "{head}\r\n"
             "Proces doszedł do {step} poziomu.\r\n"
             "Graf ma {nodes}{nodesWord}{limitLine}\r\n"
             "\r\n"
             "No more dividing action possible due to chosen restrictions or because all sets contain "
             "identical or only 1 member each.\r\n"
             "End of the error 13 description. Obtained tree graph has {nodes} nodes, in which {leafNodeNbr} "
             "leaves"},
    {.nr = 14,
     .name = "error14",
     .text = "Error 14.{chain}\r\n"
             "The end of the dividing possibilities was reached.\r\n"
             "The proces has achieved {step} level.\r\n"
             "End of the error 14 description."},
    {.nr = 15,
     .name = "error15",
     .text = "Error 15.{chain}\r\n"
             "A programm error or the number of class is too big; step={step} <> leafNodeNbr={leaves}\r\n"
             "End of the error 15 description."},
    {.nr = 26,
     .name = "error26",
     .text = "Error 26.\r\n"
             "The parameter {s} differs from expected ones. It should be {l}, but it turned out that its set "
             "contains {m} elements. Check \"{input}\" data file.\r\n"
             "Probably no consequences for computations - proper values will  be applied.\r\n"
             "End of the error 26 description."},
    {.nr = 27,
     .name = "error27",
     .text = "Error 27.\r\n"
             "Program error. Sets counts does not balance or one set is empty: given set has {n} members. "
             "The first descendant set has {k1} memebers, the second has {k2} members\r\n"
             "The sum of the division result is equal to {sum}\r\n"
             "called from {s}\r\n"
             "End of the error 27 description."},
    {.nr = 28,
     .name = "error28",
     .text = "Error 28. {chain}\r\n"
             "step<>leafNodeNbr-1; nie zgadza się bilans liści i kroków iteracyjnych; step={step}, a "
             "leafNodeNbr-1={leaves}\r\n"
             "End of the error 28 description."},
    {.nr = 29,
     .name = "error29",
     .text = "error29\r\n"
             "function \"EuclidDist\", sum of squares<0!; ={sum}; occuread at component nbr={i}\r\n"
             "End of the error 29 description"},
    {.nr = 31,
     .name = "error31",
     .text = "Error31.{chain}\r\n"
             "Program error, the balance does not square,\r\n"
             "set count={n} members, found {k}.\r\n"
             "First descendand set contains {k1}\r\n"
             "Second descendand set contains {k2}\r\n"
             "Sum={sum}\r\n"
             "Called from \"{s}\"\r\n"
             "End of the error 31 description.",
     .cut = true},
    {.nr = 33,
     .name = "error33",
     .text = "Error 33.\r\n"
             "Program error!\r\n"
             "Should be {eventNbr} events in the set free of excluded rare events, but it was found {k} "
             "events!\r\n"
             "Turn to the author",
     .cut = true},
    {.nr = 34,
     .name = "error34",
     .text = "{s}\r\n"
             "Error 34.\r\n"
             "Program error!\r\n"
             "Leaf node  was already processed!\r\n"
             "nbr={node}\r\n"
             "son={son}\r\n"
             "step={step}\r\n"
             "Turn to the author...\r\n"
             "End of the error 34 description.",
     .cut = true},
    {.nr = 35,
     .name = "error35",
     .text = "Error 35.\r\n"
             "{s}\r\n"
             "End of the error35  description."},
    {.nr = 36,
     .name = "error36",
     .text = "Error36.\r\n"
             "I/O error, can not rewrite file.\r\n"
             "Check if directory \"{file}\" is correct!\r\n"
             "At least the path must exist!\r\n"
             "\r\n"
             "Look at \"{dir}\" file.\r\n"
             "May be the file is opened with other program.\r\n"
             "Check, whether you have not ascribe the questioned file name once more, i. e. a \"report\" "
             "file name to a \"collection\" file.\r\n"
             "If yes, then change it in the \"Direction\" Options tab or close it if opened in other program "
             "and run the Tesmar again, \r\n"
             "otherwise remove the\"{file}\" file, the new will be created automatically or check if \r\n"
             "\"{threshold}\"\r\n"
             "was not too large) actually it must be <= than {width}\r\n"
             "Program will be halted now...\r\n"
             "\r\n"
             "End of the error 36 description.",
     .copy = Copy::LineIfExists,
     .delAmpers = true,
     .answers = haltAfter},
    {.nr = 37,
     .name = "error37",
     .text = "You must point a file with the \"txt\" extension to append to it instead of the\r\n"
             "\"{collection}\""},
    {.nr = 38,
     .name = "error38",
     .text = "Error 38\r\n"
             "{s}\r\n"
             "End of the error 38 description."},
    {.nr = 39,
     .name = "error39",
     .text = "Error 39\r\n"
             "{s}\r\n"
             "End of the error 39 description."},
    {.nr = 42,
     .name = "error42",
     .text = "Error 42, procedure \"readExcludeSet\".\r\n"
             "{s}\r\n"
             "{label} is<=0!, (see the \"{parameters}\"). It will be changed to 1.\r\n"
             "Check the \"{parameters}\" and write down a proper value!\r\n"
             "End of the error 42 description.",
     .copy = Copy::None,
     .delAmpers = true,
     .answers = valueToOne},
    {.nr = 44,
     .name = "error44",
     .text = "Error 44, procedure \"readExcludeSet\".\r\n"
             "You have chosen the \"{radio}\\{read}\" option, but the exclude set is empty, so the program "
             "will be performed as if the \"{empty}\" was chosen. Nevertheless the reading from the pointed "
             "tree parameters will be applied.Cause that the set is empty: probably the "
             "\"{eliminationCaption}\" treshold value={rareEventNbr2} was too low.\r\n"
             "Check the Table 3 - the \"leaf set count\" column - in report, to be able to choose a proper "
             "value\r\n"
             "End of the error 44 description.",
     .delAmpers = true},
    {.nr = 45,
     .name = "error45",
     .text =
         "Error 45, procedure \"readExcludeSet\".\r\n"
         "Error during reading exclude set was encounteread. Check the \"{tree}\" file. May be corrupted.\r\n"
         "If  the \"exclude set\" is not empty (excludeSetCard>0), then in following rows should appear "
         "huge\r\n"
         "structure containing members of this set, otherwise the next row should be empty\r\n"
         "Remember, the \"{read}\" pass should be performed with exactly the same options as the \"{empty}\" "
         "one unless you have special purposes.\r\n"
         "Size of the exclude set ={card1}{eventsLine}\r\n"
         "Reading of the exclude set not completed. It can contain errenously assigned events as \"rare "
         "event\". We recommend to break the program or at lesat to change options, especially change the "
         "\"{radio}\\{read}\" option to the \"{empty}\".\r\n"
         "End of the error 45 description.",
     .delAmpers = true},
    {.nr = 46,
     .name = "error46",
     .text = "Error 46. \r\n"
             "Probably the procedure variable \"{s}\" has been not evaluated. You must click proper value in "
             "radiogroup \"{radio}\".\r\n"
             "If it was the case, then next time launching (in order the evaluation takes place) click other "
             "value and then the proprer one.\r\n"
             "The program will be halted now.\r\n"
             "End of the error 46 description.",
     .delAmpers = true,
     .answers = haltAfter},
    {.nr = 47,
     .name = "error47",
     .text = "Error 47\r\n"
             "The RAM resources assigning for {s} failed.\r\n"
             "You must lower class number, i.e. \"{groups}\" or readuce data size, use \"{break}\".\r\n"
             "The program will be halted now\r\n"
             "End of the error 47 description",
     .delAmpers = true,
     .answers = haltAfter},
    {.nr = 48,
     .name = "error48",
     .text = "Error 48\r\n"
             "The RAM resources assigning for vector list or for one of the answer list failed (procedure "
             "\"vectorAndCathListRead\").\r\n"
             "You must readuce data size, use \"{break}\".\r\n"
             "The program will be halted now\r\n"
             "End of the error 48 description",
     .delAmpers = true,
     .answers = haltAfter},
    {.nr = 49,
     .name = "error49",
     .text = "Error 49\r\n"
             "The RAM resources assigning for leaves sets cardinals list failed (procedure "
             "\"FinalIRToreport\").\r\n"
             "May be you must reduce data size, use \"{break}\". May be the feature set is empty, so check "
             "also \"{include}\" or the \"{exclude}\".\r\n"
             "You must also take into account the \"{threshold}\" parameter.\r\n"
             "Check RAM allocation for the \"vectList\" variable.\r\n"
             "or you have tried to repaint plots just after decreasing of \"{groupsCaption}\"\r\n"
             "Check, whether the number of events  is >=2\r\n"
             "Number of read events is={events}\r\n"
             "End of the error 49 description",
     .delAmpers = true},
    {.nr = 50,
     .name = "error50",
     .text = "Error50,{s}.\r\n"
             "Program error, the balance does not square,\r\n"
             "found {n} members,\r\n"
             "set should contain {cardinal}.\r\n"
             "End of the error 50 description.",
     .cut = true},
    {.nr = 51,
     .name = "error51",
     .text = "Error51, some error with \"{classifier}\" occuread\r\n"
             "End of the error 51 description.",
     .copy = Copy::LineIfExists},
    {.nr = 52,
     .name = "error52",
     .text = "Error 52\r\n"
             "Indeks borders ({s}) are wrong - the first one should be >= then the second one, meanwhile "
             "they are: ({hb},  {lb}).\r\n"
             "Program error, turn to the author\r\n"
             "End of the error 52 description.",
     .cut = true},
    {.nr = 53,
     .name = "error53",
     .text = "Error 53: Error in reading or saving exclude set. It contains {n} members, but should contain "
             "(as read from the tree file) {excludesetCard} members\r\n"
             "Probably program error or the tree file ({tree}) is corrupted\r\n"
             "End of the error 53 description"},
    {.nr = 54,
     .name = "error54",
     .text = "Error 54; {chain}\r\n"
             " Error in making leaf sets. Leaf set nbr {leaf} contains {n} members, but should contain "
             "{Card} members\r\n"
             "Program error, turn to the author\r\n"
             "Occuread in the procedure {s}\r\n"
             "End of the error 54 description"},
    {.nr = 56,
     .name = "error56",
     .text =
         "Error 56; {chain}\r\n"
         "Error detected in the procedure \"{s}\".\r\n"
         "Count of created set members does not balance with borders indexes. Should be {lbhb} but is {j}\r\n"
         "The program should be checked, turn to the author...\r\n"
         "End of the error 56 description",
     .cut = true},
    {.nr = 57,
     .name = "error57",
     .text = "Error 57; {chain}\r\n"
             " Error detected in the procedure \"{s}\".\r\n"
             "High and low indexes of descendant sets  differ too much. The difference should be 1, but is "
             "{lb2hb1}\r\n"
             "The program should be checked, turn to the author...\r\n"
             "End of the error 57 description",
     .cut = true},
    {.nr = 58,
     .name = "error58",
     .text = "Error 58: Error detected in the procedure \"{s}\r\n"
             "Standard deviation <0\r\n"
             "The program should be checked, turn to the author...\r\n"
             "End of the error 58 description",
     .cut = true},
    {.nr = 59,
     .name = "error59",
     .text = "Error 59: File of last used options, i.e.\r\n"
             "\"{file}\"\r\n"
             "is corrupted\r\n"
             "Check it or remove - in this case the new one will be generated automatically, or\r\n"
             "would you load defaults settings now?",
     .dialog = Dialog::ConfirmYesNo,
     .copy = Copy::LineIfExists,
     .answers = yesOrNo},
    {.nr = 60,
     .name = "error60",
     .text = "Error 60: Some error in the procedure \"{proc}\" or file \"{file}\" has occuread, turn to the "
             "author.",
     .copy = Copy::LineIfExists},
    {.nr = 61,
     .name = "error61",
     .text = "Error 61.\r\n"
             "The \"{init}\" file  (init file){s}\r\n"
             "It will be created with the default values. Probably you will wish to change the program "
             "options.\r\n"
             "It is reccomended now to to click the \"OK\" button on the option page  and close and reopen "
             "the program or step in the \"Options\" and click different radiogroups to ensure the \"on "
             "Click\" events will be activated to evaluate the program parameters (especially the ones "
             "contained in the \"{methods}\" page)\r\n"
             "End of the error 61 description",
     .copy = Copy::LineIfExists,
     .answers = defaultsAfter},
    {.nr = 64,
     .name = "error64",
     .text = "Error 64 occured at the \"for i={i} point. It could be caused because of killing the "
             "\"leafCardArr\" variable, or false RAM allocation to it",
     .copy = Copy::None},
    {.nr = 65,
     .name = "error65",
     .text = "error65\r\n"
             "Program Error, located in a call chain:\" \"{chain}\", at step={step}. Turn to the author.\r\n"
             "Control sum of the \"{cathName}\" cathegory of the parameter \"{s1}\" processing value is "
             "significantly different from the expected \"{s1}\" value, i.e. \r\n"
             "{p1}<>{p2}; delta={delta}\r\n"
             "X=Cancel=\"{break}\". Program can be continued with current data,\r\n"
             "Abort=Check out this control",
     .dialog = Dialog::WarnOkCancelAbort,
     .copy = Copy::Framed,
     .endLine = "\r\nEnd of the error65 description",
     .answers = error65Answers},
    {.nr = 66,
     .name = "Error66",
     .text = "Callchain= \"{chain}\".\r\n"
             "The exclude set card (={i})  is bigger than 5% of numbers of events (={readEventNbr} the 5% "
             "is={five}).\r\n"
             "You should lower the \"{page}\\{elimination}\" parameter (={value} for now).\r\n"
             "Should the Exclude Set be empted (OK), or Exclude Set stay unchanged, program continued "
             "(Cancel), or should the Exclude Set stay unchanged, and sesion thrown out (Abort) - to "
             "continue with changed Options ?",
     .dialog = Dialog::WarnOkCancelAbort,
     .copy = Copy::Framed,
     .endLine = "End of the error66 description",
     .answers = Error66Answers},
    {.nr = 67,
     .name = "error67",
     .text = "call chain=\"{chain}\"\r\n"
             "The data source for the tree building, i.e. the \"{treeSource}\", and consequently - for the "
             "Exclude Set creating - differs from actually processed, i.e. the \"{current}\".\r\n"
             "Remember, the Exclude Set contains time adresses of events, not events itself!\r\n"
             "Should the processing be continued (OK), or canceled (Cancel) or halted (Abort)?",
     .dialog = Dialog::WarnOkCancelAbort,
     .copy = Copy::Framed,
     .endLine = "\r\nEnd of the error67 description",
     .answers = inputDecision},
    {.nr = 68,
     .name = "error68",
     .text = "call chain=\"{chain}\"\r\n"
             "Actually processed data file contains more events (i.e. {readEventNbr}), than the one, which "
             "was used for the Exclude Set creation (i.e.{i})\r\n"
             "It means, that the Exclude Set can not contain all rare events.\r\n"
             "Decide, whether: continue current data processsing (OK), or cancel current session (Cancel) or "
             "halt processing (Abort)",
     .dialog = Dialog::WarnOkCancelAbort,
     .copy = Copy::Framed,
     .endLine = "\r\nEnd of the error68 description",
     .answers = inputDecision},
    {.nr = 69,
     .name = "error69",
     .text = "Call Chain: \"{chain}\"\r\n"
             "Exclude set contains all events, i.e. \"{label}={excludeSetCard}\" and a \"Number of read "
             "events={readEventNbr}\", so no cluster analysis can be performed.\r\n"
             "The parameter \"{elimination}\" was too big (={rareEventNbr2}).\r\n"
             "Revise this parameter and perform new cluster analysis in the mode \"{radio}/{empty}\" to "
             "obtain a proper set of rare events\r\n"
             "Click \"{menu}\" change the options, and try again\r\n"
             "\r\n"
             "Decide, whether: cancel current session (Cancel) or halt processing (Abort)",
     .dialog = Dialog::WarnCancelAbort,
     .copy = Copy::Framed,
     .endLine = "\r\nEnd of the error69 description",
     .answers = error69Answers},
    {.nr = 70,
     .name = "Error70",
     .text = "Error70. {chain}\r\n"
             "Program tried to save last options to \"{init}\", but failed to do it.\r\n"
             "Next time the program will be opened with old or default parameters",
     .copy = Copy::ChainFramedIfExists},
    {.nr = 71,
     .name = "error71",
     .text = "Error71. {chain}\r\n"
             "The index cut-off treshold for features including is too high. It should be <={vectorsSize}, "
             "it is = {nc}.\r\n"
             "It was given the value {vectorsSize} for now.\r\n"
             "You should check what value it was given at the spectral analysis stage.\r\n"
             "To check and correct to suitable value the \"{threshold}\" at the \"{page}(click the "
             "\"{menu}\" at the main menu).",
     .copy = Copy::ChainFramed},
    {.nr = 80,
     .name = "error80",
     .text = "The \"SetSuspendState\" function failed, komputer will not be hibernated.\r\n"
             "May be the \"Nightcap\" program should was applied.",
     .copy = Copy::None},
    {.nr = 100,
     .name = "error100",
     .text = "Error 100.\r\n"
             "Error probably caused by erronous data format, or RAM was not allocated to "
             "\"dataRecord.vect\", or \"{input}\" was not reset\r\n"
             " 1. Check whether following conditions for the file\r\n"
             "{input}\r\n"
             "were fullfilled:\r\n"
             " 2. All introductory comments appearing at the beginning  will be skipped until the first "
             "integer value.\r\n"
             " 3. Each row contains description of one event: features vector and its classification "
             "according to values of 4 cathegorical variables.\r\n"
             " 4. Values of the cathegorical variables can be proceeded by any number of spaces and tabs; "
             "they will be skipped.\r\n"
             " 5. Remember! All cathegorical variable values can be encoded with ONLY ONE character!!\r\n"
             " 6. First integer number greater than 0 will be interpreted as number of events (eventNbr). "
             "Every trailing nonvisual\r\n"
             " 7. signs, spaces and other chars proceeding 0 (#48) will be skipped here.\r\n"
             " 8. Second one, in the next row, will be interpreted as number of vectors components  (nc).\r\n"
             " 9. Third one, in the next row, will be interpreted as  components values range.\r\n"
             "10. Next row is the table header; cathegorical variable names are read from here.\r\n"
             "11. First 4 columns will be interpreted as cathegory, classyfying values (values of 4 "
             "dependent variables)\r\n"
             "12. Next nc columns will be read as vectors components\r\n"
             "13. Prepare data file with MS Excel and export it as a txt file to avoid unnecessary "
             "characters.\r\n"
             "End of the error 100 description",
     .copy = Copy::LineIfExists},
    {.nr = 260,
     .name = "error260",
     .text = "Error260, program error. Unproper procedure i.e. \"{s}\" was chosen, program will be halted "
             "now.\r\n"
             "Turn to the author!\r\n"
             "End of the error 260 description.",
     .cut = true,
     .answers = haltAfter},
};

} // namespace

// Gives a view of the static table, not a copy, so it is cheap to call and stays valid for the
// whole run. The element at index i is the one for which placeOf gives i; entryTemplate relies on
// this when it sizes its list of kept templates by this view and then indexes that list by place.
// The size counts entries, not numbers: the highest number is 260, but there are far fewer places
// than that.
std::span<const EntryDef> catalogue() {
  return table;
}

namespace {

// The entries are compared by nr alone. The next lines take the last entry's number as the
// highest, so with an entry out of order, say 80 after 260, the index would have 81 elements and
// no room for 260; this check stops the build with a clear cause. Equal neighbours count as
// sorted, so giving each entry a number of its own is up to whoever adds one.
static_assert(std::ranges::is_sorted(table, {}, &EntryDef::nr));
// Every number up to the last entry's, the highest, with its entry's place or none: a message finds its entry
// at once, as some are raised for every bad row of a file.
constexpr std::size_t numbers = std::size_t(std::end(table)[-1].nr) + 1;
// Marks a number that has no entry. 0 could not serve, as it is the place of error0. This is the
// largest value the index's element type holds, and places have to stay below it, for the cast in
// the loop below would otherwise cut a place down or make it look like a gap.
constexpr std::uint16_t noPlace = UINT16_MAX;
// Worked out by the compiler, because the variable is constexpr: it is ready before any code runs,
// does not change and needs no set-up call, so entry can be used during start-up as well. A number
// that did not fit the array would be refused at build time, since constant evaluation does not
// accept an index out of range. With 260 as the last number there are 261 elements, mostly gaps,
// which is the price of a lookup without a search.
constexpr std::array<std::uint16_t, numbers> places = [] {
  std::array<std::uint16_t, numbers> p{};
  // The braces above set the elements to 0, which would read as error0's place. This turns them
  // all into gaps first, and the loop then overwrites those that have an entry. Without it,
  // entry(3) would return error0 instead of throwing.
  p.fill(noPlace);
  // Turns the table round, so that a number leads to a place. The first three entries have their
  // own number as their place; after that the gaps tell: error5 stands at place 3, so p[5] becomes
  // 3, and error8 at place 4, so p[8] becomes 4, while p[3] and p[4] keep noPlace. Were two
  // entries to share a number, the later one would take the slot and the earlier could no longer
  // be found by number, though it would still count in catalogue().
  for (std::size_t i = 0; i < std::size(table); ++i)
    p[table[i].nr] = std::uint16_t(i);
  return p;
}();

} // namespace

// Uses what places holds for the number as an index into the table: 5 gives place 3, which is
// error5. The cost is the same whatever the number. The reference is to the table's own element,
// so it stays valid for the whole run and may be handed to placeOf, as entryTemplate does. The
// definition is constant; what changes from message to message, such as the kept templates and the
// text buffer, lives in the context.
const EntryDef& entry(std::uint16_t nr) {
  // The range test has to come first, since places must not be read beyond its end: 261 is stopped
  // there, while 3 passes it and is caught by the gap marker. An unknown number is thus a
  // RangeError with the number in its text, thrown before raise has filled or shown anything for
  // it. A handsTo without an entry fails the same way, but only when the message is passed on.
  if (nr >= numbers || places[nr] == noPlace)
    throw RangeError("no message number " + std::to_string(nr));
  // Apart from noPlace, which is sorted out above, places holds nothing but indexes of existing
  // elements, so no further check is needed here.
  return table[places[nr]];
}

// Counts the elements between the table's start and def, so def has to be the very element that
// entry or catalogue refers to. For a copy of an entry the subtraction is undefined, so pass the
// reference on and not an EntryDef by value. For entry(5) the result is 3, the place and not the
// number. It is below catalogue().size() for an element of the table, which is what lets
// entryTemplate use it as an index without a check.
std::size_t placeOf(const EntryDef& def) {
  return std::size_t(&def - std::begin(table));
}

} // namespace tesmar::errors
