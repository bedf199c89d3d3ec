#include "journal/NoteField.h"

#include "core/TimeSource.h"

TNoteField::TNoteField(const TTimeSource& time, QWidget* parent) : QLineEdit(parent), time_(time) {
    // Every change of the text, the program's own clear() included, so that an emptied field
    // starts a new note.
    connect(this, &QLineEdit::textChanged, this, &TNoteField::Follow);
}

void TNoteField::Follow(const QString& text) {
    if (text.isEmpty()) {
        typingBegan_.reset();
    } else if (!typingBegan_) {
        typingBegan_ = CurrentTime(time_);
    }
}
