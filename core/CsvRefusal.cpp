#include "core/CsvRefusal.h"

#include "core/TextFormats.h"

std::string CsvRefusalText(const TCsvRefusal& refusal) {
    if (refusal.line == 0) {
        return refusal.reason;
    }
    if (refusal.column.empty()) {
        return Format("%d 行目: %s", refusal.line, refusal.reason.c_str());
    }
    return Format("%d 行目の「%s」: %s", refusal.line, refusal.column.c_str(),
                  refusal.reason.c_str());
}
