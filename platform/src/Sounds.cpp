/*
 * Plays named WAV effects from a resource folder, keyed by the upper-cased name; each effect is
 * created once and deleted with the player. While muted, names are only recorded in m_played. A
 * missing file plays nothing and is looked for again on the next call.
 */
#include "platform/Sounds.h"

#include <QFile>
#include <QSoundEffect>
#include <QUrl>

SoundPlayer::SoundPlayer(QString resourceFolder)
    : m_folder(std::move(resourceFolder)) {}

SoundPlayer::~SoundPlayer() {
    qDeleteAll(m_effects);
}

void SoundPlayer::play(const QString& name) {
    const QString key = name.toUpper();
    if (m_muted) {
        m_played << key;
        return;
    }
    QSoundEffect*& effect = m_effects[key];
    if (!effect) {
        const QString path = m_folder + QLatin1Char('/') + key + QStringLiteral(".wav");
        if (!QFile::exists(path))
            return;
        effect = new QSoundEffect;
        effect->setSource(QUrl(QStringLiteral("qrc") + path));
    }
    effect->play();
}
