#pragma once

#include <QList>
#include <QUndoStack>
#include <QWidget>
#include <functional>

#include "core/LaunchOptions.h"
#include "core/ProgrammeItem.h"

class QAction;
class QLabel;
class QTableView;
class QToolBar;
class TProgrammeRunner;
class TProgrammeTableModel;

// The programme's items in a table, edited in place, each accepted edit undoable; how late or
// early the running item started and the whole programme is to end, and its file; the commands that
// open, save, add, remove, reorder and step through the items. A .csv file dropped on it opens as
// 開く would.
class TProgrammeWindow : public QWidget {
    Q_OBJECT

public:
    // Asks for the file to open or to save to, starting in the folder; empty when none is given.
    using TFileDialog = std::function<QString(QWidget* parent, const QString& folder)>;

    // The runner outlives the window.
    explicit TProgrammeWindow(TProgrammeRunner& runner, QWidget* parent = nullptr);
    ~TProgrammeWindow() override;

    void SetFileDialogs(TFileDialog open, TFileDialog save);
    // Opens the file in place of the programme, once its unsaved edits are seen to.
    void OpenFile(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QLabel* AddLabel(const char* name);
    QLabel* AddOffsetLabel(const char* name);
    void BuildLayout();
    void ConnectRunner();
    QAction* AddCommand(const char* name, const QString& text, const QList<QKeySequence>& keys,
                        const std::function<void()>& command);
    void BuildCommands(QToolBar* tools);
    void BuildTable();

    void Open();
    bool Save();
    void Unload();
    void Add();
    void Remove();
    void Move(int step);
    void Undo();
    void Redo();

    bool MayReplaceProgramme();
    void Load(const QString& path);
    void Push(TProgramme edited, const QList<int>& rowsBefore, const QList<int>& rowsAfter,
              const QString& what);
    QList<int> SelectedRows() const;
    void SelectRows(const QList<int>& rows);
    QString Folder() const;
    void Tell(const TApplyResult& result);
    void ProgrammeChanged();
    void ShowFile();
    void ShowOffsets();
    void EnableCommands();

    TProgrammeRunner& runner_;
    TProgrammeTableModel* model_;
    QUndoStack undo_;
    // Set while the window itself changes the programme: any other change is a new programme
    // that the edits on the undo stack no longer apply to.
    bool ownChange_ = false;
    TFileDialog openDialog_;
    TFileDialog saveDialog_;
    QLabel* file_ = nullptr;
    QLabel* itemOffset_ = nullptr;
    QLabel* programmeEnd_ = nullptr;
    QTableView* table_ = nullptr;
    QLabel* message_ = nullptr;
    QAction* save_ = nullptr;
    QAction* unload_ = nullptr;
    QAction* remove_ = nullptr;
    QAction* up_ = nullptr;
    QAction* down_ = nullptr;
    QAction* previous_ = nullptr;
    QAction* next_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
};
