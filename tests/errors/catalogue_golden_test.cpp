// The exact text, dialog, report copy and follow-up of every catalogue entry, one row per entry and answer.
// The texts quote the main window's captions, so these rows also check the window's table.
#include <functional>

#include "catalogue_fixture.hpp"
#include "errors/catalogue.hpp"
#include "platform/text1250.hpp"
#include "sets/set_text.hpp"

namespace tesmar::errors::testing {
namespace {

// Drives the entries from a table and compares the whole outcome of each one exactly. rows()
// builds the expected texts, using the paths of the running platform, and pairs each with a
// function that raises the entry on the fixture. The single test then takes the rows in order on
// one fixture: it resets the controls and the log, queues the row's answer, raises the entry,
// notes a halt and compares the newest dialog and the log. Return values and changed arguments
// reach the comparison through the same log, because the raising functions push them there.
const std::string rule = "\r\n------------\r\n";
// Holds quotes, '>' and a space, so the rows show that a chain is quoted as it stands. Its length
// of 57 characters counts too: in the texts cut at 255 characters a longer or shorter chain moves
// the place of the cut, and the expected endings of error31, error56 and error57 would have to
// move with it.
const std::string chain = ">Tform1.Button12Click=\"Start quantization\">Action>Perform";
// The plain kind of copy: the whole message in one write, its line breaks included, and then a
// flush. An entry that wrote line by line would leave several "W:" items and fail.
Log line(const std::string& text) {
  return {"W:" + text, "F"};
}
// The kind of copy made after a question: one write with a rule before and after the record. It
// holds no flush; the rows of answers that halt the program add "F" themselves.
Log framed(const std::string& record) {
  return {"W:" + rule + record + rule};
}
// The parameter hides the constant of the same name. The chain stands before the first rule,
// outside the frame, even when the text inside quotes it again. No flush is included, so a row
// that expects one has to append it.
Log chainFramed(const std::string& chain, const std::string& text) {
  return {"W:" + chain + rule + text + rule};
}

// One entry with one answer. The rows are filled by position with braces, so the order of the
// fields is part of their use: a field added or moved here shifts the values of the rows below,
// and two neighbours of the same type, such as caption and text, could change places without a
// compile error.
struct Row {
  std::string name;
  // Gets the fixture when it is run and captures nothing of it, so the table can be built apart
  // from the objects that the entry works on. It returns nothing; whatever else should be compared
  // has to be pushed into the log.
  std::function<void(Fixture&)> raise;
  DlgType type;
  // Compared as a whole with the buttons of the request, so a button too many or too few fails,
  // not just a wrong answer.
  Buttons buttons;
  std::string caption;
  std::string text;
  // The button queued for the dialog. Entries that ask take one row for each button, since the
  // follow-up differs while the question stays the same.
  Btn answer;
  Log log; // report copies, flushes, break requests, settings and results, in order
  // True when ProgramHalt is to leave the entry. Nothing that raise pushes after the call can then
  // be in the log.
  bool halts;
};

// The three paths are parameters because they depend on the program directory of the platform in
// use. Expected texts are put through fromUtf8 whole, paths included, so that Polish letters
// compare equal to the bytes the entries produce. Spelling and double spaces belong to the
// expected text: the comparison is exact, so a correction made here alone makes the row fail.
std::vector<Row> rows(const std::string& dir, const std::string& initPath, const std::string& treePath) {
  std::vector<Row> all;
  auto add = [&](Row r) { all.push_back(std::move(r)); };
  {
    // The chain handed in ends with ">openDialog" and the text goes on with ">Error0", so the
    // entry adds its own name. The init file's path is not an argument of the call either; the
    // entry finds it from the program state.
    const std::string text =
        fromUtf8(">Tform1.Button12Click=\"Start quantization\">Action>Perform>openDialog>Error0\r\n"
                 "Error in the file name, (/data/missing.spc) correct  or chose from the list \r\n"
                 "If the things are going wrong, close the program, reopen, go to the\r\n"
                 "\"&Options\\&Directories\\File of events  and their classifications according to given "
                 "cathegories\"\r\n"
                 "and manually write down correct path and filename accordingly to the DOS rules or the *.* "
                 "wild cards and continue chosing the proper file from the opened list\r\n"
                 "or remove the \"" +
                 initPath +
                 "\" init.txt file  or manually correct its contents. You will find the file in the same "
                 "directory, where the program is located");
    const auto raise = [](Fixture& t) { error0(t.ctx, chain + ">openDialog", "/data/missing.spc"); };
    // An empty log although the report is open: this entry shows its text without copying it.
    add({"error0", raise, DlgType::Confirmation, Btn::OK, "", text, Btn::OK, Log{}, false});
  }
  {
    // The heading and the last line belong to error 39, with "error1." only inside: entry 1 makes
    // the message and hands it to entry 39, which frames it.
    const std::string text =
        fromUtf8("Error 39\r\n"
                 "error1.\r\n"
                 "Proc. \"ReadFirstCentroids\"\r\n"
                 "The first centroids could not be read. The existing tree\r\n" +
                 treePath +
                 "\r\n"
                 "differs, probably does not contain line \"Quantization tree\" or the line has been changed "
                 "in some way.\r\n"
                 "The line is a mark signalling end of the initial information part of the tree text.\r\n"
                 "End of the error 39 description.");
    const auto raise = [](Fixture& t) {
      // Starts as true, so that "false" in the log proves that the entry set it.
      bool result = true;
      // treeFile() writes a small file and opens it before the entry is called. The reader is
      // handed over and no path with it, yet the text must name the file.
      error1(t.ctx, t.treeFile(), result);
      t.log.push_back(result ? "true" : "false");
      // Looked at after the call: the reader came in open and the entry has to leave it closed.
      t.log.push_back(t.treeReader.isOpen() ? "open" : "closed");
    };
    // The order shows that copy and flush come from the entry, while the two states are pushed
    // once it has returned.
    add({"error1", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK,
         line(text) + Log{"false"} + Log{"closed"}, false});
  }
  {
    // Made like error1 but framed by entry 38. There is no result flag here, so closing the reader
    // is the only effect besides the message and its copy.
    const std::string text = fromUtf8(
        "Error 38\r\n"
        "error2. \r\n"
        "Proc. \"readExcludeSet\"\r\n"
        "The \"Exclude set\" could not be read. The existing tree\r\n" +
        treePath +
        "\r\n"
        "probably does not contain line \"Exclude set:\" or the line has been changed in some way.\r\n"
        "The line is a mark signalling existing  of the exclude set savings\r\n"
        "End of the error 38 description.");
    const auto raise = [](Fixture& t) {
      error2(t.ctx, t.treeFile());
      t.log.push_back(t.treeReader.isOpen() ? "open" : "closed");
    };
    add({"error2", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text) + Log{"closed"}, false});
  }
  {
    const std::string text =
        fromUtf8("Error 26.\r\n"
                 "The parameter phon differs from expected ones. It should be 40, but it turned out that its "
                 "set contains 38 elements. Check \"/data/in.spc\" data file.\r\n"
                 "Probably no consequences for computations - proper values will  be applied.\r\n"
                 "End of the error 26 description.");
    // The last argument false lets the entry speak. With true, the same numbers give neither a
    // dialog nor a copy.
    const auto raise = [](Fixture& t) { error26(t.ctx, "phon", 40, 38, "/data/in.spc", false); };
    add({"error26", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text), false});
  }
  {
    // The questioned path appears twice, at the top and in the advice to remove the file, and the
    // program directory once between them. The 511 is the limit passed by the caller.
    const std::string text =
        fromUtf8("Error36.\r\n"
                 "I/O error, can not rewrite file.\r\n"
                 "Check if directory \"/home/u/Tesmar/Results/report1.txt\" is correct!\r\n"
                 "At least the path must exist!\r\n"
                 "\r\n"
                 "Look at \"" +
                 dir +
                 "\" file.\r\n"
                 "May be the file is opened with other program.\r\n"
                 "Check, whether you have not ascribe the questioned file name once more, i. e. a \"report\" "
                 "file name to a \"collection\" file.\r\n"
                 "If yes, then change it in the \"Direction\" Options tab or close it if opened in other "
                 "program and run the Tesmar again, \r\n"
                 "otherwise remove the\"/home/u/Tesmar/Results/report1.txt\" file, the new will be created "
                 "automatically or check if \r\n"
                 "\"Included features index treshold\"\r\n"
                 "was not too large) actually it must be <= than 511\r\n"
                 "Program will be halted now...\r\n"
                 "\r\n"
                 "End of the error 36 description.");
    const auto raise = [](Fixture& t) { error36(t.ctx, "/home/u/Tesmar/Results/report1.txt", 511); };
    // The copy and its flush are expected although the entry halts, so both must be done before
    // ProgramHalt is thrown.
    add({"error36", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text), true});
  }
  {
    // This text has neither a heading with the number nor a closing line, so the frame is not
    // common to the whole catalogue.
    const std::string text =
        fromUtf8("You must point a file with the \"txt\" extension to append to it instead of the\r\n"
                 "\"/home/u/Tesmar/Results/Table2Collection.txt\"");
    const auto raise = [](Fixture& t) { error37(t.ctx, "/home/u/Tesmar/Results/Table2Collection.txt"); };
    add({"error37", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text), false});
  }
  {
    const std::string text =
        fromUtf8("Error 47\r\n"
                 "The RAM resources assigning for exclude set, procedure \"RAMresources\" failed.\r\n"
                 "You must lower class number, i.e. \"Options\\Parameters\\Number of groups\" or readuce "
                 "data size, use \"Options\\Events features\\Break data reading at\".\r\n"
                 "The program will be halted now\r\n"
                 "End of the error 47 description");
    // The argument brings its own quotation marks, and they go into the sentence unchanged, before
    // the word "failed".
    const auto raise = [](Fixture& t) { error47(t.ctx, "exclude set, procedure \"RAMresources\""); };
    add({"error47", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text), true});
  }
  {
    const std::string text =
        fromUtf8("Error 48\r\n"
                 "The RAM resources assigning for vector list or for one of the answer list failed "
                 "(procedure \"vectorAndCathListRead\").\r\n"
                 "You must readuce data size, use \"Options\\Events features\\Break data reading at\".\r\n"
                 "The program will be halted now\r\n"
                 "End of the error 48 description");
    const auto raise = [](Fixture& t) { error48(t.ctx); };
    add({"error48", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text), true});
  }
  {
    // Unlike 47 and 48, which also report a failed allocation, this entry returns to its caller,
    // who must be ready to go on. The 480 comes from the call.
    const std::string text =
        fromUtf8("Error 49\r\n"
                 "The RAM resources assigning for leaves sets cardinals list failed (procedure "
                 "\"FinalIRToreport\").\r\n"
                 "May be you must reduce data size, use \"Options\\Events features\\Break data reading at\". "
                 "May be the feature set is empty, so check also \"Include set\" or the \"Exclude set\".\r\n"
                 "You must also take into account the \"Included features index treshold\" parameter.\r\n"
                 "Check RAM allocation for the \"vectList\" variable.\r\n"
                 "or you have tried to repaint plots just after decreasing of \"Number of groups\"\r\n"
                 "Check, whether the number of events  is >=2\r\n"
                 "Number of read events is=480\r\n"
                 "End of the error 49 description");
    const auto raise = [](Fixture& t) { error49(t.ctx, 480); };
    add({"error49", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text), false});
  }
  {
    // The value 300 and the limit 256 both come from the call, and the limit is quoted twice. The
    // entry only reports the lowered value: it gets plain numbers and hands nothing back, so the
    // lowering is the caller's work.
    const std::string text = fromUtf8(
        "Error71. >Tform1.Button12Click=\"Start quantization\">Action>Perform\r\n"
        "The index cut-off treshold for features including is too high. It should be <=256, it is = 300.\r\n"
        "It was given the value 256 for now.\r\n"
        "You should check what value it was given at the spectral analysis stage.\r\n"
        "To check and correct to suitable value the \"Included features index treshold\" at the "
        "\"&Parameters(click the \"&Options\" at the main menu).");
    const auto raise = [](Fixture& t) { error71(t.ctx, 300, 256, chain); };
    // The chain is in the copy twice, once before the rule and once in the heading of the text. No
    // flush follows, in contrast to Error70, which has the same layout.
    add({"error71", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, chainFramed(chain, text), false});
  }
  {
    // The input path stands in the text twice, in the first sentence and on a line of its own, so
    // both places must be filled from the one argument.
    const std::string text = fromUtf8(
        "Error 100.\r\n"
        "Error probably caused by erronous data format, or RAM was not allocated to \"dataRecord.vect\", or "
        "\"/data/in.txt\" was not reset\r\n"
        " 1. Check whether following conditions for the file\r\n"
        "/data/in.txt\r\n"
        "were fullfilled:\r\n"
        " 2. All introductory comments appearing at the beginning  will be skipped until the first integer "
        "value.\r\n"
        " 3. Each row contains description of one event: features vector and its classification according to "
        "values of 4 cathegorical variables.\r\n"
        " 4. Values of the cathegorical variables can be proceeded by any number of spaces and tabs; they "
        "will be skipped.\r\n"
        " 5. Remember! All cathegorical variable values can be encoded with ONLY ONE character!!\r\n"
        " 6. First integer number greater than 0 will be interpreted as number of events (eventNbr). Every "
        "trailing nonvisual\r\n"
        " 7. signs, spaces and other chars proceeding 0 (#48) will be skipped here.\r\n"
        " 8. Second one, in the next row, will be interpreted as number of vectors components  (nc).\r\n"
        " 9. Third one, in the next row, will be interpreted as  components values range.\r\n"
        "10. Next row is the table header; cathegorical variable names are read from here.\r\n"
        "11. First 4 columns will be interpreted as cathegory, classyfying values (values of 4 dependent "
        "variables)\r\n"
        "12. Next nc columns will be read as vectors components\r\n"
        "13. Prepare data file with MS Excel and export it as a txt file to avoid unnecessary characters.\r\n"
        "End of the error 100 description");
    const auto raise = [](Fixture& t) { error100(t.ctx, "/data/in.txt"); };
    add({"error100", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text), false});
  }
  {
    const std::string text =
        fromUtf8("Error260, program error. Unproper procedure i.e. \"setTXTclassifiersNumbers\" was chosen, "
                 "program will be halted now.\r\n"
                 "Turn to the author!\r\n"
                 "End of the error 260 description.");
    const auto raise = [](Fixture& t) { error260(t.ctx, "setTXTclassifiersNumbers"); };
    add({"error260", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text), true});
  }
  {
    // The call passes the heap top 41 and the 20 groups; the size is worked out in the message as
    // 2 * 20 + 1 = 41. Here the two are equal, which is the point where the heap is full.
    const std::string text =
        fromUtf8("Error 8, program error.\r\n"
                 "Heap for the tree nodes is too small.\r\n"
                 "Now heapTop=41. Its size is determinined as 2*(Number of groups)+1=41. The error can "
                 "occure in the CART or CART-like mode or in the \"second pass\" eliminating rare events.In "
                 "the last case try to run the program in the \"second pass\" alone.\r\n"
                 "The programm should be changed, contact the author.\r\n"
                 "End of the error 8 description.");
    const auto raise = [](Fixture& t) { error8(t.ctx, 41, 20); };
    add({"error8", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text), false});
  }
  {
    // Here the chain is the first line and the heading the second, while other entries put the
    // chain behind the heading. The node in question is passed before the chain and its successor
    // after it.
    const std::string text = fromUtf8(
        ">Tform1.Button12Click=\"Start quantization\">Action>Perform\r\n"
        "Error 9. Program error.\r\n"
        "A node (nr 7, from which the graph constructio should be continued already has a successor!\r\n"
        "This is the node nbr 12\r\n"
        "Program will be halted\r\n"
        "End of the error 9 description.");
    const auto raise = [](Fixture& t) { error9(t.ctx, 7, chain, 12); };
    add({"error9", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text), true});
  }
  {
    // The call gives the leaf number 9 first and the step 7 last, but the text names the step
    // first. Two different numbers make an exchange of them visible.
    const std::string text =
        fromUtf8("Error 15.>Tform1.Button12Click=\"Start quantization\">Action>Perform\r\n"
                 "A programm error or the number of class is too big; step=7 <> leafNodeNbr=9\r\n"
                 "End of the error 15 description.");
    const auto raise = [](Fixture& t) { error15(t.ctx, 9, chain, 7); };
    add({"error15", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text), false});
  }
  {
    // Only the three counts are passed; the total is worked out by the entry: 60 + 39 = 99, one
    // short of the 100 members of the given set.
    const std::string text =
        fromUtf8("Error 27.\r\n"
                 "Program error. Sets counts does not balance or one set is empty: given set has 100 "
                 "members. The first descendant set has 60 memebers, the second has 39 members\r\n"
                 "The sum of the division result is equal to 99\r\n"
                 "called from CARTbestDivision\r\n"
                 "End of the error 27 description.");
    const auto raise = [](Fixture& t) { error27(t.ctx, 100, 60, 39, "CARTbestDivision"); };
    add({"error27", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text), false});
  }
  {
    // The call passes 9 and the text shows leafNodeNbr-1, which is 8, against step 7. The Polish
    // words are the reason why this row would fail without the conversion by fromUtf8.
    const std::string text =
        fromUtf8("Error 28. >Tform1.Button12Click=\"Start quantization\">Action>Perform\r\n"
                 "step<>leafNodeNbr-1; nie zgadza się bilans liści i kroków iteracyjnych; step=7, a "
                 "leafNodeNbr-1=8\r\n"
                 "End of the error 28 description.");
    const auto raise = [](Fixture& t) { error28(t.ctx, 9, chain, 7); };
    add({"error28", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text), false});
  }
  {
    // The sum is written with two decimals: -1234.5678 becomes -1234.57, rounded and not cut off,
    // as cutting would leave -1234.56.
    const std::string text =
        fromUtf8("error29\r\n"
                 "function \"EuclidDist\", sum of squares<0!; =-1234.57; occuread at component nbr=3\r\n"
                 "End of the error 29 description");
    const auto raise = [](Fixture& t) { error29(t.ctx, -1234.5678, 3); };
    add({"error29", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text), false});
  }
  {
    // Cut at 255 characters, so "End of " is the real end. The heading with the chain and its line
    // break takes 8 + 57 + 2 = 67, the following lines with their breaks bring it to 248, and 7
    // characters of the closing line still fit. The copy in the report is cut in the same way.
    const std::string text =
        fromUtf8("Error31.>Tform1.Button12Click=\"Start quantization\">Action>Perform\r\n"
                 "Program error, the balance does not square,\r\n"
                 "set count=100 members, found 99.\r\n"
                 "First descendand set contains 60\r\n"
                 "Second descendand set contains 39\r\n"
                 "Sum=99\r\n"
                 "Called from \"DivideSet\"\r\n"
                 "End of ");
    const auto raise = [](Fixture& t) { error31(t.ctx, 100, 99, 60, 39, "DivideSet", chain); };
    add({"error31", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text), false});
  }
  {
    const std::string text = fromUtf8(
        "Error 33.\r\n"
        "Program error!\r\n"
        "Should be 500 events in the set free of excluded rare events, but it was found 498 events!\r\n"
        "Turn to the author");
    const auto raise = [](Fixture& t) { error33(t.ctx, 500, 498); };
    add({"error33", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text), false});
  }
  {
    // The chain is a line of its own above the heading. The arguments come as node 7, step 3, son
    // -9, while the text gives node, son, step; the negative son must keep its sign.
    const std::string text = fromUtf8("trial>FindBestFeature\r\n"
                                      "Error 34.\r\n"
                                      "Program error!\r\n"
                                      "Leaf node  was already processed!\r\n"
                                      "nbr=7\r\n"
                                      "son=-9\r\n"
                                      "step=3\r\n"
                                      "Turn to the author...\r\n"
                                      "End of the error 34 description.");
    const auto raise = [](Fixture& t) { error34(t.ctx, "trial>FindBestFeature", 7, 3, -9); };
    add({"error34", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text), false});
  }
  {
    // The argument is the whole middle line and is taken as it is; the entry adds the heading and
    // the closing line, the latter with two spaces before "description".
    const std::string text = fromUtf8("Error 35.\r\n"
                                      "Error in the procedure nodeHistCreate\r\n"
                                      "End of the error35  description.");
    const auto raise = [](Fixture& t) { error35(t.ctx, "Error in the procedure nodeHistCreate"); };
    add({"error35", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text), false});
  }
  {
    // The frame that entry 2 hands its message to, here filled directly with a short text. A
    // change to this heading or ending therefore changes the expected text of error2 too.
    const std::string text = fromUtf8("Error 38\r\n"
                                      "a text\r\n"
                                      "End of the error 38 description.");
    const auto raise = [](Fixture& t) { error38(t.ctx, "a text"); };
    add({"error38", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text), false});
  }
  {
    // The same for entry 1: its row and this one share the heading and the closing line.
    const std::string text = fromUtf8("Error 39\r\n"
                                      "a text\r\n"
                                      "End of the error 39 description.");
    const auto raise = [](Fixture& t) { error39(t.ctx, "a text"); };
    add({"error39", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text), false});
  }
  {
    // The count that was found is passed first and the one that should be there second, and the
    // text keeps that order. The procedure's name comes last in the call but stands in the
    // heading, right after the comma.
    const std::string text = fromUtf8("Error50,MakeH0Hist.\r\n"
                                      "Program error, the balance does not square,\r\n"
                                      "found 99 members,\r\n"
                                      "set should contain 100.\r\n"
                                      "End of the error 50 description.");
    const auto raise = [](Fixture& t) { error50(t.ctx, 99, 100, "MakeH0Hist"); };
    add({"error50", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text), false});
  }
  {
    // The names of the two borders arrive as one string and fill the first pair of parentheses;
    // the values fill the second, with two spaces after the comma. The values 3 and 5 break the
    // rule that the text states, that the first should be >= the second.
    const std::string text = fromUtf8("Error 52\r\n"
                                      "Indeks borders (hb, lb) are wrong - the first one should be >= then "
                                      "the second one, meanwhile they are: (3,  5).\r\n"
                                      "Program error, turn to the author\r\n"
                                      "End of the error 52 description.");
    const auto raise = [](Fixture& t) { error52(t.ctx, "hb, lb", 3, 5); };
    add({"error52", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text), false});
  }
  {
    // The set's number, 3, is the third argument but the first number in the sentence; the 5
    // members found and the 6 expected follow in the order of the call.
    const std::string text = fromUtf8(
        "Error 54; >Tform1.Button12Click=\"Start quantization\">Action>Perform\r\n"
        " Error in making leaf sets. Leaf set nbr 3 contains 5 members, but should contain 6 members\r\n"
        "Program error, turn to the author\r\n"
        "Occuread in the procedure excludeSetMaker\r\n"
        "End of the error 54 description");
    const auto raise = [](Fixture& t) { error54(t.ctx, 5, 6, 3, "excludeSetMaker", chain); };
    add({"error54", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text), false});
  }
  {
    // Cut at 255 characters in the middle of "author": the lines before take 207 with their breaks
    // and 48 of the last line remain. The found count 10 is passed before the expected 11, and the
    // text turns them round.
    const std::string text = fromUtf8(
        "Error 56; >Tform1.Button12Click=\"Start quantization\">Action>Perform\r\n"
        "Error detected in the procedure \"DivideSet\".\r\n"
        "Count of created set members does not balance with borders indexes. Should be 11 but is 10\r\n"
        "The program should be checked, turn to the autho");
    const auto raise = [](Fixture& t) { error56(t.ctx, 10, 11, "DivideSet", chain); };
    add({"error56", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text), false});
  }
  {
    // Cut at 255 as well. The lines before take 212, so 43 characters of the last line are left,
    // and the last of them is the space after "the". That space has to stay in the expected text.
    const std::string text = fromUtf8(
        "Error 57; >Tform1.Button12Click=\"Start quantization\">Action>Perform\r\n"
        " Error detected in the procedure \"DivideSet\".\r\n"
        "High and low indexes of descendant sets  differ too much. The difference should be 1, but is 2\r\n"
        "The program should be checked, turn to the ");
    const auto raise = [](Fixture& t) { error57(t.ctx, 2, "DivideSet", chain); };
    add({"error57", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text), false});
  }
  {
    const std::string text = fromUtf8("Error 58: Error detected in the procedure \"TIC\r\n"
                                      "Standard deviation <0\r\n"
                                      "The program should be checked, turn to the author...\r\n"
                                      "End of the error 58 description");
    const auto raise = [](Fixture& t) { error58(t.ctx, "TIC"); };
    add({"error58", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text), false});
  }
  {
    const std::string text =
        fromUtf8("Error 64 occured at the \"for i=65535 point. It could be caused because of killing the "
                 "\"leafCardArr\" variable, or false RAM allocation to it");
    // 65535 is the largest 16-bit unsigned value, so a counter taken as signed 16-bit on its way
    // into the text would show as -1 and fail.
    const auto raise = [](Fixture& t) { error64(t.ctx, 65535, chain); };
    add({"error64", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, Log{}, false});
  }
  {
    // The entry adds ">Error 5" to the chain. Captions appear in two forms: the long option path
    // has the spaces taken out of its parts, while the name of the treshold further down keeps
    // them, with the leading and the double one. Both forms come from the same caption, so
    // changing it touches both places.
    const std::string text = fromUtf8(
        ">Tform1.Button12Click=\"Start quantization\">Action>Perform>Error 5\r\n"
        "All events were included to the  \"Exclude\" set of  events!, nothing to compute. Check the\r\n"
        "\"Options\\Rareevents\\Criticalsetcardinals\\Tresholdsforthefirstandthesecondpass\\Setsisolationtres"
        "h.CLICKformoreinfo\\Eventseliminationtresh.CLICKformoreinfo\"\r\n"
        "option.\r\n"
        "The tresholds are too high, so all leaf sets were included to the exclude set.\r\n"
        "You should lower them or lower the number of classes, i.e. \"Options\\Parameters\\Number of "
        "groups\"\r\n"
        "In this case sets will be bigger. The program will be halted now.\r\n"
        "Important!! Set the \" Events elimination  tresh. CLICK for more info\" treshold to 0 if you wanted "
        "to repeat analysis with the same data (because the exclude set can grow with every next pass)\r\n"
        "End of the error 5 description.");
    const auto raise = [](Fixture& t) { error5(t.ctx, chain); };
    add({"error5", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text), true});
  }
  {
    // The question is part of a long text that is the same for both answers. The step and the tree
    // path come from the call, and the step is quoted a second time in the advice for the
    // beginning of a run.
    const std::string text = fromUtf8(
        ">Tform1.Button12Click=\"Start quantization\">Action>Perform\r\n"
        "Error 11, step=1\r\n"
        "Computation error (procedure DivideSet\\means), one of the descendant set contains no members "
        "(k=0).\r\n"
        "The error could arrise as an effect of dividing a set, which contained identical members,\r\n"
        "or when switch \"alloc\" in the procedure DivideSet does not work properly in case when different "
        "events are equally spaced from centroids\r\n"
        "or initial centroids were extremaly bad established e.g. obtained for another, far cluster\r\n"
        "Turn to the author in these cases\r\n"
        "If the error appearead at the same beginning of the program execution (step=1),\r\n"
        "then check, whether the reading of the centroids obtained in some previous execution was "
        "justified\r\n"
        "(erase file \"/home/u/Tesmar/Results/tree1.vqt\"), or whether the generated set of rare events does "
        "not contain all events (because of too high treshold \"Options\\Rare events\\ Events elimination  "
        "tresh. CLICK for more info\" all events were included to the rare events set).\r\n"
        "or whether the set is not erronous  (may be it was obtained for different options!)\r\n"
        "OK=\"We take the k=1 and we continue computations for (diagnostic purposes only)\r\n"
        "End of the error 11 description.");
    // The result is pushed after the entry returns. When the answer is No the exception passes
    // through here, and so that row has no "returned" item.
    const auto raise = [](Fixture& t) {
      t.log.push_back("returned " +
                      std::to_string(error11(t.ctx, chain, 1, "/home/u/Tesmar/Results/tree1.vqt")));
    };
    // Yes lets the computation go on with 1 as the result, the k that the text offers. This is the
    // one row type that uses a box with a caption of its own, so caption is not empty here.
    add({"error11 Yes",
         raise,
         DlgType::Box,
         {Btn::Yes, Btn::No},
         "Error! Continue?",
         text,
         Btn::Yes,
         Log{"W:" + text} + Log{"F"} + Log{"returned 1"},
         false});
    // No halts, yet copy and flush are there as for Yes: they are made before the answer is known,
    // so the record does not tell which button was chosen.
    add({"error11 No",
         raise,
         DlgType::Box,
         {Btn::Yes, Btn::No},
         "Error! Continue?",
         text,
         Btn::No,
         Log{"W:" + text} + Log{"F"},
         true});
  }
  {
    // The call passes 11 and the text says 12 nodes, in the Polish sentence and in the closing
    // line alike. The 20 groups are fewer than the 500 events, so the line about too many
    // divisions is absent. The chain is passed but not shown, because the controls that switch it
    // on are left as the fixture made them.
    const std::string text =
        fromUtf8("Error 13.\r\n"
                 "Nie znaleziono już ani jednego liścia ze zbiorem o średniej odległości Euklidesa pomiędzy "
                 "wektorami zdarzeń >0.\r\n"
                 "Proces doszedł do 5 poziomu.\r\n"
                 "Graf ma 12 węzły, w tym 6 liście.\r\n"
                 "\r\n"
                 "No more dividing action possible due to chosen restrictions or because all sets contain "
                 "identical or only 1 member each.\r\n"
                 "End of the error 13 description. Obtained tree graph has 12 nodes, in which 6 leaves");
    const auto raise = [](Fixture& t) { error13(t.ctx, 500, 11, 20, 6, chain, 5); };
    add({"error13", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text), false});
  }
  {
    // In contrast to error13, the chain stands in the heading here without any control being set.
    const std::string text =
        fromUtf8("Error 14.>Tform1.Button12Click=\"Start quantization\">Action>Perform\r\n"
                 "The end of the dividing possibilities was reached.\r\n"
                 "The proces has achieved 9 level.\r\n"
                 "End of the error 14 description.");
    const auto raise = [](Fixture& t) { error14(t.ctx, chain, 9); };
    add({"error14", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text), false});
  }
  {
    const std::string text =
        fromUtf8("Error 44, procedure \"readExcludeSet\".\r\n"
                 "You have chosen the \"Events exclude set treating\\Read from an earlier obtained "
                 "quantization tree\" option, but the exclude set is empty, so the program will be performed "
                 "as if the \"Empty\" was chosen. Nevertheless the reading from the pointed tree parameters "
                 "will be applied.Cause that the set is empty: probably the \" Events elimination  tresh. "
                 "CLICK for more info\" treshold value=2 was too low.\r\n"
                 "Check the Table 3 - the \"leaf set count\" column - in report, to be able to choose a "
                 "proper value\r\n"
                 "End of the error 44 description.");
    // The treshold is passed as a number and is quoted as "value=2"; the option names around it
    // are captions of the main window.
    const auto raise = [](Fixture& t) { error44(t.ctx, 2); };
    add({"error44", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text), false});
  }
  {
    // The exclude set has 12 members, 500 events are expected and 480 were read. As the last two
    // differ, the line "Number of the read event" is included; with equal counts the size line is
    // followed directly by "Reading of the exclude set not completed."
    const std::string text =
        fromUtf8("Error 45, procedure \"readExcludeSet\".\r\n"
                 "Error during reading exclude set was encounteread. Check the \"" +
                 treePath +
                 "\" file. May be corrupted.\r\n"
                 "If  the \"exclude set\" is not empty (excludeSetCard>0), then in following rows should "
                 "appear huge\r\n"
                 "structure containing members of this set, otherwise the next row should be empty\r\n"
                 "Remember, the \"Read from an earlier obtained quantization tree\" pass should be performed "
                 "with exactly the same options as the \"Empty\" one unless you have special purposes.\r\n"
                 "Size of the exclude set =12\r\n"
                 "Number of the read event is =480. It should be rather set to 500\r\n"
                 "Reading of the exclude set not completed. It can contain errenously assigned events as "
                 "\"rare event\". We recommend to break the program or at lesat to change options, "
                 "especially change the \"Events exclude set treating\\Read from an earlier obtained "
                 "quantization tree\" option to the \"Empty\".\r\n"
                 "End of the error 45 description.");
    const auto raise = [](Fixture& t) { error45(t.ctx, 12, 500, 480, t.treePathText()); };
    add({"error45", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text), false});
  }
  {
    // The 11 members found are passed before the 12 read from the tree file, and the text names
    // them in the same order.
    const std::string text =
        fromUtf8("Error 53: Error in reading or saving exclude set. It contains 11 members, but should "
                 "contain (as read from the tree file) 12 members\r\n"
                 "Probably program error or the tree file (" +
                 treePath +
                 ") is corrupted\r\n"
                 "End of the error 53 description");
    const auto raise = [](Fixture& t) { error53(t.ctx, 11, 12, t.treePathText()); };
    add({"error53", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text), false});
  }
  {
    // The entry adds ">error65" to the chain. The values have six significant digits: 123.4567
    // becomes 1.23457E+02. The delta is the plain difference, 123.4567 - 120 = 3.4567, and not the
    // share that decides whether to speak; that share is about 142 parts in 10000 here, far above
    // the half part at which the entry falls silent.
    const std::string text =
        fromUtf8("error65\r\n"
                 "Program Error, located in a call chain:\" \">Tform1.Button12Click=\"Start "
                 "quantization\">Action>Perform>error65\", at step=4. Turn to the author.\r\n"
                 "Control sum of the \"phon\" cathegory of the parameter \"Distortion\" processing value is "
                 "significantly different from the expected \"Distortion\" value, i.e. \r\n"
                 "1.23457E+02<>1.20000E+02; delta=3.45670E+00\r\n"
                 "X=Cancel=\"Break at the current step\". Program can be continued with current data,\r\n"
                 "Abort=Check out this control");
    // Shared by the three rows; each of them keeps its own copy in the std::function.
    const auto raise = [](Fixture& t) {
      error65(t.ctx, "Distortion", "phon", 123.4567L, 120.0L, 10000, 4, chain);
    };
    // The record names the chosen button, so it can be written only after the dialog, unlike the
    // copies that go in before a question. It is one framed write with no flush.
    add({"error65 OK",
         raise,
         DlgType::Warning,
         {Btn::OK, Btn::Cancel, Btn::Abort},
         "",
         text,
         Btn::OK,
         framed(text + "\r\n \"OK\" chosen, program continued" + "\r\nEnd of the error65 description"),
         false});
    // The break request goes out before the record is written, with the chain extended by
    // ">error65". Cancel does not throw: the entry returns, and stopping the session is left to
    // the main window's handler.
    add({"error65 Cancel",
         raise,
         DlgType::Warning,
         {Btn::OK, Btn::Cancel, Btn::Abort},
         "",
         text,
         Btn::Cancel,
         Log{"break:" + chain + ">error65"} +
             framed(text + " \"Cancel\" chosen, session thrown out" + "\r\nEnd of the error65 description"),
         false});
    // Abort does not halt in this entry; it switches the control off. The click is logged because
    // CheckBox55 changes from checked to unchecked, which is why the test checks the box again
    // before each row. It comes after the record.
    add({"error65 Abort",
         raise,
         DlgType::Warning,
         {Btn::OK, Btn::Cancel, Btn::Abort},
         "",
         text,
         Btn::Abort,
         framed(text + "\r\n \"Abort\" chosen, this control will not be performed. " +
                "\r\nEnd of the error65 description") +
             Log{"CheckBox55Click"},
         false});
  }
  {
    // 5% of 1010 is 50.5 and is shown as 50, since halves go to the even number. The meaning of
    // the buttons differs from error65: Cancel goes on and Abort throws the session out.
    const std::string text = fromUtf8(
        "Callchain= \">Tform1.Button12Click=\"Start quantization\">Action>Perform>error66\".\r\n"
        "The exclude set card (=60)  is bigger than 5% of numbers of events (=1010 the 5% is=50).\r\n"
        "You should lower the \"&Rare events\\ Events elimination  tresh. CLICK for more info\" parameter "
        "(=2 for now).\r\n"
        "Should the Exclude Set be empted (OK), or Exclude Set stay unchanged, program continued (Cancel), "
        "or should the Exclude Set stay unchanged, and sesion thrown out (Abort) - to continue with changed "
        "Options ?");
    // The set is built inside the function, so each answer starts with the members 3 to 9.
    // Contents and length are logged together to tell an emptied set from one that has been made
    // shorter.
    const auto raise = [](Fixture& t) {
      sets::TarrSet set(2);
      sets::includeRange(set, 3, 9);
      Error66(t.ctx, 60, 1010, set, chain);
      t.log.push_back(sets::MegaSetConstructorReconstruction(set) + " in " + std::to_string(set.length()));
    };
    // "[] in 2" means that the members are gone and the length of 2 is kept. The closing line
    // follows the sentence without a line break, and the expected text keeps it so.
    add({"Error66 OK",
         raise,
         DlgType::Warning,
         {Btn::OK, Btn::Cancel, Btn::Abort},
         "",
         text,
         Btn::OK,
         framed(text + "\r\nOK chosen, The Exclude Set empted, program continued" +
                "End of the error66 description") +
             Log{"[] in 2"},
         false});
    // No break request is expected here, although Cancel sends one in error65, error67, error68
    // and error69. The set must come back with its members.
    add({"Error66 Cancel",
         raise,
         DlgType::Warning,
         {Btn::OK, Btn::Cancel, Btn::Abort},
         "",
         text,
         Btn::Cancel,
         framed(text + "Cancel chosen, The Exclude Set unchanged, program continued" +
                "End of the error66 description") +
             Log{"[3..9] in 2"},
         false});
    // Break request first, record second, and then a normal return with the set untouched. Of the
    // entries with this button, this one and error65 do not halt on it.
    add({"Error66 Abort",
         raise,
         DlgType::Warning,
         {Btn::OK, Btn::Cancel, Btn::Abort},
         "",
         text,
         Btn::Abort,
         Log{"break:" + chain + ">error66"} +
             framed(text +
                    "\r\nAbort chosen, The Exclude Set unchanged, sesion thrown out; you can change settings "
                    "now and continue as the next session with the same data" +
                    "End of the error66 description") +
             Log{"[3..9] in 2"},
         false});
  }
  {
    // The two source paths are passed in the order in which the text names them: the one the tree
    // was built from, then the one being processed. The chain gets ">error67" added.
    const std::string text =
        fromUtf8("call chain=\">Tform1.Button12Click=\"Start quantization\">Action>Perform>error67\"\r\n"
                 "The data source for the tree building, i.e. the \"/data/a.spc\", and consequently - for "
                 "the Exclude Set creating - differs from actually processed, i.e. the \"/data/b.spc\".\r\n"
                 "Remember, the Exclude Set contains time adresses of events, not events itself!\r\n"
                 "Should the processing be continued (OK), or canceled (Cancel) or halted (Abort)?");
    const auto raise = [](Fixture& t) { error67(t.ctx, "/data/a.spc", "/data/b.spc", chain); };
    // Going on leaves only the record: there is no break request, and no flush as long as the
    // program keeps running.
    add({"error67 OK",
         raise,
         DlgType::Warning,
         {Btn::OK, Btn::Cancel, Btn::Abort},
         "",
         text,
         Btn::OK,
         framed(text + "\r\nOK chosen, program continued, processing with current data" +
                "\r\nEnd of the error67 description"),
         false});
    // The request to the main window precedes the record. "Cancel chosen" follows the question
    // mark without a line break, whereas the sentences for OK and Abort start on a new line.
    add({"error67 Cancel",
         raise,
         DlgType::Warning,
         {Btn::OK, Btn::Cancel, Btn::Abort},
         "",
         text,
         Btn::Cancel,
         Log{"break:" + chain + ">error67"} +
             framed(text +
                    "Cancel chosen, sesion thrown out, you can change settings (e.g. treeFileDir containing "
                    "the proper Exclude Set) now, and continue processing with current data source" +
                    "\r\nEnd of the error67 description"),
         false});
    // The flush appears with the halting answer alone: the record must be written out before
    // ProgramHalt ends the run.
    add({"error67 Abort",
         raise,
         DlgType::Warning,
         {Btn::OK, Btn::Cancel, Btn::Abort},
         "",
         text,
         Btn::Abort,
         framed(text + "\r\nAbort chosen, program halted on request" + "\r\nEnd of the error67 description") +
             Log{"F"},
         true});
  }
  {
    // The call passes the 480 events of the earlier file first and the 500 of the current one
    // second; the text gives the larger, current number first.
    const std::string text =
        fromUtf8("call chain=\">Tform1.Button12Click=\"Start quantization\">Action>Perform>error68\"\r\n"
                 "Actually processed data file contains more events (i.e. 500), than the one, which was used "
                 "for the Exclude Set creation (i.e.480)\r\n"
                 "It means, that the Exclude Set can not contain all rare events.\r\n"
                 "Decide, whether: continue current data processsing (OK), or cancel current session "
                 "(Cancel) or halt processing (Abort)");
    const auto raise = [](Fixture& t) { error68(t.ctx, 480, 500, chain); };
    add({"error68 OK",
         raise,
         DlgType::Warning,
         {Btn::OK, Btn::Cancel, Btn::Abort},
         "",
         text,
         Btn::OK,
         framed(text + "\r\nOK chosen, program continued, processing with current data" +
                "\r\nEnd of the error68 description"),
         false});
    // The sentence recorded for Cancel is the same as in error67; only the name added to the chain
    // and the closing line differ.
    add({"error68 Cancel",
         raise,
         DlgType::Warning,
         {Btn::OK, Btn::Cancel, Btn::Abort},
         "",
         text,
         Btn::Cancel,
         Log{"break:" + chain + ">error68"} +
             framed(text +
                    "Cancel chosen, sesion thrown out, you can change settings (e.g. treeFileDir containing "
                    "the proper Exclude Set) now, and continue processing with current data source" +
                    "\r\nEnd of the error68 description"),
         false});
    // Record, flush, halt, in this order, as for Abort in error67.
    add({"error68 Abort",
         raise,
         DlgType::Warning,
         {Btn::OK, Btn::Cancel, Btn::Abort},
         "",
         text,
         Btn::Abort,
         framed(text + "\r\nAbort chosen, program halted on request" + "\r\nEnd of the error68 description") +
             Log{"F"},
         true});
  }
  {
    // There is no OK button, since with 500 of 500 events excluded nothing is left to analyse. The
    // treshold 600 comes from the call.
    const std::string text =
        fromUtf8("Call Chain: \">Tform1.Button12Click=\"Start quantization\">Action>Perform>error69\"\r\n"
                 "Exclude set contains all events, i.e. \"Previous=500\" and a \"Number of read "
                 "events=500\", so no cluster analysis can be performed.\r\n"
                 "The parameter \" Events elimination  tresh. CLICK for more info\" was too big (=600).\r\n"
                 "Revise this parameter and perform new cluster analysis in the mode \"Events exclude set "
                 "treating/Empty\" to obtain a proper set of rare events\r\n"
                 "Click \"&Options\" change the options, and try again\r\n"
                 "\r\n"
                 "Decide, whether: cancel current session (Cancel) or halt processing (Abort)");
    const auto raise = [](Fixture& t) { error69(t.ctx, 500, 500, 600, chain); };
    // After the break request and the record the entry also changes RadioGroup3, which shows as
    // its click. The test puts the group on item 1 before each row, so the switch is a real change
    // and the handler runs.
    add({"error69 Cancel",
         raise,
         DlgType::Warning,
         {Btn::Cancel, Btn::Abort},
         "",
         text,
         Btn::Cancel,
         Log{"break:" + chain + ">error69"} +
             framed(text + "Cancel chosen, sesion thrown out, you can change settings now, and continue "
                           "processing with current data source.\r\nThe \"Events exclude set treating\" will "
                           "be switched to the \"Empty\" position.\r\nEnd of the error69 description") +
             Log{"RadioGroup3Click"},
         false});
    // On Abort the radio group is left alone: the log ends with the flush that precedes the halt.
    add({"error69 Abort",
         raise,
         DlgType::Warning,
         {Btn::Cancel, Btn::Abort},
         "",
         text,
         Btn::Abort,
         framed(text + "\r\nAbort chosen, program halted on request\r\nEnd of the error69 description") +
             Log{"F"},
         true});
  }
  {
    const std::string text =
        fromUtf8("The \"SetSuspendState\" function failed, komputer will not be hibernated.\r\n"
                 "May be the \"Nightcap\" program should was applied.");
    const auto raise = [](Fixture& t) { error80(t.ctx); };
    // Neither a copy nor a halt: the failed call for hibernation is only shown to the user.
    add({"error80", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, Log{}, false});
  }
  {
    const std::string text =
        fromUtf8("Error 42, procedure \"readExcludeSet\".\r\n"
                 "procedure dataReading\r\n"
                 "Number of groups is<=0!, (see the \"Options\\Parameters\"). It will be changed to 1.\r\n"
                 "Check the \"Options\\Parameters\" and write down a proper value!\r\n"
                 "End of the error 42 description.");
    // i goes in as 0 and by reference. The entry must set it to 1 and write the same into Edit2,
    // so that the variable and the window agree; both are read back after the call. The
    // "Edit2Change" before them shows that the new text also ran the edit's handler. No copy goes
    // into the report.
    const auto raise = [](Fixture& t) {
      std::int32_t i = 0;
      error42(t.ctx, i, t.ctx.form1.Edit2, t.ctx.form1.Label5, "procedure dataReading");
      t.log.push_back("i=" + std::to_string(i) + " Edit2=" + t.ctx.form1.Edit2.Text());
    };
    add({"error42", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK,
         Log{"Edit2Change"} + Log{"i=1 Edit2=1"}, false});
  }
  {
    const std::string text =
        fromUtf8("Error 46. \r\n"
                 "Probably the procedure variable \"SetChoiceDivisionEvaluation\" has been not evaluated. "
                 "You must click proper value in radiogroup \"Kind of set choice criteria\".\r\n"
                 "If it was the case, then next time launching (in order the evaluation takes place) click "
                 "other value and then the proprer one.\r\n"
                 "The program will be halted now.\r\n"
                 "End of the error 46 description.");
    // The variable's name and the radio group are passed separately: the text quotes the name and
    // asks the user to click in the group.
    const auto raise = [](Fixture& t) {
      error46(t.ctx, "SetChoiceDivisionEvaluation", t.ctx.form1.RadioGroup22);
    };
    add({"error46", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text), true});
  }
  {
    const std::string text = fromUtf8("Error51, some error with \"Classifier for set choice\" occuread\r\n"
                                      "End of the error 51 description.");
    const auto raise = [](Fixture& t) { error51(t.ctx); };
    // Relies on the fixture's report being open and its file existing. If either were missing, the
    // dialog would be the same but the log empty.
    add({"error51", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text), false});
  }
  {
    const std::string text =
        fromUtf8("Error 59: File of last used options, i.e.\r\n"
                 "\"" +
                 initPath +
                 "\"\r\n"
                 "is corrupted\r\n"
                 "Check it or remove - in this case the new one will be generated automatically, or\r\n"
                 "would you load defaults settings now?");
    // The answer comes back as a bool, and the log shows that the entry does nothing more: without
    // a "defaults" item, loading them is left to the caller.
    const auto raise = [](Fixture& t) { t.log.push_back(error59(t.ctx, t.initPath()) ? "true" : "false"); };
    add({"error59 Yes",
         raise,
         DlgType::Confirmation,
         {Btn::Yes, Btn::No},
         "",
         text,
         Btn::Yes,
         line(text) + Log{"true"},
         false});
    // The copy is the same as for Yes, for it holds the question without the answer.
    add({"error59 No",
         raise,
         DlgType::Confirmation,
         {Btn::Yes, Btn::No},
         "",
         text,
         Btn::No,
         line(text) + Log{"false"},
         false});
  }
  {
    const std::string text = fromUtf8("Error 60: Some error in the procedure \"InitDefault\" or file \"" +
                                      initPath + "\" has occuread, turn to the author.");
    // The path is passed first and the procedure second, but the text names the procedure first.
    const auto raise = [](Fixture& t) { error60(t.ctx, t.initPath(), "InitDefault"); };
    add({"error60", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text), false});
  }
  {
    const std::string text =
        fromUtf8("Error 61.\r\n"
                 "The \"" +
                 initPath +
                 "\" file  (init file) does not exists.\r\n"
                 "It will be created with the default values. Probably you will wish to change the program "
                 "options.\r\n"
                 "It is reccomended now to to click the \"OK\" button on the option page  and close and "
                 "reopen the program or step in the \"Options\" and click different radiogroups to ensure "
                 "the \"on Click\" events will be activated to evaluate the program parameters (especially "
                 "the ones contained in the \"&Options\\&Set-picking && processing methods\" page)\r\n"
                 "End of the error 61 description");
    // The argument is the end of a sentence with its leading space, and it is joined directly to
    // "(init file)". The path is not passed; the entry finds it itself.
    const auto raise = [](Fixture& t) { error61(t.ctx, " does not exists."); };
    // The defaults are set by the entry without a question, after copy and flush, so the reason is
    // in the report before the options change.
    add({"error61", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, line(text) + Log{"defaults"}, false});
  }
  {
    const std::string text =
        fromUtf8("Error70. >Tform1.Button12Click=\"Start quantization\">Action>Perform\r\n"
                 "Program tried to save last options to \"" +
                 initPath +
                 "\", but failed to do it.\r\n"
                 "Next time the program will be opened with old or default parameters");
    const auto raise = [](Fixture& t) { Error70(t.ctx, chain); };
    // The same layout as error71 but with a flush at the end. The copy also needs the report's
    // file to exist, which the fixture provides.
    add({"Error70", raise, DlgType::Plain, Btn::OK, "", text, Btn::OK, chainFramed(chain, text) + Log{"F"},
         false});
  }
  return all;
}

