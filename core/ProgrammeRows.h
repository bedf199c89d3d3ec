#pragma once

#include <optional>
#include <vector>

#include "core/ProgrammeItem.h"

// An edit of a programme's rows: the programme after it, and the rows the edit leaves selected.
struct TRowEdit {
    TProgramme programme;
    std::vector<int> rows;

    bool operator==(const TRowEdit&) const = default;
};

// The item a new row starts as.
TProgrammeItem NewProgrammeItem();

// A new item just after the row, or at the end without one.
TRowEdit AddItem(const TProgramme& programme, std::optional<int> after);
// The rows, in order, taken out; the row of the first of them is selected then. Nothing without
// rows.
std::optional<TRowEdit> RemoveItems(const TProgramme& programme, const std::vector<int>& rows);
// The rows, in order, moved one place up (step -1) or down (+1) as a block. Nothing without
// rows, nor where the block stands at that end already.
std::optional<TRowEdit> MoveItems(const TProgramme& programme, const std::vector<int>& rows,
                                  int step);
