#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <memory>

class QSettings;

// The eleven user settings of the segmentation program: six colours
// (0x00BBGGRR), three display and input switches and the time limit.
struct CleaveSettings {
    quint32 AltColor1 = 0;
    quint32 AltColor2 = 0xFF0000;
    quint32 RightColor = 0x00FF00;
    quint32 WrongColor = 0x0000FF;
    quint32 SymbolColor = 0xFF00FF;
    quint32 AlnumColor = 0xFFFF00;
    bool NeedShortCodeHint = true;
    bool NeedSplitting = true;
    bool AutoOpenIme = true;
    bool LimitTime = false;
    int LimitMinutes = 5;

    bool operator==(const CleaveSettings&) const = default;
};

// Keys of the settings store, in the order they are loaded.
namespace SettingKeys {
inline const QString AltColor1 = QStringLiteral("交替颜色一");
inline const QString AltColor2 = QStringLiteral("交替颜色二");
inline const QString RightColor = QStringLiteral("正确文字颜色");
inline const QString WrongColor = QStringLiteral("错误文字颜色");
inline const QString SymbolColor = QStringLiteral("标点符号颜色");
inline const QString AlnumColor = QStringLiteral("字母及数字颜色");
inline const QString NeedShortCodeHint = QStringLiteral("需要简码提示");
inline const QString NeedSplitting = QStringLiteral("需要分词");
inline const QString AutoOpenIme = QStringLiteral("是否自动打开输入法");
inline const QString LimitTime = QStringLiteral("是否限制时间");
inline const QString LimitMinutes = QStringLiteral("限制时间长度");
} // namespace SettingKeys

// The per-user settings store: an INI file (organisation "Cleave06", group
// "用户设置"), one text value per key, as the settings dialog writes them.
class SettingsStore {
public:
    // The user's store (~/.config/Cleave06.ini).
    SettingsStore();
    // Test hook: a store in the given file.
    explicit SettingsStore(const QString& iniFile);
    ~SettingsStore();

    // LoadSettings: every absent (or empty) key first gets its default text;
    // then all eleven are read. A stored text that is not a valid value reads
    // as the default.
    CleaveSettings LoadSettings();

    QString text(const QString& key) const;
    void storeText(const QString& key, const QString& text);
    void storeColour(const QString& key, quint32 colour);
    void storeSwitch(const QString& key, bool on);
    void sync();

    // The stored text of a default value ("0", "True", "5" ...).
    static QString defaultText(const QString& key);
    static const std::array<QString, 11>& keys();

private:
    std::unique_ptr<QSettings> m_settings;
};
