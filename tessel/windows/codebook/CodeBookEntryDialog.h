#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class TesselContext;

// "增加记录": the code and the text of one new entry of a code book.
// "确  定" hides the dialog keeping both texts; "关  闭" (and Escape, and the
// close box) empties both and hides it. The code box takes digits only.
class CodeBookEntryDialog final : public QDialog {
    Q_OBJECT
public:
    explicit CodeBookEntryDialog(TesselContext& context, QWidget* parent = nullptr);
    ~CodeBookEntryDialog() override;

    QString code() const;
    QString text() const;
    // Empties both boxes and puts the cursor in the code box.
    void clearBoxes();

public Q_SLOTS:
    void reject() override;

private:
    QLineEdit* m_code;
    QLineEdit* m_text;
    QPushButton* m_ok;
    QPushButton* m_quit;
};
