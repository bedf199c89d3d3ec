#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include "core/ProgrammeItem.h"

class TProgrammeRunner;

// The runner's programme as a table: each item's planned and projected start and its fields,
// the running row marked and the rows passed greyed. An edit of a field is not applied here:
// an accepted one is asked for as the whole edited programme, so that it can be undone, and a
// refused one says why and leaves the cell as it was.
class TProgrammeTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum TColumn { Planned, Projected, Duration, Start, Yellow, Red, Title, Note, ColumnCount };

    // The runner outlives the model.
    explicit TProgrammeTableModel(TProgrammeRunner& runner, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Reads the starts again and tells only the cells whose text moved: the starts still to
    // come follow the time.
    void RefreshTimes();

signals:
    void editAsked(const TProgramme& edited, int row, const QString& what);
    void editRefused(const QString& reason);

private:
    int RunnerRows() const;
    // Follows the runner after a change of the items or of the running one.
    void Sync();
    void ReadTimes();
    void TellChanged(const QStringList& before, const QStringList& after, int column);

    TProgrammeRunner& runner_;
    int rows_ = 0;
    QStringList planned_;
    QStringList projected_;
};
