#pragma once

#include "platform/AboutBox.h"

// The About box of the segmentation program.
class CleaveAboutBox : public AboutBox {
    Q_OBJECT
public:
    explicit CleaveAboutBox(QWidget* parent = nullptr);
    ~CleaveAboutBox() override;

    static QStringList infoLines();
};
