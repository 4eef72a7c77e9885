#pragma once
// Which texts held by a model string a pass over it enters besides the string's own.

namespace kavrit {

struct TQDigOptions {
    bool digInNotes = false;
    bool digInTables = false;
    // The texts of inline elements: text boxes, autotitles, citations, hyperlinks.
    bool digInInlines = false;
    // The text boxes among the floating elements of the page ranges.
    bool digInFloatingTextBoxes = false;
};

}  // namespace kavrit
