#pragma once

#include <QLabel>
#include <memory>

#include "tests/support/ClockFixture.h"
#include "tests/support/ModelRequests.h"
#include "window/MainUnit.h"

// A main window on a clock fixture's model, its requests carried out on the model.
template <typename Form = TMainForm, typename Model = TClockModel>
class BasicWindowFixture : public BasicClockFixture<Model> {
public:
    // The desktop is taken to have a system tray unless the test says otherwise.
    explicit BasicWindowFixture(TDateTime launch, const QByteArray& settingsText = {},
                                bool trayAvailable = true)
        : BasicClockFixture<Model>(launch, settingsText),
          requests(*this->model),
          form(std::make_unique<Form>(*this->model, *this->store, requests,
                                      [trayAvailable] { return trayAvailable; })) {}

    template <typename T = QLabel>
    T* Find(const char* name) const {
        return form->template findChild<T*>(QString::fromLatin1(name));
    }

    QString Text(const char* name) const { return Find(name)->text(); }
    bool Shown(const char* name) const { return !Find<QWidget>(name)->isHidden(); }

    ModelRequests requests;
    std::unique_ptr<Form> form;
};

using WindowFixture = BasicWindowFixture<>;
