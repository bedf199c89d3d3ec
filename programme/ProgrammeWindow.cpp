/*
 * Shows the runner's programme in a tool window and carries out the commands on it. Edits of the
 * items, typed in the table or made by a command, end in Push, which puts the whole programme
 * before and after on the undo stack. The runner answers changes with signals: the model follows
 * them first, then this window refreshes its labels and commands. The flag ownChange_ marks the
 * changes made by an edit, an undo, a redo or a save; any other change of the programme clears the
 * undo stack. Whatever would replace the programme first asks about unsaved edits.
 */
#include "programme/ProgrammeWindow.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "core/ProgrammeRows.h"
#include "model/ProgrammeRunner.h"
#include "programme/ProgrammeEdit.h"
#include "programme/ProgrammeTableModel.h"

namespace {

using TColumn = TProgrammeTableModel::TColumn;

const QString kFilter = QStringLiteral("進行表 (*.csv)");
const QString kTitle = QStringLiteral("進行表");

QString AskFileToOpen(QWidget* parent, const QString& folder) {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("進行表を開く"), folder, kFilter);
}

// A dialog object rather than the static call, since only the object takes a default suffix: a
// name typed as "show" comes back as "show.csv". Cancelling gives an empty path, as in
// AskFileToOpen.
QString AskFileToSave(QWidget* parent, const QString& folder) {
    QFileDialog dialog(parent, QStringLiteral("進行表を保存"), folder, kFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

// The window and its edits keep rows in Qt's lists, the functions on programme rows take and give
// standard vectors; these two convert each way.
std::vector<int> Rows(const QList<int>& rows) {
    return {rows.begin(), rows.end()};
}

QList<int> Rows(const std::vector<int>& rows) {
    return {rows.begin(), rows.end()};
}

QString KeysText(const QList<QKeySequence>& keys) {
    QStringList texts;
    for (const QKeySequence& key : keys) {
        texts.append(key.toString(QKeySequence::NativeText));
    }
    return texts.join(QStringLiteral(", "));
}

// The one local .csv file a drag carries, when that is all it carries.
QString DraggedProgramme(const QMimeData* mime) {
    const QList<QUrl> urls = mime->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) {
        return {};
    }
    const QString path = urls.front().toLocalFile();
    return path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) ? path : QString();
}

}  // namespace

TProgrammeWindow::TProgrammeWindow(TProgrammeRunner& runner, QWidget* parent)
    : QWidget(parent, Qt::Tool),
      runner_(runner),
      model_(new TProgrammeTableModel(runner, this)),
      openDialog_(AskFileToOpen),
      saveDialog_(AskFileToSave) {
    setWindowTitle(kTitle);
    // The clock ends with its main window, never for want of this one.
    setAttribute(Qt::WA_QuitOnClose, false);
    setAcceptDrops(true);
    // The order counts: the layout makes the labels, the table and the actions that the
    // connections and the first refreshes below make use of.
    BuildLayout();
    ConnectRunner();
    ShowFile();
    ShowOffsets();
    EnableCommands();
    table_->setFocus();
    resize(760, 340);
}

// An editor still open commits as the table goes; by then nothing is to be edited.
TProgrammeWindow::~TProgrammeWindow() {
    // The table is a child and is deleted by the base class, after this class's members, the undo
    // stack among them, are gone. A commit arriving then would push onto a stack that no longer
    // exists.
    model_->disconnect(this);
}

void TProgrammeWindow::SetFileDialogs(TFileDialog open, TFileDialog save) {
    // Each is called with the parent and the folder to start in, and returns the chosen path, or
    // an empty one when the user cancels.
    openDialog_ = std::move(open);
    saveDialog_ = std::move(save);
}

void TProgrammeWindow::OpenFile(const QString& path) {
    if (MayReplaceProgramme()) {
        Load(path);
    }
}

void TProgrammeWindow::showEvent(QShowEvent* event) {
    // Ticks are not followed while the window is hidden, so the starts may be old by now; they are
    // read again before it appears.
    model_->RefreshTimes();
    QWidget::showEvent(event);
}

