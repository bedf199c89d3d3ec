/*
 * Presents the venue's rooms to a view without keeping a copy: each read goes to the room list,
 * and the list's signals are passed on as row insertions and changes. Two texts depend on the
 * present time as well as on the room, so they age without any signal from the list; RunOn tells
 * the view to read those again and has to be called from outside.
 */
#include "venue/VenueTableModel.h"

#include <QBrush>
#include <QColor>

#include "model/VenueRooms.h"
#include "widgets/StatusLook.h"

namespace {

const QColor kStoppedText(112, 112, 112);
const QColor kOfflinePanel(224, 224, 224);
const QColor kOfflineText(128, 128, 128);

TStatusLook ColoursOf(TVenueLook look) {
    switch (look) {
        case TVenueLook::Yellow:
            return LookOf(ssYellow);
        case TVenueLook::Red:
            return LookOf(ssRed);
        case TVenueLook::Overtime:
            return LookOf(ssOvertime);
        case TVenueLook::Stopped:
            return {Qt::white, kStoppedText, 0};
        case TVenueLook::Offline:
            return {kOfflinePanel, kOfflineText, 0};
        case TVenueLook::Normal:
            // Leaves the switch for the normal look below, which also serves a value outside the
            // enumeration.
            break;
    }
    return LookOf(ssNormal);
}

}  // namespace

TVenueTableModel::TVenueTableModel(const TVenueRooms& rooms, QObject* parent)
    : QAbstractTableModel(parent), rooms_(rooms) {
    // Qt requires beginInsertRows before the row exists and endInsertRows after it, hence the two
    // signals around one addition.
    connect(&rooms_, &TVenueRooms::roomAboutToBeAdded, this,
            [this](int row) { beginInsertRows({}, row, row); });
    connect(&rooms_, &TVenueRooms::roomAdded, this, [this] { endInsertRows(); });
    // No roles are named, which means all of them: a changed look alters the colours as well as
    // the words.
    connect(&rooms_, &TVenueRooms::roomChanged, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, kColumnCount - 1)); });
}

int TVenueTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : static_cast<int>(rooms_.Rooms().size());
}

int TVenueTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant TVenueTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rooms_.Rooms().size()) {
        return {};
    }
    const TVenueRoom& room = rooms_.Rooms().at(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return Text(room, index.column());
        case Qt::BackgroundRole:
            return QBrush(ColoursOf(room.Look()).panel);
        case Qt::ForegroundRole:
            return QBrush(ColoursOf(room.Look()).text);
        default:
            return {};
    }
}

QVariant TVenueTableModel::Text(const TVenueRoom& room, int column) const {
    switch (column) {
        case kName:
            return room.name;
        case kLook:
            // An off-line room's word is followed by the time since it was heard, worked out at
            // each read.
            return room.online ? room.LookWord()
                               : room.LookWord() + QLatin1Char(' ') +
                                     TVenueRooms::HeardAgoAt(room, rooms_.NowMs());
        case kCaption:
            return room.caption;
        case kSpan:
            return TVenueRooms::SpanTextAt(room, rooms_.NowMs());
        case kEnd:
            return room.end;
        case kItem:
            return room.item;
        case kOffsets:
            return room.offsets;
        case kExam:
            return room.exam;
        default:
            return {};
    }
}

QVariant TVenueTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    static const QStringList kHeaders{QStringLiteral("会場"), QStringLiteral("状態"),
                                      QStringLiteral("表示"), QStringLiteral("時間"),
                                      QStringLiteral("終了"), QStringLiteral("項目"),
                                      QStringLiteral("進行"), QStringLiteral("試験")};
    // The order follows TColumn; a section out of range gives an empty string.
    return kHeaders.value(section);
}

void TVenueTableModel::RunOn() {
    // With no rows the last row would be -1 and the indexes below invalid.
    if (rowCount() == 0) {
        return;
    }
    const int last = rowCount() - 1;
    // The look is column 1 and the span column 3, so two signals are sent to leave the caption
    // between them alone.
    emit dataChanged(index(0, kLook), index(last, kLook), {Qt::DisplayRole});
    emit dataChanged(index(0, kSpan), index(last, kSpan), {Qt::DisplayRole});
}
