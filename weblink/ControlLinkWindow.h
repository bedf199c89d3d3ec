#pragma once

#include <QWidget>

class TWebSwitch;

// The control page's address for the operator's phone, titled 操作用QRコード and saying that
// whoever reads it can work the clock: for each address the server answers on its QR code (the
// control token in the fragment), the address to select and a button that copies it; else that
// the server is off, or that it could not start and why. It is the operator's alone: nothing puts
// it on the room's display or the page.
class TControlLinkWindow : public QWidget {
    Q_OBJECT

public:
    // The switch outlives the window.
    explicit TControlLinkWindow(TWebSwitch& web, QWidget* parent = nullptr);
};
