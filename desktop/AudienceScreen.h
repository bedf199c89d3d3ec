#pragma once

#include <QString>
#include <QStringList>

// The screen the audience display goes to, by name: the one it was last shown on while that is
// attached; else, with two or more screens, the first that does not hold the main window (the
// projector); else the main window's own.
QString ChooseAudienceScreen(const QString& remembered, const QString& mainScreen,
                             const QStringList& screens);
