#pragma once

#include <QObject>

#include "core/AlertCue.h"
#include "core/SoundSettings.h"

class TClockModel;
class TCuePlayer;

// Sounds each warning moment and the end, as the sound settings name them.
class TCueSounds : public QObject {
    Q_OBJECT

public:
    // The model and the settings outlive it.
    TCueSounds(const TClockModel& model, const TSoundSettings& sounds, QObject* parent = nullptr);

private:
    void Sound(TAlertCue cue);

    const TSoundSettings& sounds_;
    TCuePlayer* player_;
};
