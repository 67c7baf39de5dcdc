/*
 * Stores CleaveSettings as text values in one INI group through QSettings, and LoadSettings turns
 * them back into typed values. LoadSettings first writes each key's default text wherever the
 * stored text is empty, syncs, then parses every key. Colours must be integers from 0 to 0xFFFFFF,
 * switches must be True or False in any case, and minutes must be a non-negative integer. Any text
 * that fails its check reads as the default. text and storeText each wrap a single access in
 * beginGroup/endGroup, so every key lands in the same group.
 */
#include "logic/CleaveSettings.h"

#include <QSettings>

namespace {

const QString kGroup = QStringLiteral("用户设置");

// Switches are stored as exactly "True" or "False". These are the spellings that the `on` lambda
// in LoadSettings and the defaultText comparison expect.
QString switchText(bool on) {
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

SettingsStore::SettingsStore()
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                             QStringLiteral("Cleave06"))) {}

SettingsStore::SettingsStore(const QString& iniFile)
    : m_settings(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

SettingsStore::~SettingsStore() = default;

// Lists the keys that LoadSettings walks to fill in defaults. Each of them must also be handled in
// defaultText, which returns an empty text for a key it does not know.
const std::array<QString, 11>& SettingsStore::keys() {
    using namespace SettingKeys;
    static const std::array<QString, 11> all{
        AltColor1,         AltColor2,     RightColor,  WrongColor, SymbolColor, AlnumColor,
        NeedShortCodeHint, NeedSplitting, AutoOpenIme, LimitTime,  LimitMinutes};
    return all;
}

// Defaults come from a default-constructed CleaveSettings, so the struct's member initialisers are
// the only source of them. For example, AltColor2 = 0xFF0000 gives "16711680".
QString SettingsStore::defaultText(const QString& key) {
    const CleaveSettings d;
    using namespace SettingKeys;
    if (key == AltColor1)
        return QString::number(d.AltColor1);
    if (key == AltColor2)
        return QString::number(d.AltColor2);
    if (key == RightColor)
        return QString::number(d.RightColor);
    if (key == WrongColor)
        return QString::number(d.WrongColor);
    if (key == SymbolColor)
        return QString::number(d.SymbolColor);
    if (key == AlnumColor)
        return QString::number(d.AlnumColor);
    if (key == NeedShortCodeHint)
        return switchText(d.NeedShortCodeHint);
    if (key == NeedSplitting)
        return switchText(d.NeedSplitting);
    if (key == AutoOpenIme)
        return switchText(d.AutoOpenIme);
    if (key == LimitTime)
        return switchText(d.LimitTime);
    if (key == LimitMinutes)
        return QString::number(d.LimitMinutes);
    return QString();
}

// An absent key and a stored empty value both read as an empty string.
QString SettingsStore::text(const QString& key) const {
    m_settings->beginGroup(kGroup);
    const QString value = m_settings->value(key).toString();
    m_settings->endGroup();
    return value;
}

void SettingsStore::storeText(const QString& key, const QString& text) {
    m_settings->beginGroup(kGroup);
    m_settings->setValue(key, text);
    m_settings->endGroup();
}

void SettingsStore::storeColour(const QString& key, quint32 colour) {
    storeText(key, QString::number(colour));
}

void SettingsStore::storeSwitch(const QString& key, bool on) {
    storeText(key, switchText(on));
}

void SettingsStore::sync() {
    m_settings->sync();
}

CleaveSettings SettingsStore::LoadSettings() {
    for (const QString& key : keys()) {
        // A stored text such as "abc" is not empty, so it stays in the file and is only replaced
        // in memory by the parsers below.
        if (text(key).isEmpty())
            storeText(key, defaultText(key));
    }
    // Writes the defaults that were just filled in to disk before the values are read back.
    sync();

    auto colour = [this](const QString& key) {
        bool ok = false;
        const qlonglong v = text(key).trimmed().toLongLong(&ok);
        // toLongLong lets out-of-range numbers parse and then be rejected. For example, "-1" fails
        // v < 0 and "16777216" (0x1000000) fails the upper bound, so both read as the default.
        if (!ok || v < 0 || v > 0xFFFFFF)
            return defaultText(key).toUInt();
        return quint32(v);
    };
    auto on = [this](const QString& key) {
        const QString t = text(key).trimmed();
        if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
            return false;
        // Any other text, such as "yes" or an empty value, reads as the key's default. For
        // LimitTime that default is false.
        return defaultText(key) == QStringLiteral("True");
    };
    using namespace SettingKeys;
    CleaveSettings s;
    s.AltColor1 = colour(AltColor1);
    s.AltColor2 = colour(AltColor2);
    s.RightColor = colour(RightColor);
    s.WrongColor = colour(WrongColor);
    s.SymbolColor = colour(SymbolColor);
    s.AlnumColor = colour(AlnumColor);
    s.NeedShortCodeHint = on(NeedShortCodeHint);
    s.NeedSplitting = on(NeedSplitting);
    s.AutoOpenIme = on(AutoOpenIme);
    s.LimitTime = on(LimitTime);
    bool ok = false;
    const int minutes = text(LimitMinutes).trimmed().toInt(&ok);
    // Zero is accepted. A negative or non-numeric text reads as 5, the same value as the struct's
    // default.
    s.LimitMinutes = ok && minutes >= 0 ? minutes : 5;
    return s;
}
