/*
 * Turns a message id of the Data Reader into the dialog pattern a fuzz target accepts, by having
 * the program format its own text with a wildcard in place of each value listed here. The wording
 * is thus taken from the message table and not copied, and one table of values, shared by all
 * calls, serves every id.
 */
#include "reader_kinds.hpp"

namespace tesmar::fuzz {

// The type is taken as given and not looked up from the id, so a caller that accepts a message in
// several forms asks once for each, as readingMessages does with Plain, Information and Box.
DialogKind readerKind(reader::Msg id, DlgType type) {
  // Built at the first call and constant afterwards, since a target may ask for hundreds of kinds.
  static const errors::Values any = [] {
    errors::Values values;
    // The names must be spelled as in the message texts; a placeholder new to those texts needs
    // its name here to stand for any text.
    for (std::string_view name : {"i",
                                  "nbrOfStreams",
                                  "RecSizeCounter",
                                  "recSize",
                                  "number",
                                  "name",
                                  "d_count",
                                  "encodedSet",
                                  "items",
                                  "NbrOfMultiMean",
                                  "file",
                                  "size",
                                  "header",
                                  "record",
                                  "streams",
                                  "bytes",
                                  "P",
                                  "half",
                                  "whole",
                                  "page",
                                  "box",
                                  "edit",
                                  "budget",
                                  "InitDir",
                                  "inpFileDir",
                                  "FileDir",
                                  "checkedStreamNbr",
                                  "lock",
                                  "announced",
                                  "held",
                                  "event",
                                  "value",
                                  "events",
                                  "l",
                                  "k",
                                  "label",
                                  "nc",
                                  "setLabel",
                                  "set",
                                  "s",
                                  "max",
                                  "processed",
                                  "text",
                                  "width",
                                  "height",
                                  "name1",
                                  "counter1",
                                  "nbr1",
                                  "name2",
                                  "counter2",
                                  "nbr2",
                                  "name3",
                                  "counter3",
                                  "nbr3",
                                  "name4",
                                  "counter4",
                                  "nbr4"})
      values.emplace_back(name, "\x01");
    return values;
  }();
  // The "\x01" marks stay in the pattern, where each matches whatever the program puts there;
  // readingMessages appends one more to accept a variable ending.
  return {type, reader::messageText(id, any)};
}

} // namespace tesmar::fuzz
