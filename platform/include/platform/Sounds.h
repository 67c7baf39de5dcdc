#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class QSoundEffect;

// The programs' short sounds, played by name ("SOUND", "WAV", "COMPLETE", any
// letter case) from the WAV files in the program's resources, without waiting.
// A missing sound or a machine without audio is silent.
class SoundPlayer {
public:
    // resourceFolder: e.g. ":/tessel/sounds"
    explicit SoundPlayer(QString resourceFolder);
    virtual ~SoundPlayer();

    virtual void play(const QString& name);

    // Test hook: record the names instead of playing them. A player that
    // plays keeps no record.
    void setMuted(bool muted) { m_muted = muted; }
    const QStringList& played() const { return m_played; }

private:
    QString m_folder;
    bool m_muted = false;
    QStringList m_played;
    QHash<QString, QSoundEffect*> m_effects;
};
