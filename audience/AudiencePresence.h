#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "core/AudienceSettings.h"
#include "widgets/StatusLook.h"

class QWidget;
class TAudienceDisplay;
class TScreenSaverInhibitor;

// The audience display as the main window sees it: opened and closed on request, kept showing
// what the main window shows, placed on the room's screen, and keeping that screen awake while
// it is up.
class TAudiencePresence : public QObject {
    Q_OBJECT

public:
    TAudiencePresence(QWidget* mainWindow, TAudienceSettings& settings);
    ~TAudiencePresence() override;

    void Toggle();
    void Open();
    void Close();
    bool IsOpen() const;
    TAudienceDisplay* Display() const;

    void ShowCaption(const QString& caption);
    void ShowSpan(const QString& span);
    void ShowEnd(const QString& halfDay, const QString& clock, bool shown);
    void ShowCurrent(const QString& halfDay, const QString& clock);
    void ApplyLook(const TStatusLook& look);
    // The end moment: the display flashes, where it is up and the settings let it.
    void MarkEnd();

private:
    // What the display shows, kept so that it opens showing the present moment.
    struct TShown {
        QString caption;
        QString span;
        QString endHalfDay;
        QString endClock;
        bool endShown = true;
        QString currentHalfDay;
        QString currentClock;
        TStatusLook look = LookOf(ssNormal);
    };

    void Closed();

    QWidget* mainWindow_;
    TAudienceSettings& settings_;
    TScreenSaverInhibitor* inhibitor_;
    QPointer<TAudienceDisplay> display_;
    TShown shown_;
};
