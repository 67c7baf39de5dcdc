/*
 * Fills the shared About box with this program's form name, title, icon and text lines; the empty
 * string in the list leaves a blank line between the two blocks of text.
 */
#include "windows/app/TesselAboutBox.h"

TesselAboutBox::TesselAboutBox(QWidget* parent)
    : AboutBox(QStringLiteral("frmAbout"), QStringLiteral("关于Tessel输入法第四版教学系统(简体)"),
               infoLines(), QStringLiteral(":/tessel/icons/app.ico"), parent) {}

TesselAboutBox::~TesselAboutBox() = default;

QStringList TesselAboutBox::infoLines() {
    return {
        QStringLiteral("Tessel输入法第四版教学系统（简体）"),
        QStringLiteral("for  简体 Linux 桌面 (Qt 6)"),
        QString(),
        QStringLiteral("Tessel输入法教学系统开发组 编制"),
        QStringLiteral("使用说明请按 F1 查看帮助"),
    };
}
