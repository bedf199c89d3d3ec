/*
 * Adds, removes and moves rows of a programme. Each edit changes a copy, leaving the caller's
 * programme as it was, and returns it with the rows to select. Row numbers are 0-based, must lie
 * within the items, and must come in ascending order.
 */
#include "core/ProgrammeRows.h"

#include <algorithm>
#include <utility>

TProgrammeItem NewProgrammeItem() {
    TProgrammeItem item;
    item.title = "新しい項目";
    item.durationSeconds = 10 * 60;
    return item;
}

TRowEdit AddItem(const TProgramme& programme, std::optional<int> after) {
    TRowEdit edit{programme, {}};
    const int row = after ? *after + 1 : static_cast<int>(programme.items.size());
    edit.programme.items.insert(edit.programme.items.begin() + row, NewProgrammeItem());
    edit.rows = {row};
    return edit;
}

std::optional<TRowEdit> RemoveItems(const TProgramme& programme, const std::vector<int>& rows) {
    if (rows.empty()) {
        return std::nullopt;
    }
    TRowEdit edit{programme, {rows.front()}};
    // Erasing from the back keeps the smaller row numbers still to come valid.
    for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
        edit.programme.items.erase(edit.programme.items.begin() + *row);
    }
    return edit;
}

// Each row swaps with its neighbour, the one nearest the way the block moves first.
std::optional<TRowEdit> MoveItems(const TProgramme& programme, const std::vector<int>& rows,
                                  int step) {
    const int count = static_cast<int>(programme.items.size());
    if (rows.empty() || (step < 0 && rows.front() == 0) || (step > 0 && rows.back() == count - 1)) {
        return std::nullopt;
    }
    TRowEdit edit{programme, {}};
    for (const int row : rows) {
        edit.rows.push_back(row + step);
    }
    std::vector<int> order = rows;
    // Moving down starts from the lowest row: rows 1 and 2 of A B C D give A D B C. In ascending
    // order B would be swapped along to the end and the block broken up.
    if (step > 0) {
        std::ranges::reverse(order);
    }
    for (const int row : order) {
        std::swap(edit.programme.items[row], edit.programme.items[row + step]);
    }
    return edit;
}
