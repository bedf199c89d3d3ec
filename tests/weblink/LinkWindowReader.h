#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

// What a test reads of an address window: its parts by name, their texts, the addresses shown
// and the QR codes drawn.
struct LinkWindowReader {
    virtual ~LinkWindowReader() = default;

    // The window read.
    virtual QWidget* Shown() const = 0;

    template <typename T>
    QList<T*> All(const char* name) const {
        return Shown()->findChildren<T*>(QString::fromLatin1(name));
    }
    QStringList Texts(const char* name) const {
        QStringList texts;
        for (const QLabel* label : All<QLabel>(name)) {
            texts.append(label->text());
        }
        return texts;
    }
    QStringList Addresses() const {
        QStringList texts;
        for (const QLineEdit* field : All<QLineEdit>("address")) {
            texts.append(field->text());
        }
        return texts;
    }
    QList<QLabel*> Codes() const {
        QList<QLabel*> codes;
        for (QLabel* label : All<QLabel>("qr")) {
            if (!label->pixmap().isNull()) {
                codes.append(label);
            }
        }
        return codes;
    }
};
