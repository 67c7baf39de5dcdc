#pragma once

#include "platform/AboutBox.h"

// The About box of the teaching program.
class frmAbout : public AboutBox {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
    ~frmAbout() override;

    // The label's lines, joined by line breaks.
    static QStringList infoLines();
};
