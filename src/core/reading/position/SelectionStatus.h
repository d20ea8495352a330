#pragma once

#include <QString>

namespace vellora {

// What the status line says about the editor's selection and the reading progress.
struct SelectionFacts {
    int selected = 0;      // selected positions
    int start = 0;         // selection start
    int maximum = 1;       // progress maximum
    int line = 0;          // editor line of start, from 0
    QString fileName;      // current document's file name
    QString category;      // its reading-list category, "" when none
    bool reading = false;
    int repeatCount = 1;   // the number in 次编辑框
    int passCount = 0;     // passes finished in this run
};

// The status-line text, with its two leading blanks.
QString selectionStatusText(const SelectionFacts &facts);

} // namespace vellora
