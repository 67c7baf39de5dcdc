#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;

// An About box: the program's icon beside a framed label of centred lines,
// and one button (object name "Command1", "确  定" unless given) that closes it.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    AboutBox(const QString& objectName, const QString& caption, const QStringList& lines,
             const QString& iconPath, QWidget* parent = nullptr,
             const QString& okCaption = QStringLiteral("确  定"));
    ~AboutBox() override;

private:
    QLabel* m_picture;
    QLabel* m_info;
    QPushButton* m_ok;
};