void TProgrammeWindow::dragEnterEvent(QDragEnterEvent* event) {
    // A drag not accepted here is refused as a whole: no drop event follows for it.
    if (!DraggedProgramme(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

// Opened once the drop is over: the question about unsaved edits must not hold the drag.
void TProgrammeWindow::dropEvent(QDropEvent* event) {
    // The path is taken now, because the drag's data is gone by the time the queued call runs. The
    // window is that call's context, so the call is dropped if the window goes first.
    const QString path = DraggedProgramme(event->mimeData());
    if (path.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    QMetaObject::invokeMethod(
        this, [this, path] { OpenFile(path); }, Qt::QueuedConnection);
}

QLabel* TProgrammeWindow::AddLabel(const char* name) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QLabel* TProgrammeWindow::AddOffsetLabel(const char* name) {
    QLabel* label = AddLabel(name);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The commands above, the file beside the two offsets (the running item's start above the
// programme's end), the items, and a line for what was refused.
void TProgrammeWindow::BuildLayout() {
    auto* tools = new QToolBar(this);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    BuildCommands(tools);
    file_ = AddLabel("file");
    itemOffset_ = AddOffsetLabel("itemOffset");
    programmeEnd_ = AddOffsetLabel("programmeEnd");
    auto* offsets = new QVBoxLayout;
    offsets->addWidget(itemOffset_);
    offsets->addWidget(programmeEnd_);
    auto* info = new QHBoxLayout;
    // The file's label takes the spare width, and the table below the spare height; the offsets
    // and the message get only what they need.
    info->addWidget(file_, 1);
    info->addLayout(offsets);
    BuildTable();
    message_ = AddLabel("message");
    message_->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tools);
    layout->addLayout(info);
    layout->addWidget(table_, 1);
    layout->addWidget(message_);
}

void TProgrammeWindow::ConnectRunner() {
    // The model connected itself to the runner in its constructor, and Qt calls slots in the order
    // of connection. So the model has synced its rows before this window's slots for the same
    // signals run, and these may rely on its row count and indexes.
    connect(model_, &TProgrammeTableModel::editAsked, this,
            [this](const TProgramme& edited, int row, const QString& what) {
                message_->clear();
                // A field edit moves no row, so the same row is selected after the edit and after
                // its undo.
                Push(edited, {row}, {row}, what);
            });
    // The reason stays in view until another refusal, an accepted edit of a field, a file loaded
    // or the result of a running command replaces it.
    connect(model_, &TProgrammeTableModel::editRefused, message_, &QLabel::setText);
    connect(&runner_, &TProgrammeRunner::programmeChanged, this,
            &TProgrammeWindow::ProgrammeChanged);
    // An item started on time says so though the item offset stays nought.
    connect(&runner_, &TProgrammeRunner::runningChanged, this, [this] {
        ShowOffsets();
        EnableCommands();
        // Keeps the running item in view; a negative index means that none is running.
        if (runner_.RunningIndex() >= 0) {
            table_->scrollTo(model_->index(runner_.RunningIndex(), TColumn::Title));
        }
    });
    connect(&runner_, &TProgrammeRunner::offsetChanged, this, &TProgrammeWindow::ShowOffsets);
    // The starts still to come follow the time; a hidden window does not read them.
    connect(&runner_, &TProgrammeRunner::ticked, this, [this] {
        if (isVisible()) {
            model_->RefreshTimes();
        }
    });
}

QAction* TProgrammeWindow::AddCommand(const char* name, const QString& text,
                                      const QList<QKeySequence>& keys,
                                      const std::function<void()>& command) {
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    if (!keys.isEmpty()) {
        // All the keys are named after the text, as in "次へ (Ctrl+Right, PgDown)", in the
        // platform's own spelling.
        action->setToolTip(QStringLiteral("%1 (%2)").arg(text, KeysText(keys)));
    }
    connect(action, &QAction::triggered, this, command);
    // Added to the window itself, so that the keys work wherever the focus is in it, also for
    // commands that get no button on the toolbar.
    addAction(action);
    return action;
}

void TProgrammeWindow::BuildCommands(QToolBar* tools) {
    using K = QKeySequence;
    tools->addAction(
        AddCommand("open", QStringLiteral("開く"), {K(Qt::CTRL | Qt::Key_O)}, [this] { Open(); }));
    save_ =
        AddCommand("save", QStringLiteral("保存"), {K(Qt::CTRL | Qt::Key_S)}, [this] { Save(); });
    tools->addAction(save_);
    unload_ = AddCommand("unload", QStringLiteral("解除"), {}, [this] { Unload(); });
    // Without keys AddCommand sets no tip, and this one says what the short name cannot: the clock
    // is left as it is.
    unload_->setToolTip(QStringLiteral("進行表を使うのをやめます (時計はそのまま)"));
    tools->addAction(unload_);
    tools->addSeparator();
    tools->addAction(
        AddCommand("add", QStringLiteral("追加"), {K(Qt::Key_Insert)}, [this] { Add(); }));
    remove_ =
        AddCommand("remove", QStringLiteral("削除"), {K(Qt::Key_Delete)}, [this] { Remove(); });
    up_ = AddCommand("up", QStringLiteral("上へ"), {K(Qt::ALT | Qt::Key_Up)}, [this] { Move(-1); });
    down_ = AddCommand("down", QStringLiteral("下へ"), {K(Qt::ALT | Qt::Key_Down)},
                       [this] { Move(1); });
    tools->addActions({remove_, up_, down_});
    tools->addSeparator();
    // Starting another item is not an edit of the programme: it goes straight to the runner and
    // not onto the undo stack, and a refusal is shown in the message line.
    previous_ = AddCommand("previous", QStringLiteral("前へ"),
                           {K(Qt::CTRL | Qt::Key_Left), K(Qt::Key_PageUp)},
                           [this] { Tell(runner_.Previous()); });
    next_ = AddCommand("next", QStringLiteral("次へ"),
                       {K(Qt::CTRL | Qt::Key_Right), K(Qt::Key_PageDown)},
                       [this] { Tell(runner_.Next()); });
    tools->addActions({previous_, next_});
    // Undo, redo and close are put on no toolbar; they are reached by their keys alone.
    undoAction_ = AddCommand("undo", QStringLiteral("元に戻す"), {K::Undo}, [this] { Undo(); });
    redoAction_ = AddCommand("redo", QStringLiteral("やり直す"),
                             {K(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), K(Qt::CTRL | Qt::Key_Y)},
                             [this] { Redo(); });
    // The stack signals only changes of what can be undone or redone. It starts empty, so the
    // first state is set by hand.
    undoAction_->setEnabled(false);
    redoAction_->setEnabled(false);
    connect(&undo_, &QUndoStack::canUndoChanged, undoAction_, &QAction::setEnabled);
    connect(&undo_, &QUndoStack::canRedoChanged, redoAction_, &QAction::setEnabled);
    AddCommand("close", QStringLiteral("閉じる"), {K(Qt::Key_F9)}, [this] { close(); });
}

void TProgrammeWindow::BuildTable() {
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("items"));
    table_->setModel(model_);
    // Whole rows are selected because the commands act on items, not on cells; SelectedRows() also
    // counts on it, as it asks for fully selected rows.
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    table_->setWordWrap(false);
    QHeaderView* columns = table_->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The other columns fit their contents, but a long title would push the rest out of view: it
    // starts at a set width that the user may drag. The note, being last, takes what is left.
    columns->setSectionResizeMode(TColumn::Title, QHeaderView::Interactive);
    columns->resizeSection(TColumn::Title, 220);
    columns->setStretchLastSection(true);
    QHeaderView* rows = table_->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 8);
    rows->setToolTip(QStringLiteral("ダブルクリックでこの項目を始めます"));
    // Only the row's header starts an item; a double click in a cell opens its editor.
    connect(rows, &QHeaderView::sectionDoubleClicked, this,
            [this](int row) { Tell(runner_.GoTo(row)); });
}

void TProgrammeWindow::Open() {
    // The question comes before the file dialog, so that a user who keeps the edits is not first
    // made to choose a file. OpenFile() has its path already and asks only the question.
    if (!MayReplaceProgramme()) {
        return;
    }
    const QString path = openDialog_(this, Folder());
    if (!path.isEmpty()) {
        Load(path);
    }
}

// Writes the programme to its file, or asks for one when it has none; false when nothing was
// written.
bool TProgrammeWindow::Save() {
    QString path = runner_.FilePath();
    if (path.isEmpty()) {
        path = saveDialog_(this, Folder());
    }
    if (path.isEmpty()) {
        return false;
    }
    TApplyResult result;
    {
        // A change the runner signals while saving must not cost the undo history. The flag falls
        // back at the end of this block, before the message box: that runs an event loop, in which
        // changes from elsewhere may arrive and must clear the stack.
        const QScopedValueRollback own(ownChange_, true);
        result = runner_.SaveAs(path);
    }
    if (!result.ok) {
        QMessageBox::warning(
            this, kTitle,
            QStringLiteral("保存できません。\n") + QString::fromStdString(result.error));
    }
    return result.ok;
}

// The undo stack goes with the programme, as it does whenever another one comes in.
void TProgrammeWindow::Unload() {
    if (MayReplaceProgramme()) {
        runner_.Unload();
    }
}

// Without a programme, a new one is started for the item.
void TProgrammeWindow::Add() {
    if (!runner_.Loaded()) {
        // Done before the edit is made, so the edit's "before" is the new programme: undoing the
        // first item leads back to that, not to having no programme.
        runner_.New();
    }
    const QModelIndex current = table_->currentIndex();
    // The current row, not the selection, tells AddItem where the user is; without one it gets no
    // row at all.
    TRowEdit added = AddItem(runner_.Programme(),
                             current.isValid() ? std::optional(current.row()) : std::nullopt);
    Push(std::move(added.programme), SelectedRows(), Rows(added.rows), QStringLiteral("追加"));
}

void TProgrammeWindow::Remove() {
    const QList<int> rows = SelectedRows();
    std::optional<TRowEdit> removed = RemoveItems(runner_.Programme(), Rows(rows));
    // No result means that nothing can be removed; no edit is pushed then, so no undo step without
    // effect arises.
    if (removed) {
        Push(std::move(removed->programme), rows, Rows(removed->rows), QStringLiteral("削除"));
    }
}

// The selected rows move one place as a block.
void TProgrammeWindow::Move(int step) {
    const QList<int> rows = SelectedRows();
    // The step is -1 for up and 1 for down. As with removing, no result leaves the programme and
    // the undo stack alone.
    std::optional<TRowEdit> moved = MoveItems(runner_.Programme(), Rows(rows), step);
    if (moved) {
        Push(std::move(moved->programme), rows, Rows(moved->rows),
             step < 0 ? QStringLiteral("上へ") : QStringLiteral("下へ"));
    }
}

void TProgrammeWindow::Undo() {
    // The undone edit changes the runner's programme; without the flag, ProgrammeChanged() would
    // clear the stack in the middle of its own undo. Redo() needs it for the same reason.
    const QScopedValueRollback own(ownChange_, true);
    undo_.undo();
}

void TProgrammeWindow::Redo() {
    const QScopedValueRollback own(ownChange_, true);
    undo_.redo();
}

// Unsaved edits are saved or dropped as the user says; false when they are to stay.
bool TProgrammeWindow::MayReplaceProgramme() {
    if (!runner_.Loaded() || !runner_.Modified()) {
        return true;
    }
    QMessageBox box(QMessageBox::Question, kTitle, QStringLiteral("進行表の変更を保存しますか？"),
                    QMessageBox::NoButton, this);
    QPushButton* save = box.addButton(QStringLiteral("保存"), QMessageBox::AcceptRole);
    save->setObjectName(QStringLiteral("save"));
    QPushButton* discard =
        box.addButton(QStringLiteral("保存しない"), QMessageBox::DestructiveRole);
    discard->setObjectName(QStringLiteral("discard"));
    QPushButton* cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    box.setDefaultButton(save);
    // Escape, or closing the box, counts as cancel and keeps the programme.
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) {
        // A save that fails, or whose file dialog is cancelled, gives false: the caller then
        // replaces nothing and the edits stay.
        return Save();
    }
    return box.clickedButton() == discard;
}

// A refused file leaves the programme in use, and its undo stack, as they were.
void TProgrammeWindow::Load(const QString& path) {
    // The flag is not set here, so the change of programme that follows a good load empties the
    // undo stack.
    const TApplyResult result = runner_.LoadFile(path);
    if (!result.ok) {
        QMessageBox::warning(
            this, kTitle,
            QStringLiteral("%1 を開けません。\n%2")
                .arg(QFileInfo(path).fileName(), QString::fromStdString(result.error)));
        return;
    }
    message_->clear();
}

void TProgrammeWindow::Push(TProgramme edited, const QList<int>& rowsBefore,
                            const QList<int>& rowsAfter, const QString& what) {
    const QScopedValueRollback own(ownChange_, true);
    // QUndoStack::push() calls the command's redo() at once, so this applies the edit as well as
    // recording it; callers must not apply it themselves. The programme before is copied from the
    // runner here and must still be the one the edit was made from. The callback may hold this
    // window, as the stack and its commands belong to it.
    undo_.push(new TProgrammeEdit(runner_, {runner_.Programme(), rowsBefore},
                                  {std::move(edited), rowsAfter}, what,
                                  [this](const QList<int>& rows) { SelectRows(rows); }));
}

// The rows selected, else the current one, in order.
QList<int> TProgrammeWindow::SelectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows()) {
        rows.append(index.row());
    }
    if (rows.isEmpty() && table_->currentIndex().isValid()) {
        rows.append(table_->currentIndex().row());
    }
    // The selection comes in the order it was made: rows picked as 4 and then 1 are returned as 1,
    // 4.
    std::ranges::sort(rows);
    return rows;
}

