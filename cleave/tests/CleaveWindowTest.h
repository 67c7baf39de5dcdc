#pragma once

// What the window tests of cleave share: a fresh data folder with the shipped
// dictionary and code database, scripted dialogs, modal windows recorded
// instead of run, and typed look-ups of controls.
#include "CleaveTestSupport.h"
#include "cleave_test_paths.h"
#include "logic/CleavePictures.h"
#include "windows/CleaveContext.h"

#include <QDialog>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

namespace CleaveTestSupport {

template <typename T>
T* child(QObject* parent, const QString& name) {
    T* found = parent->findChild<T*>(name);
    if (!found)
        qWarning("missing child %s", qPrintable(name));
    return found;
}

#define CHILD(type, var, parent, name)                                                             \
    auto* var = child<type>(parent, QStringLiteral(name));                                         \
    QVERIFY2(var, name)

class CleaveWindowTest : public QObject {
protected:
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<CleaveContext> m_context;
    QStringList m_modal;     // object names of windows shown modally
    std::vector<int> m_ends; // endProgram calls
    std::function<void(QDialog&)> m_onModal;

    DialogService& dialogs() { return m_context->dialogs(); }
    QString app(const QString& name) const { return m_context->state.appFolder + name; }

    QStringList messageTexts() const {
        QStringList texts;
        for (const auto& m : m_context->dialogs().messages())
            texts << m.text;
        return texts;
    }

    // Fresh state for each test: call from init() and cleanup().
    void setUpWindows() {
        m_root = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", m_root->filePath(QStringLiteral("xdg")).toUtf8());
        m_context = std::make_unique<CleaveContext>();
        m_context->state.appFolder = m_root->filePath(QStringLiteral("app/"));
        QDir().mkpath(m_context->state.appFolder);
        // The dictionary and the code database as shipped (read only, so
        // linked rather than copied); pictures unpacked.
        for (const char* f : {"newdata.dat", "newnumber.dat", "qiyi_qx.dat", "jtdb.dat"}) {
            const QString name = QString::fromLatin1(f);
            QVERIFY(QFile::link(QStringLiteral(CLEAVE_DATA_DIR "/") + name, app(name)));
        }
        QVERIFY(CleavePictures::unpack(m_context->state.appFolder));
        m_context->state.setSettingsStore(
            std::make_unique<SettingsStore>(m_root->filePath(QStringLiteral("Cleave06.ini"))));
        // fcitx5 is there, the Tessel input method is not.
        writeFile(m_root->filePath(QStringLiteral("fcitx5-system/addon/table.conf")), "[Addon]\n");
        m_context->imeFolders = {m_root->filePath(QStringLiteral("fcitx5-user")),
                                 {m_root->filePath(QStringLiteral("fcitx5-system"))}};
        m_context->lastFolder = m_root->path();
        auto scripted = std::make_unique<DialogService>();
        scripted->setScripted(true);
        m_context->setDialogs(std::move(scripted));
        m_modal.clear();
        m_ends.clear();
        m_context->setModalRunner([this](QDialog& d) {
            m_modal << d.objectName();
            if (m_onModal)
                m_onModal(d);
            return 0;
        });
        m_context->setProgramEnder([this](int code) { m_ends.push_back(code); });
    }

    void tearDownWindows() {
        m_context.reset();
        m_root.reset();
    }

    QString writeText(const QString& name, const QByteArray& bytes) {
        const QString path = m_root->filePath(name);
        writeFile(path, bytes);
        return path;
    }
};

} // namespace CleaveTestSupport