// Adds nothing to Fixture; it gives the test its suite name.
class Golden : public Fixture {};

TEST_F(Golden, EveryEntryAndAnswer) {
  // The paths come from the same platform that ctx uses, so the expected texts name the very files
  // the entries will name.
  auto table = rows(platform.programDir().string(), initPath(), treePathText());
  for (const Row& row : table) {
    SCOPED_TRACE(row.name);
    // The box, the group and the edit get a known state before each row, because all rows share
    // one window and entries change it: error65 clicks the box and error69 moves the group.
    ctx.form1.CheckBox55.setChecked(true);
    ctx.form1.RadioGroup3.setItemIndex(1);
    ctx.form1.Edit13.setText("2");
    // Must come after the controls are set: their handlers write into this same log, and a click
    // caused by the preparation would count as an effect of the entry.
    log.clear();
    // Queues one answer for the dialog and states its type. The full text, the buttons and the
    // caption are compared below, where a difference is shown in full.
    platform.dialogs().expect(row.type, "", row.answer);
    bool halted = false;
    try {
      row.raise(*this);
    } catch (const ProgramHalt&) {
      halted = true;
    }
    // Guards back() below, and stops the test rather than going on with an empty list.
    ASSERT_FALSE(platform.dialogs().shown().empty());
    // The newest dialog is taken to be this row's. If an entry showed none, this would be the
    // dialog of the row before, which for rows with the same question would even match; the count
    // after the loop finds that.
    const DialogRequest& shown = platform.dialogs().shown().back();
    EXPECT_EQ(shown.text, row.text);
    EXPECT_EQ(shown.buttons, row.buttons);
    EXPECT_EQ(shown.caption, row.caption);
    // Compares the complete sequence, so an additional write, a missing flush or a changed order
    // fails as much as a wrong text.
    EXPECT_EQ(log, row.log);
    EXPECT_EQ(halted, row.halts);
  }
  // One dialog for each row: an entry that showed two, or none, makes the totals differ.
  EXPECT_EQ(platform.dialogs().shown().size(), table.size());
}

} // namespace
} // namespace tesmar::errors::testing
