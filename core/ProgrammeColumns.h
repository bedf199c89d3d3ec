#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/ProgrammeItem.h"

// A column's names in a programme file's header.
struct TColumnName {
    TProgrammeColumn column;
    const char* english;
    const char* japanese;
};

// The columns every programme file has.
inline constexpr TProgrammeColumn kRequiredColumns[] = {TProgrammeColumn::Title,
                                                        TProgrammeColumn::Duration};

const TColumnName& NameOf(TProgrammeColumn column);
// The column a header's name stands for: its English name in any case, or its Japanese one.
std::optional<TProgrammeColumn> ColumnNamed(std::string_view name);
// Why a name in a header stands for no column, naming them all.
std::string UnknownColumnReason();

// Puts the field's text into the item; why the text is refused, else empty.
std::string ApplyField(TProgrammeColumn column, const std::string& text, TProgrammeItem& item);
// The item's field as the file and the table show it.
std::string FieldText(TProgrammeColumn column, const TProgrammeItem& item);