// Selects the rows, the first current in the column that was; rows past the end stand for the
// last.
void TProgrammeWindow::SelectRows(const QList<int>& rows) {
    // Read from the model, which must already show the programme that the rows belong to;
    // otherwise they would be held to the old count.
    const int count = model_->rowCount();
    if (rows.isEmpty() || count == 0) {
        return;
    }
    QItemSelection selection;
    for (const int row : rows) {
        // With three rows left, a row 3 becomes row 2. Several rows past the end all fall on the
        // last one, which the selection bears.
        const int shown = std::min(row, count - 1);
        selection.select(model_->index(shown, 0), model_->index(shown, TColumn::ColumnCount - 1));
    }
    const QModelIndex current = table_->currentIndex();
    const QModelIndex first =
        model_->index(std::min(rows.front(), count - 1),
                      current.isValid() ? current.column() : int(TColumn::Title));
    // The current cell is moved without touching the selection, which is then replaced as a whole;
    // the view's own setCurrentIndex() would select by its selection mode instead.
    table_->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    table_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

QString TProgrammeWindow::Folder() const {
    return runner_.FilePath().isEmpty() ? QDir::homePath() : QFileInfo(runner_.FilePath()).path();
}

void TProgrammeWindow::Tell(const TApplyResult& result) {
    // A success empties the line, so that an earlier refusal does not linger.
    message_->setText(result.ok ? QString() : QString::fromStdString(result.error));
}

void TProgrammeWindow::ProgrammeChanged() {
    // Each command on the stack holds whole programmes. After a change from elsewhere, undoing one
    // would bring back an earlier programme over the one now in use, so the history ends here.
    if (!ownChange_) {
        undo_.clear();
    }
    ShowFile();
    ShowOffsets();
    EnableCommands();
}

void TProgrammeWindow::ShowFile() {
    if (!runner_.Loaded()) {
        file_->setText(
            QStringLiteral("進行表はありません: 開く (Ctrl+O) か 追加 (Insert) で始めます"));
        file_->setToolTip({});
        return;
    }
    const QString& path = runner_.FilePath();
    const QString name =
        path.isEmpty() ? QStringLiteral("新しい進行表") : QFileInfo(path).fileName();
    // Unsaved changes show as a star after the name, such as "show.csv*"; the tip gives the full
    // path, which is empty for a programme not yet saved.
    file_->setText(runner_.Modified() ? name + QLatin1Char('*') : name);
    file_->setToolTip(path);
}

void TProgrammeWindow::ShowOffsets() {
    itemOffset_->setText(runner_.ItemOffsetText());
    programmeEnd_->setText(runner_.ProgrammeEndText());
}

void TProgrammeWindow::EnableCommands() {
    const bool loaded = runner_.Loaded();
    // The count is the model's, so this must run after the model has synced.
    const int count = model_->rowCount();
    const int running = runner_.RunningIndex();
    save_->setEnabled(loaded);
    unload_->setEnabled(loaded);
    // Set by whether there are rows at all, not by the selection, since no change of the selection
    // calls this.
    for (QAction* action : {remove_, up_, down_}) {
        action->setEnabled(count > 0);
    }
    // With three items and none running, at index -1, next is enabled as 0 < 3 and previous is
    // not. On the last, index 2, previous is enabled and next is not, as 3 < 3 fails. Without
    // items, 0 < 0 disables next too.
    previous_->setEnabled(running > 0);
    next_->setEnabled(running + 1 < count);
}
