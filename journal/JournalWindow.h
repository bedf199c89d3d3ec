#pragma once

#include <QWidget>

#include "journal/JournalDesk.h"

class QComboBox;
class QLabel;
class QTableView;
class TJournalTableModel;
class TNoteField;

// The day's journal at the desk: its entries (today's, or another day's kept), all of them or
// those of the exam, of the programme or the notes; a field where Enter adds a note at the
// moment its typing began; and the day's reports written to a file, CSV or PDF. What is read
// follows the journal each time the window is shown, the day is chosen or a note is added.
class TJournalWindow : public QWidget {
    Q_OBJECT

public:
    explicit TJournalWindow(TJournalDesk& desk, QWidget* parent = nullptr);

    // The longest note taken.
    static constexpr int kMaxNoteLength = 500;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLayout* BuildChoosers();
    QLayout* BuildNote();
    QLayout* BuildReports();
    void BuildLayout();

    QString Today() const;
    QString ChosenDay() const;
    // The days kept, newest first, today always among them; the chosen one stays chosen.
    void ShowDays();
    void ShowEntries();
    void AddNote();
    void WriteReport(const QString& suffix);
    void Tell(const QString& text);

    TJournalDesk& desk_;
    TJournalTableModel* model_;
    QComboBox* day_ = nullptr;
    QComboBox* filter_ = nullptr;
    QTableView* entries_ = nullptr;
    TNoteField* note_ = nullptr;
    QLabel* message_ = nullptr;
};
