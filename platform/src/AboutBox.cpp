/*
 * Builds a fixed-size about dialog with a 48-pixel icon on the left, the given lines centred in a
 * framed label on the right, and one default button below that accepts the dialog. The child
 * widgets get fixed object names (Image1, Label1, Command1), so tests and the style sheet below
 * can find them.
 */
#include "platform/AboutBox.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AboutBox::AboutBox(const QString& objectName, const QString& caption, const QStringList& lines,
                   const QString& iconPath, QWidget* parent, const QString& okCaption)
    : QDialog(parent)
    , m_picture(new QLabel(this))
    , m_info(new QLabel(this))
    , m_ok(new QPushButton(okCaption, this)) {
    setObjectName(objectName);
    setWindowTitle(caption);
    // The title bar keeps only a close button. The fixed-size hint, together with SetFixedSize
    // below, keeps the dialog at exactly the size its contents need.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    m_picture->setObjectName(QStringLiteral("Image1"));
    // An icon file may hold several sizes: take the 48-pixel one.
    const QIcon icon(iconPath);
    // A missing or unreadable icon leaves the picture empty but still 56 pixels square, so the
    // layout does not shift.
    if (!icon.isNull())
        m_picture->setPixmap(icon.pixmap(48, 48));
    m_picture->setFixedSize(56, 56);
    m_picture->setAlignment(Qt::AlignCenter);

    m_info->setObjectName(QStringLiteral("Label1"));
    m_info->setText(lines.join(QLatin1Char('\n')));
    m_info->setAlignment(Qt::AlignCenter);
    m_info->setFrameShape(QFrame::Box);
    m_info->setMargin(14);
    m_info->setStyleSheet(QStringLiteral(
        "QLabel#Label1 { border: 1px solid #b8c7d9; border-radius: 6px; background: #f7fafd;"
        " color: #233142; }"));

    m_ok->setObjectName(QStringLiteral("Command1"));
    m_ok->setDefault(true);
    m_ok->setMinimumWidth(96);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(m_picture, 0, Qt::AlignTop);
    top->addWidget(m_info, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(16);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

AboutBox::~AboutBox() = default;
