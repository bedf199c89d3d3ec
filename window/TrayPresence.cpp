#include "window/TrayPresence.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QSystemTrayIcon>

#include "desktop/BalloonNotifier.h"
#include "model/ClockModel.h"
#include "widgets/StateIconEngine.h"

namespace {

const QString kBalloonTitle = QStringLiteral("注意");

}  // namespace

TTrayPresence::TTrayPresence(QMainWindow* window, const QList<QAction*>& popupItems,
                             TTrayProbe trayAvailable)
    : QObject(window),
      window_(window),
      trayAvailable_(trayAvailable ? std::move(trayAvailable)
                                   : &QSystemTrayIcon::isSystemTrayAvailable) {
    PMpavrelo = new QMenu(window);
    PMpavrelo->setObjectName(QStringLiteral("PMpavrelo"));
    int separators = 0;
    for (QAction* item : popupItems) {
        if (item == nullptr) {
            PMpavrelo->addSeparator()->setObjectName(QStringLiteral("PMIsep%1").arg(separators++));
        } else {
            PMpavrelo->addAction(item);
        }
    }
    TImain = new QSystemTrayIcon(window);
    TImain->setObjectName(QStringLiteral("TImain"));
    TImain->setContextMenu(PMpavrelo);
    notifier_ = new TBalloonNotifier(TImain, window);
    SetStateIcon(1);
    window_->installEventFilter(this);
}

TTrayPresence::~TTrayPresence() = default;

bool TTrayPresence::IsFolded() const {
    return (!window_->isVisible() && TImain->isVisible()) ||
           (minimizedFold_ && window_->isMinimized());
}

void TTrayPresence::SetStateIcon(int index) {
    if (iconIndex_ == index) {
        return;
    }
    iconIndex_ = index;
    // Each state's icon is made when it is first shown; its pictures are decoded as asked.
    QIcon& icon = StateIcons[static_cast<std::size_t>(index - 1)];
    if (icon.isNull()) {
        icon = QIcon(new TStateIconEngine(index));
    }
    window_->setWindowIcon(icon);
    QApplication::setWindowIcon(icon);
    TImain->setIcon(icon);
}

void TTrayPresence::Watch(const TClockModel& model) {
    connect(&model, &TClockModel::iconChanged, this, &TTrayPresence::SetStateIcon);
    connect(&model, &TClockModel::hintChanged, this, [this, &model] { SetHint(model.Hint()); });
    connect(&model, &TClockModel::balloonChanged, this, [this, &model] { ShowBalloonOf(model); });
    SetStateIcon(model.Icon());
}

void TTrayPresence::ShowBalloonOf(const TClockModel& model) {
    if (model.Balloon().isEmpty()) {
        WithdrawBalloon();
    } else {
        ShowWarningBalloon(model.Balloon());
    }
}

void TTrayPresence::SetHint(const QString& hint) {
    if (TImain->toolTip() != hint) {
        TImain->setToolTip(hint);
    }
}

// A balloon is seen only while the window is folded away; its text is kept all the same, so
// that withdrawing it works the same either way.
void TTrayPresence::ShowWarningBalloon(const QString& text) {
    balloonText_ = text;
    if (IsFolded()) {
        notifier_->Show(kBalloonTitle, balloonText_);
    }
}

void TTrayPresence::WithdrawBalloon() {
    if (balloonText_.isEmpty()) {
        return;
    }
    balloonText_.clear();
    notifier_->Withdraw();
}

// Without a tray to fold into, the window is minimised instead, so that the taskbar or the
// overview still leads back to it.
void TTrayPresence::Fold() {
    if (!trayAvailable_()) {
        minimizedFold_ = true;
        window_->showMinimized();
        return;
    }
    window_->setVisible(false);
    TImain->setVisible(true);
}

void TTrayPresence::Unfold() {
    window_->setVisible(true);
    TImain->setVisible(false);
    WithdrawShownNotice();
}

std::unique_ptr<TTrayMenuLock> TTrayPresence::LockMenu() {
    return std::make_unique<TTrayMenuLock>(TImain, PMpavrelo);
}

void TTrayPresence::Leave() {
    WithdrawBalloon();
    TImain->hide();
}

// A warning belongs to the folded window: once the window is back, a notice still up goes.
void TTrayPresence::WithdrawShownNotice() {
    if (!balloonText_.isEmpty()) {
        notifier_->Withdraw();
    }
}

bool TTrayPresence::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && minimizedFold_ && !window_->isMinimized()) {
        minimizedFold_ = false;
        WithdrawShownNotice();
    }
    return QObject::eventFilter(watched, event);
}
