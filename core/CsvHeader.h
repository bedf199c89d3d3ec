#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/CsvGrammar.h"
#include "core/CsvRefusal.h"

// The columns a CSV file's header names, one per field; an unnamed field is a column ignored.
template <typename TColumn>
struct TCsvHeader {
    std::vector<std::string> names;
    std::vector<std::optional<TColumn>> fieldColumns;
    std::vector<TColumn> columns;

    bool Has(TColumn column) const {
        return std::find(columns.begin(), columns.end(), column) != columns.end();
    }
};

// Reads the header record, each name through named (the column it stands for, if any); a name
// that stands for none, or a column named twice, is refused where it stands.
template <typename TColumn, typename TNamed>
std::optional<TCsvRefusal> ReadCsvHeader(const TCsvRecord& record, TNamed named,
                                         const std::string& unknownReason,
                                         TCsvHeader<TColumn>& header) {
    for (const std::string& field : record.fields) {
        const std::string name(CsvTrimmed(field));
        const std::optional<TColumn> column = name.empty() ? std::nullopt : named(name);
        if (!name.empty() && !column) {
            return TCsvRefusal{record.line, name, unknownReason};
        }
        if (column && header.Has(*column)) {
            return TCsvRefusal{record.line, name, "同じ列が二つあります"};
        }
        header.names.push_back(name);
        header.fieldColumns.push_back(column);
        if (column) {
            header.columns.push_back(*column);
        }
    }
    return std::nullopt;
}
