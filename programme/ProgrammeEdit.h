#pragma once

#include <QList>
#include <QUndoCommand>
#include <functional>

#include "core/ProgrammeItem.h"

class TProgrammeRunner;

// The programme on one side of an edit, and the rows the edit is about there.
struct TProgrammeState {
    TProgramme programme;
    QList<int> rows;
};

// One undoable edit of the items, kept as the whole programme before and after: each way, the
// runner takes that side and its rows are selected.
class TProgrammeEdit : public QUndoCommand {
public:
    using TSelect = std::function<void(const QList<int>& rows)>;

    // The runner outlives the command.
    TProgrammeEdit(TProgrammeRunner& runner, TProgrammeState before, TProgrammeState after,
                   const QString& text, TSelect select);

    void undo() override;
    void redo() override;

private:
    void Apply(const TProgrammeState& state);

    TProgrammeRunner& runner_;
    TProgrammeState before_;
    TProgrammeState after_;
    TSelect select_;
};
