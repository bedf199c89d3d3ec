#pragma once

#include <optional>
#include <string>
#include <vector>

// How an item of a programme begins.
enum class TItemStart {
    AfterNext,  // when the operator moves on to it
    Linked,     // the moment the item before it reaches its end
    Fixed,      // at a clock time, ending the item before it whatever that one's state
};

// One timed period of a programme: its title, its length, how it begins, and its own warning
// leads where it has them.
struct TProgrammeItem {
    std::string title;
    int durationSeconds = 0;  // the period's limit, more than zero and at most 72 hours
    TItemStart start = TItemStart::AfterNext;
    int fixedMinuteOfDay = 0;  // hour * 60 + minute, for a fixed start only
    std::optional<int> yellow;  // minutes before the end; missing: the settings' own
    std::optional<int> red;
    std::string note;

    bool operator==(const TProgrammeItem&) const = default;
};

// The columns a programme file may have; a file keeps the ones it was read with, in its order.
enum class TProgrammeColumn { Title, Duration, Start, Yellow, Red, Note };

// The items in running order, and the columns their file has.
struct TProgramme {
    std::vector<TProgrammeItem> items;
    std::vector<TProgrammeColumn> columns = {TProgrammeColumn::Title, TProgrammeColumn::Duration,
                                             TProgrammeColumn::Start, TProgrammeColumn::Yellow,
                                             TProgrammeColumn::Red,   TProgrammeColumn::Note};

    bool operator==(const TProgramme&) const = default;
};
