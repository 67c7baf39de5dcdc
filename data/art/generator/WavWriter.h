// Synthesises the programs' short sounds and writes them as 16-bit PCM WAV.
#pragma once

#include <QByteArray>
#include <QString>

namespace art {

// The three sounds, as complete WAV file contents (mono, 22,050 Hz, 16 bit).
QByteArray clickSound();    // "WAV": a soft wooden tick for the menu buttons
QByteArray launchSound();   // "SOUND": a bright two-note chime
QByteArray completeSound(); // "COMPLETE": a rising four-note arpeggio

bool saveBytes(const QByteArray& bytes, const QString& path, QString* error);

} // namespace art
