#pragma once

#include <QWidget>

class QTextBrowser;

// The help pages, in a window of their own.
class THelpViewer : public QWidget {
    Q_OBJECT

public:
    explicit THelpViewer(QWidget* parent = nullptr);

private:
    QTextBrowser* browser_;
};
