/*
 * Plays a sound for each warning and for the end of the period, taking its text from the shared
 * settings when the cue arrives, so a changed setting counts from the next cue.
 */
#include "model/CueSounds.h"

#include "desktop/CuePlayer.h"
#include "model/ClockModel.h"

TCueSounds::TCueSounds(const TClockModel& model, const TSoundSettings& sounds, QObject* parent)
    : QObject(parent), sounds_(sounds), player_(new TCuePlayer(this)) {
    connect(&model, &TClockModel::cueGiven, this, &TCueSounds::Sound);
}

void TCueSounds::Sound(TAlertCue cue) {
    switch (cue) {
        case TAlertCue::Yellow:
            player_->Play(QString::fromStdString(sounds_.Yellow));
            break;
        case TAlertCue::Red:
            player_->Play(QString::fromStdString(sounds_.Red));
            break;
        case TAlertCue::End:
            player_->Play(QString::fromStdString(sounds_.End));
            break;
        // No cue, so the player is left alone.
        case TAlertCue::None:
            break;
    }
}
