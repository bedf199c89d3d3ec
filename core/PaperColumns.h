#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/Paper.h"

// The columns a papers file may have, and the text of each field as the file and the settings
// file hold it. A refusal is a short phrase saying what the value must be.
enum class TPaperColumn { Subject, Paper, Duration, Start, Allowances };

inline constexpr TPaperColumn kPaperColumns[] = {TPaperColumn::Subject, TPaperColumn::Paper,
                                                 TPaperColumn::Duration, TPaperColumn::Start,
                                                 TPaperColumn::Allowances};

// The column a header's name stands for: its English name in any case, or its Japanese one.
std::optional<TPaperColumn> PaperColumnNamed(std::string_view name);
// "「duration」(時間)", as a refusal names a column.
std::string PaperColumnLabel(TPaperColumn column);
// Why a name in a header stands for no column, naming them all.
std::string UnknownPaperColumnReason();

// Puts the field's text into the paper; why the text is refused, else empty. The start is empty
// (with the sitting), "HH:MM" or "later" (あとで); the allowances are separated by spaces.
std::string ApplyPaperField(TPaperColumn column, std::string_view text, TPaper& paper);
std::string PaperFieldText(TPaperColumn column, const TPaper& paper);
