/*
 * Holds what the windows share: the last folder used, the dialog service, a modal runner and an
 * application ender, plus paths built from state.appFolder.
 */
#include "windows/CleaveContext.h"

#include "logic/CleavePictures.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>

CleaveContext::CleaveContext()
    : lastFolder(QDir::homePath())
    , m_dialogs(std::make_unique<DialogService>())
    , m_modalRunner([](QDialog& window) { return window.exec(); })
    , m_ender([](int code) { QCoreApplication::exit(code); }) {}

CleaveContext::~CleaveContext() = default;

QString CleaveContext::picture(int id) const {
    return CleavePictures::path(state.appFolder, id);
}

// The name is appended directly, so appFolder must already end with a separator.
QString CleaveContext::helpBook() const {
    return state.appFolder + QStringLiteral("help/Cleave02");
}

QString CleaveContext::title() {
    return QStringLiteral("Tessel输入法第四版分词教学系统");
}

QString CleaveContext::caption() {
    return QStringLiteral("提示信息");
}
