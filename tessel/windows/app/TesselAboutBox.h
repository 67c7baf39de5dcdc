#pragma once

#include "platform/AboutBox.h"

// The About box of the teaching program.
class TesselAboutBox : public AboutBox {
    Q_OBJECT
public:
    explicit TesselAboutBox(QWidget* parent = nullptr);
    ~TesselAboutBox() override;

    // The label's lines, joined by line breaks.
    static QStringList infoLines();
};
