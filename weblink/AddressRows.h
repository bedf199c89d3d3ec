#pragma once

#include <QScrollArea>

class QLabel;
class QLayout;
class QLineEdit;
class TWebSwitch;

// Addresses one under another, each with its QR code, the address to select and a button that
// copies it. An address only this computer reaches gets "このコンピューターのみ" in its code's
// place, since no phone could open it, and no code is asked for. Every row shows where the
// screen has room for them all; beyond that they scroll.
class TAddressRows : public QScrollArea {
    Q_OBJECT

public:
    // A QR code's module is drawn as a square of this many pixels, without smoothing, so that a
    // camera reads it from across a desk.
    static constexpr int kModulePixels = 6;

    // fieldName is what a screen reader calls each address. The switch outlives the rows.
    TAddressRows(TWebSwitch& web, const QStringList& addresses, const QString& fieldName,
                 QWidget* parent);

    // Whether only this computer can open the address.
    static bool ThisComputerOnly(const QString& address);

private:
    QLayout* AddressRow(const QString& address, QWidget* parent);
    QLineEdit* AddressField(const QString& address, QWidget* parent) const;
    QLabel* CodeOrPlace(const QString& address, QWidget* parent);
    QLabel* QrCodeLabel(const QString& address, QWidget* parent);
    void FitToScreen();

    TWebSwitch& web_;
    const QString fieldName_;
};
