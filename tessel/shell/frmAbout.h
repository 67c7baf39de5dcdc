#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About box of the teaching program.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    // The program icon comes from the resources; without it the box shows text only.
    explicit frmAbout(QWidget* parent = nullptr);
    ~frmAbout() override;

    // The label's lines, joined by line breaks.
    static QStringList infoLines();

private:
    QLabel* m_picture;
    QLabel* m_info;
    QPushButton* m_ok;
};
