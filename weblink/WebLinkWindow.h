#pragma once

#include <QWidget>

class QLabel;
class QLayout;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class TWebSwitch;

// Where phones and tablets find the clock's page: for each address the web server answers on,
// its QR code, the address to select and a button that copies it; else that the server is off
// and how to start it, or that it could not start and why. It follows the server, and asks for
// QR codes only while it is shown and the server listens, since asking opens the server's
// module.
class TWebLinkWindow : public QWidget {
    Q_OBJECT

public:
    // A QR code's module is drawn as a square of this many pixels, without smoothing, so that a
    // camera reads it from across a desk.
    static constexpr int kModulePixels = 6;

    // The switch outlives the window.
    explicit TWebLinkWindow(TWebSwitch& web, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Follow();
    void Rebuild();
    QWidget* MakeContent();
    QWidget* Notice(const QString& heading, const QString& detail);
    QWidget* AddressList();
    QScrollArea* ScrollingRows(const QStringList& addresses, QWidget* parent);
    QLayout* AddressRow(const QString& address, QWidget* parent);
    QLineEdit* AddressField(const QString& address, QWidget* parent) const;
    QLabel* QrCodeLabel(const QString& address, QWidget* parent);
    void FitToScreen(QScrollArea* scroll) const;

    TWebSwitch& web_;
    QVBoxLayout* layout_ = nullptr;
    QWidget* content_ = nullptr;
    // The content no longer tells the server's state; it is made again when next shown.
    bool stale_ = true;
};
