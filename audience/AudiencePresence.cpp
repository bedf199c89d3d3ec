#include "audience/AudiencePresence.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "audience/AudienceDisplay.h"
#include "desktop/AudienceScreen.h"
#include "desktop/ScreenSaverInhibitor.h"

namespace {

QScreen* ScreenNamed(const QString& name) {
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == name) {
            return screen;
        }
    }
    return QGuiApplication::primaryScreen();
}

QStringList ScreenNames() {
    QStringList names;
    for (const QScreen* screen : QGuiApplication::screens()) {
        names.append(screen->name());
    }
    return names;
}

}  // namespace

TAudiencePresence::TAudiencePresence(QWidget* mainWindow, TAudienceSettings& settings)
    : QObject(mainWindow),
      mainWindow_(mainWindow),
      settings_(settings),
      inhibitor_(new TScreenSaverInhibitor(this)) {}

// A display closed here is deleted at once: the event loop may not run again to do it.
TAudiencePresence::~TAudiencePresence() {
    const QPointer<TAudienceDisplay> display = display_;
    Close();
    delete display;
}

void TAudiencePresence::Toggle() {
    if (IsOpen()) {
        Close();
    } else {
        Open();
    }
}

void TAudiencePresence::Open() {
    if (IsOpen()) {
        return;
    }
    display_ = new TAudienceDisplay();
    display_->ShowCaption(shown_.caption);
    display_->ShowSpan(shown_.span);
    display_->ShowEnd(shown_.endHalfDay, shown_.endClock, shown_.endShown);
    display_->ShowCurrent(shown_.currentHalfDay, shown_.currentClock);
    display_->ApplyLook(shown_.look);
    connect(display_, &TAudienceDisplay::closed, this, &TAudiencePresence::Closed);
    const QString screen = ChooseAudienceScreen(QString::fromStdString(settings_.Screen),
                                                mainWindow_->screen()->name(), ScreenNames());
    display_->ShowOn(ScreenNamed(screen));
    inhibitor_->Inhibit(QStringLiteral("経過時間／残り時間を表示しています"));
}

void TAudiencePresence::Close() {
    if (display_) {
        display_->close();
    }
}

TAudienceDisplay* TAudiencePresence::Display() const {
    return display_;
}

bool TAudiencePresence::IsOpen() const {
    return !display_.isNull() && display_->isVisible();
}

// The screen is remembered only where there was a choice, so that a run without the projector
// does not forget it.
void TAudiencePresence::Closed() {
    if (QGuiApplication::screens().size() >= 2 && display_) {
        settings_.Screen = display_->screen()->name().toStdString();
    }
    inhibitor_->Release();
    display_ = nullptr;
}

void TAudiencePresence::ShowCaption(const QString& caption) {
    shown_.caption = caption;
    if (display_) {
        display_->ShowCaption(caption);
    }
}

void TAudiencePresence::ShowSpan(const QString& span) {
    shown_.span = span;
    if (display_) {
        display_->ShowSpan(span);
    }
}

void TAudiencePresence::ShowEnd(const QString& halfDay, const QString& clock, bool shown) {
    shown_.endHalfDay = halfDay;
    shown_.endClock = clock;
    shown_.endShown = shown;
    if (display_) {
        display_->ShowEnd(halfDay, clock, shown);
    }
}

void TAudiencePresence::ShowCurrent(const QString& halfDay, const QString& clock) {
    shown_.currentHalfDay = halfDay;
    shown_.currentClock = clock;
    if (display_) {
        display_->ShowCurrent(halfDay, clock);
    }
}

void TAudiencePresence::ApplyLook(const TStatusLook& look) {
    shown_.look = look;
    if (display_) {
        display_->ApplyLook(look);
    }
}

void TAudiencePresence::MarkEnd() {
    if (display_ && settings_.EndFlash) {
        display_->Flash();
    }
}
