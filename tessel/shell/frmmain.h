#pragma once

#include <QMainWindow>

class TesselContext;

// The main window of either window set (object name "frmmain" for the large
// set, "frmmain2" for the small one).
class frmmain : public QMainWindow {
    Q_OBJECT
public:
    frmmain(TesselContext& context, bool smallSet, QWidget* parent = nullptr);
    ~frmmain() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TesselContext& m_context;
};
