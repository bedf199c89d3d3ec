/*
 * Checks three edits of a programme's rows: inserting a new item, taking rows out and moving rows
 * by a step. Programmes are built from strings of letters, one item per letter, and turned back
 * into such strings after the edit, so an expected order reads as "a+bc". The rows an edit hands
 * back as the new selection are checked beside the order.
 */
#include "core/ProgrammeRows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A programme of items titled by the letters, each otherwise the same.
TProgramme Titled(const std::string& letters) {
    TProgramme programme;
    for (const char letter : letters) {
        TProgrammeItem item;
        item.title = std::string(1, letter);
        item.durationSeconds = 60;
        programme.items.push_back(item);
    }
    return programme;
}

// The titles in order, a new item as '+'.
std::string Titles(const TProgramme& programme) {
    std::string titles;
    for (const TProgrammeItem& item : programme.items) {
        // The whole item is compared with a fresh one, not just its title, so an inserted item
        // with other values would not show as '+'.
        titles += item == NewProgrammeItem() ? "+" : item.title;
    }
    return titles;
}

const auto kCaseName = [](const auto& info) { return std::string(info.param.name); };

struct AddCase {
    const char* name;
    const char* before;
    std::optional<int> after;
    const char* titles;
    int row;
};

class AddItemTest : public testing::TestWithParam<AddCase> {};

TEST_P(AddItemTest, InsertsANewItemAfterTheRow) {
    const AddCase& c = GetParam();
    const TRowEdit added = AddItem(Titled(c.before), c.after);
    EXPECT_EQ(Titles(added.programme), c.titles);
    EXPECT_EQ(added.rows, std::vector<int>{c.row});
}

INSTANTIATE_TEST_SUITE_P(Cases, AddItemTest,
                         testing::Values(AddCase{"IntoNone", "", std::nullopt, "+", 0},
                                         AddCase{"AtTheEndWithoutARow", "abc", std::nullopt, "abc+",
                                                 3},
                                         AddCase{"AfterTheFirst", "abc", 0, "a+bc", 1},
                                         AddCase{"AfterTheLast", "abc", 2, "abc+", 3}),
                         kCaseName);

struct RowsCase {
    const char* name;
    const char* before;
    std::vector<int> rows;
    int step;            // for a move
    const char* titles;  // empty when nothing is done
    std::vector<int> selected;
};

class RemoveItemsTest : public testing::TestWithParam<RowsCase> {};

TEST_P(RemoveItemsTest, TakesTheRowsOut) {
    const RowsCase& c = GetParam();
    const std::optional<TRowEdit> removed = RemoveItems(Titled(c.before), c.rows);
    // An empty text is ambiguous here: it stands for no edit when no rows are given, but for an
    // emptied programme when {0, 1} are taken out of "ab". A result is therefore expected as soon
    // as there are rows.
    ASSERT_EQ(removed.has_value(), *c.titles != 0 || !c.rows.empty());
    if (removed) {
        EXPECT_EQ(Titles(removed->programme), c.titles);
        // The row selected afterwards is the first one removed, even one past the new end: {2} of
        // "abc" leaves "ab" with 2 selected.
        EXPECT_EQ(removed->rows, c.selected);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RemoveItemsTest,
                         testing::Values(RowsCase{"NoRows", "abc", {}, 0, "", {}},
                                         RowsCase{"One", "abc", {1}, 0, "ac", {1}},
                                         RowsCase{"Apart", "abcde", {0, 2, 4}, 0, "bd", {0}},
                                         RowsCase{"TheLast", "abc", {2}, 0, "ab", {2}},
                                         RowsCase{"All", "ab", {0, 1}, 0, "", {0}}),
                         kCaseName);

class MoveItemsTest : public testing::TestWithParam<RowsCase> {};

TEST_P(MoveItemsTest, MovesTheRowsAsABlock) {
    const RowsCase& c = GetParam();
    const std::optional<TRowEdit> moved = MoveItems(Titled(c.before), c.rows, c.step);
    // Moving keeps the items, so an empty text can only mean a refusal here, as when row 0 should
    // go up.
    ASSERT_EQ(moved.has_value(), *c.titles != 0);
    if (moved) {
        EXPECT_EQ(Titles(moved->programme), c.titles);
        // The selection follows the items: {0, 2} of "abcde" moved down give "badce" and {1, 3}.
        EXPECT_EQ(moved->rows, c.selected);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveItemsTest,
                         testing::Values(RowsCase{"NoRows", "abc", {}, 1, "", {}},
                                         RowsCase{"UpAtTheTop", "abc", {0, 1}, -1, "", {}},
                                         RowsCase{"DownAtTheBottom", "abc", {2}, 1, "", {}},
                                         RowsCase{"OneUp", "abc", {2}, -1, "acb", {1}},
                                         RowsCase{"OneDown", "abc", {0}, 1, "bac", {1}},
                                         RowsCase{"BlockUp", "abcd", {1, 2}, -1, "bcad", {0, 1}},
                                         RowsCase{"BlockDown", "abcd", {1, 2}, 1, "adbc", {2, 3}},
                                         RowsCase{
                                             "ApartDown", "abcde", {0, 2}, 1, "badce", {1, 3}}),
                         kCaseName);

}  // namespace
