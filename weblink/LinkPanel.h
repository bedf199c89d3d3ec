#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QVBoxLayout;
class TWebSwitch;

// The addresses of one of the server's pages as the server now stands: their rows while it
// listens, else that it is off or why it could not start. It follows the server, and asks for
// QR codes only while it is shown and the server listens, since asking opens the server's
// module.
class TLinkPanel : public QWidget {
    Q_OBJECT

public:
    using TAddresses = QStringList (TWebSwitch::*)() const;

    // The panel's own words.
    struct TWords {
        // Above the rows where a phone can read a code, and where only this computer reaches.
        QString readHeading;
        QString thisComputerHeading;
        // Beneath "Webサーバーは止まっています", and beneath "Webサーバーは動いています" when
        // the server has no address to give.
        QString offDetail;
        QString noAddress;
        // What a screen reader calls each address.
        QString fieldName;
    };

    // The switch outlives the panel; addresses is the switch's list of the page's addresses.
    TLinkPanel(TWebSwitch& web, TAddresses addresses, TWords words, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Follow();
    void Rebuild();
    QWidget* MakeContent();
    QWidget* Notice(const QString& heading, const QString& detail);
    QWidget* AddressList();

    TWebSwitch& web_;
    const TAddresses addresses_;
    const TWords words_;
    QVBoxLayout* layout_ = nullptr;
    QWidget* content_ = nullptr;
    // The content no longer tells the server's state; it is made again when next shown.
    bool stale_ = true;
};
