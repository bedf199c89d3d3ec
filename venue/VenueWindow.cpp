/*
 * Shows the venue's rooms in a read-only table, or a label in its place while there are none.
 * Showing the window rereads the time-dependent cells and arms a single-shot timer; each timeout
 * does the same again, and hiding stops it.
 */
#include "venue/VenueWindow.h"

#include <QAction>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include "model/VenueRooms.h"
#include "venue/VenueTableModel.h"

namespace {

constexpr int kMillisecondsPerSecond = 1000;
// Just past the second, so that the span read is the new one.
constexpr int kPastTheSecondMs = 5;

}  // namespace

TVenueWindow::TVenueWindow(const TVenueRooms& rooms, QWidget* parent)
    : QWidget(parent, Qt::Window),
      rooms_(rooms),
      table_(new TVenueTableModel(rooms, this)),
      view_(new QTableView(this)),
      empty_(new QLabel(QStringLiteral("会場の時計はありません"), this)) {
    setWindowTitle(QStringLiteral("会場一覧"));
    setObjectName(QStringLiteral("venueWindow"));
    resize(900, 480);
    view_->setObjectName(QStringLiteral("rooms"));
    view_->setModel(table_);
    view_->setSelectionMode(QAbstractItemView::NoSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->verticalHeader()->hide();
    view_->horizontalHeader()->setStretchLastSection(true);
    empty_->setObjectName(QStringLiteral("empty"));
    empty_->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(empty_);
    layout->addWidget(view_, 1);
    second_.setSingleShot(true);
    // A coarse timer may be off by 5 percent, about 50 ms here, and could fire before the second
    // has turned.
    second_.setTimerType(Qt::PreciseTimer);
    connect(&second_, &QTimer::timeout, this, &TVenueWindow::RunOn);
    connect(table_, &QAbstractItemModel::rowsInserted, this, &TVenueWindow::ShowWhetherEmpty);
    ShowWhetherEmpty();
    auto* close = new QAction(this);
    close->setObjectName(QStringLiteral("close"));
    close->setShortcuts({QKeySequence(Qt::Key_F3), QKeySequence(Qt::Key_Escape)});
    addAction(close);
    connect(close, &QAction::triggered, this, &QWidget::close);
}

void TVenueWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The timer stood still while the window was hidden, so the texts are brought up to date
    // before the first wait.
    table_->RunOn();
    WaitForNextSecond();
}

// A window not shown costs nothing each second.
void TVenueWindow::hideEvent(QHideEvent* event) {
    second_.stop();
    QWidget::hideEvent(event);
}

void TVenueWindow::RunOn() {
    table_->RunOn();
    WaitForNextSecond();
}

void TVenueWindow::WaitForNextSecond() {
    // Measured afresh each time, so delays do not add up: 250 ms into a second the wait is 1000 -
    // 250 + 5 = 755 ms.
    const auto intoSecond = static_cast<int>(rooms_.NowMs() % kMillisecondsPerSecond);
    second_.start(kMillisecondsPerSecond - intoSecond + kPastTheSecondMs);
}

void TVenueWindow::ShowWhetherEmpty() {
    const bool empty = table_->rowCount() == 0;
    empty_->setVisible(empty);
    view_->setVisible(!empty);
}
