#pragma once

#include <QLineEdit>
#include <optional>

#include "core/DateTime.h"

class TTimeSource;

// The field a note is typed in. It keeps the moment the first key went into it while it was
// empty: the moment the operator saw what the note tells, which may be a while before the note
// is finished.
class TNoteField : public QLineEdit {
    Q_OBJECT

public:
    // The clock outlives the field.
    explicit TNoteField(const TTimeSource& time, QWidget* parent = nullptr);

    // Nothing while the field is empty.
    std::optional<TDateTime> TypingBegan() const { return typingBegan_; }

private:
    void Follow(const QString& text);

    const TTimeSource& time_;
    std::optional<TDateTime> typingBegan_;
};
