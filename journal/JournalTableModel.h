#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "core/JournalEntry.h"

// A day's journal as a table: the time, the kind, what the entry says and where it came from,
// one row an entry of the kinds shown. Texts are made only for the rows a view asks for, so a
// day of a hundred thousand entries opens at once.
class TJournalTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // Which entries are shown: every one, or those of the exam, of the programme, or the notes.
    enum class TFilter { All, Exam, Programme, Notes };
    enum TColumn { kTime, kKind, kText, kSource, kColumnCount };

    explicit TJournalTableModel(QObject* parent = nullptr);

    void SetEntries(std::vector<TJournalEntry> entries);
    void SetFilter(TFilter filter);
    TFilter Filter() const { return filter_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    static bool Shows(TFilter filter, const std::string& kind);

private:
    void Refilter();

    std::vector<TJournalEntry> entries_;
    // The entries shown, by their place among all.
    std::vector<int> shown_;
    TFilter filter_ = TFilter::All;
};
