/*
 * Supplies the About box of the segmentation program, passing its object name, title, information
 * lines, icon resource and OK-button text to the shared AboutBox.
 */
#include "windows/CleaveAboutBox.h"

CleaveAboutBox::CleaveAboutBox(QWidget* parent)
    : AboutBox(QStringLiteral("frmAbout"), QStringLiteral("关于Tessel输入法第四版分词教学系统"),
               infoLines(), QStringLiteral(":/cleave/icons/app.ico"), parent,
               QStringLiteral("确 定")) {}

CleaveAboutBox::~CleaveAboutBox() = default;

// The empty string gives the blank line between the program lines and the credit lines.
QStringList CleaveAboutBox::infoLines() {
    return {
        QStringLiteral("Tessel输入法第四版分词教学系统"),
        QStringLiteral("for  简体  Linux 桌面 (Qt 6)"),
        QString(),
        QStringLiteral("Tessel输入法教学系统开发组 编制"),
        QStringLiteral("使用说明请按 F1 查看帮助"),
    };
}
