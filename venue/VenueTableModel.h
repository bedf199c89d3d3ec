#pragma once

#include <QAbstractTableModel>

#include "model/VenueRoom.h"

class TVenueRooms;

// The venue's rooms as a table, one row a room in its look: the name, the look's word, the
// caption and span, the end, the programme's item and offsets, the paper and its finishes. The
// spans and the time since an off-line room was heard run on only when told a second has passed.
class TVenueTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum TColumn { kName, kLook, kCaption, kSpan, kEnd, kItem, kOffsets, kExam, kColumnCount };

    // The rooms outlive the table.
    explicit TVenueTableModel(const TVenueRooms& rooms, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The spans and the off-line rooms' silences are to be read again: a second has passed.
    void RunOn();

private:
    QVariant Text(const TVenueRoom& room, int column) const;

    const TVenueRooms& rooms_;
};
