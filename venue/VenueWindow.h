#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;
class QTableView;
class TVenueRooms;
class TVenueTableModel;

// 会場一覧: every room of the venue on one screen, each row in its look, the spans running on
// each second while the window is shown. It only reads: a room is changed by whoever holds its
// token.
class TVenueWindow : public QWidget {
    Q_OBJECT

public:
    // The rooms outlive the window.
    explicit TVenueWindow(const TVenueRooms& rooms, QWidget* parent = nullptr);

    TVenueTableModel* Table() const { return table_; }
    bool IsRunningOn() const { return second_.isActive(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void RunOn();
    void WaitForNextSecond();
    void ShowWhetherEmpty();

    const TVenueRooms& rooms_;
    TVenueTableModel* table_;
    QTableView* view_;
    QLabel* empty_;
    QTimer second_;
};
