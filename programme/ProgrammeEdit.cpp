/*
 * Undo and redo each hand the runner a whole stored programme, then select its rows.
 * QUndoStack::push calls redo, so pushing the command is what first applies the edit.
 */
#include "programme/ProgrammeEdit.h"

#include <utility>

#include "model/ProgrammeRunner.h"

TProgrammeEdit::TProgrammeEdit(TProgrammeRunner& runner, TProgrammeState before,
                               TProgrammeState after, const QString& text, TSelect select)
    : QUndoCommand(text),
      runner_(runner),
      before_(std::move(before)),
      after_(std::move(after)),
      select_(std::move(select)) {}

void TProgrammeEdit::undo() {
    Apply(before_);
}

void TProgrammeEdit::redo() {
    Apply(after_);
}

void TProgrammeEdit::Apply(const TProgrammeState& state) {
    runner_.Edit(state.programme);
    select_(state.rows);
}
