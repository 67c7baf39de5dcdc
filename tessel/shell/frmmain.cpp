/*
 * Main window of either window set. It shows only a title label, and its object name and fixed
 * size depend on the set. Closing it closes the code book, switches back to the US layout, and
 * deletes both the GIF and the JPG pictures from the data folder.
 */
#include "frmmain.h"

#include "Startup.h"
#include "TesselContext.h"

#include <QCloseEvent>
#include <QLabel>

frmmain::frmmain(TesselContext& context, bool smallSet, QWidget* parent)
    : QMainWindow(parent)
    , m_context(context) {
    setObjectName(smallSet ? QStringLiteral("frmmain2") : QStringLiteral("frmmain"));
    setWindowTitle(TesselContext::title());
    auto* welcome = new QLabel(TesselContext::title(), this);
    welcome->setAlignment(Qt::AlignCenter);
    setCentralWidget(welcome);
    setFixedSize(smallSet ? QSize(780, 540) : QSize(960, 680));
}

frmmain::~frmmain() = default;

void frmmain::closeEvent(QCloseEvent* event) {
    m_context.codeBookDb.close();
    m_context.ActivateUsLayout();
    Startup::deleteUnpackedPictures(m_context.appFolder, true);
    event->accept();
}
