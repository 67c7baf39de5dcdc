#pragma once

#include "windows/app/TesselContext.h"

#include <QDialog>
#include <QString>

class QShowEvent;

// A window that reads its data while it is built. When that fails, it has
// said why (failLoad) and does not open: exec() returns Rejected at once, and
// a window shown without exec() closes itself as soon as it shows.
class LoadingDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    bool loadFailed() const { return m_loadFailed; }
    int exec() override;

protected:
    void showEvent(QShowEvent* event) override;
    // Marks the load failed and shows `text` over the window.
    void failLoad(TesselContext& context, const QString& text,
                  const QString& caption = TesselContext::title(),
                  DialogService::Icon icon = DialogService::Icon::Information);

private:
    bool m_loadFailed = false;
};
