#pragma once

#include <QObject>
#include <QString>

#include "core/LaunchOptions.h"

// A short message to the presenter, shown large on the room's display (and flashing if asked)
// until it is cleared. It is never written to the settings file.
class TPresenterMessage : public QObject {
    Q_OBJECT

public:
    // The longest message taken, in characters: a line or two on the display.
    static constexpr int kMaxLength = 200;

    explicit TPresenterMessage(QObject* parent = nullptr);

    const QString& Text() const { return text_; }
    bool Flashing() const { return flashing_; }
    bool Shown() const { return !text_.isEmpty(); }

    // Whether the message would be taken, and why not.
    static TApplyResult Check(const QString& text);
    // Shows the message, its white space made single spaces; an empty one clears it.
    TApplyResult Show(const QString& text, bool flashing);
    void Clear();

signals:
    void changed();

private:
    QString text_;
    bool flashing_ = false;
};
