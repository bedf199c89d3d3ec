#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The two tokens the server checks: the view token lets a browser show the clock, the control
// token lets a program change it. Each check takes the same time whatever the given text, so
// that no one on the network learns a token a digit at a time from the answers' timing. Made
// without tokens, it lets no one in.
class TWebTokens {
public:
    TWebTokens() = default;
    TWebTokens(const QString& view, const QString& control);

    // A token as the host hands it over: 32 lowercase hexadecimal digits.
    static bool IsWellFormed(const QString& token);

    bool AllowsView(QByteArrayView given) const;
    bool AllowsControl(QByteArrayView given) const;
    // The view token, for the page's addresses; the control token never leaves this class.
    QString View() const { return QString::fromLatin1(view_); }
    bool SameView(const TWebTokens& other) const { return view_ == other.view_; }

private:
    QByteArray view_;
    QByteArray control_;
};
