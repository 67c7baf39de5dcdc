#pragma once

#include "platform/AboutBox.h"

// The About box of the segmentation program.
class frmAbout : public AboutBox {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
    ~frmAbout() override;

    static QStringList infoLines();
};
