#pragma once

#include <QWidget>

#include "weblink/AddressRows.h"

struct TWebLinkSubject;

// Where phones and tablets find the clock's page: the server's switch (whom it serves and on
// which port), then for each address the server answers on its QR code, the address to select
// and a button that copies it; else that the server is off, or that it could not start and why.
class TWebLinkWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int kModulePixels = TAddressRows::kModulePixels;

    // The subject outlives the window.
    explicit TWebLinkWindow(const TWebLinkSubject& subject, QWidget* parent = nullptr);
};
