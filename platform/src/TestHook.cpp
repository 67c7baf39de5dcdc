/*
 * When an environment variable names a local socket path, a server inside the widget application
 * answers requests on it. Each "state" line gets back one line of compact JSON describing the
 * visible top-level windows and their named controls, the focus and active window, any popup
 * menu's entries, the input-method composition, and every window shown so far. armFromEnvironment
 * registers install to run when the application object is constructed. The server's
 * application-wide event filter collects shown windows and preedit text between requests.
 */
#include "platform/TestHook.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QMessageBox>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// Rows of a list or grid reported in full; the count is always reported.
constexpr int kReportedRows = 100;

// The rectangle is [x, y, width, height], with x and y in global screen coordinates.
QJsonArray rectOf(const QWidget* w) {
    const QPoint topLeft = w->mapToGlobal(QPoint(0, 0));
    return QJsonArray{topLeft.x(), topLeft.y(), w->width(), w->height()};
}

// The text a learner reads on a control, for the kinds of control that have one.
std::optional<QString> textOf(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        return edit->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    if (const auto* box = qobject_cast<const QMessageBox*>(w))
        return box->text();
    if (const auto* text = qobject_cast<const QTextEdit*>(w))
        return text->toPlainText();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(w))
        return text->toPlainText();
    // A control of the program's own that paints its text itself.
    const QMetaObject* meta = w->metaObject();
    // Falls back to a QString property named text on any other widget class; a property of another
    // type gives no text.
    const int property = meta->indexOfProperty("text");
    if (property >= 0 && meta->property(property).metaType().id() == QMetaType::QString)
        return meta->property(property).read(w).toString();
    return std::nullopt;
}

QJsonObject describeControl(const QWidget* w) {
    // Every control reports its name, class, visibility, enabled state, focus and rectangle; the
    // other keys are added only for the kinds of control they fit.
    QJsonObject o{{QStringLiteral("name"), w->objectName()},
                  {QStringLiteral("class"), QString::fromLatin1(w->metaObject()->className())},
                  {QStringLiteral("visible"), w->isVisible()},
                  {QStringLiteral("enabled"), w->isEnabled()},
                  {QStringLiteral("focus"), w->hasFocus()},
                  {QStringLiteral("rect"), rectOf(w)}};
    if (const auto text = textOf(w))
        o.insert(QStringLiteral("text"), *text);
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        o.insert(QStringLiteral("down"), button->isDown());
    // Where a program moves a text box's cursor (a typing test's position).
    if (const auto* text = qobject_cast<const QTextEdit*>(w))
        o.insert(QStringLiteral("cursor"), text->textCursor().position());
    // A tab strip's tabs, which are painted, not controls.
    if (const auto* tabs = qobject_cast<const QTabBar*>(w)) {
        QJsonArray list;
        for (int i = 0; i < tabs->count(); ++i) {
            // Each tab's rectangle is mapped to global coordinates, in the same form as a
            // control's rect.
            const QRect r = tabs->tabRect(i);
            const QPoint topLeft = tabs->mapToGlobal(r.topLeft());
            list.append(QJsonObject{{QStringLiteral("text"), tabs->tabText(i)},
                                    {QStringLiteral("rect"),
                                     QJsonArray{topLeft.x(), topLeft.y(), r.width(), r.height()}}});
        }
        o.insert(QStringLiteral("tabs"), list);
        o.insert(QStringLiteral("current"), tabs->currentIndex());
    }
    // A list or grid: its row count and the text of its first rows.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(w); view && view->model()) {
        const QAbstractItemModel* model = view->model();
        const QModelIndex root = view->rootIndex();
        const int rows = model->rowCount(root);
        QJsonArray cells;
        // Only the first 100 top-level rows under the view's root are listed, each with every
        // column, while rows holds the full count. For example, 250 rows report rows 250 and 100
        // lines of cells.
        for (int row = 0; row < std::min(rows, kReportedRows); ++row) {
            QJsonArray line;
            for (int column = 0; column < model->columnCount(root); ++column)
                line.append(model->index(row, column, root).data().toString());
            cells.append(line);
        }
        o.insert(QStringLiteral("rows"), rows);
        o.insert(QStringLiteral("cells"), cells);
    }
    if (!w->toolTip().isEmpty())
        o.insert(QStringLiteral("toolTip"), w->toolTip());
    QJsonObject props;
    const auto names = w->dynamicPropertyNames();
    for (const QByteArray& name : names) {
        // Internal properties named with _q_ are skipped, and only values convertible to a string
        // are reported.
        if (name.startsWith("_q_"))
            continue;
        const QVariant value = w->property(name.constData());
        if (value.canConvert<QString>())
            props.insert(QString::fromUtf8(name), QJsonValue::fromVariant(value));
    }
    if (!props.isEmpty())
        o.insert(QStringLiteral("props"), props);
    return o;
}

QString standardName(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Ok:
        return QStringLiteral("Ok");
    case QMessageBox::Cancel:
        return QStringLiteral("Cancel");
    case QMessageBox::Yes:
        return QStringLiteral("Yes");
    case QMessageBox::No:
        return QStringLiteral("No");
    case QMessageBox::Abort:
        return QStringLiteral("Abort");
    case QMessageBox::Retry:
        return QStringLiteral("Retry");
    case QMessageBox::Ignore:
        return QStringLiteral("Ignore");
    default:
        // Any other role is reported as its number.
        return QString::number(int(button));
    }
}

QJsonObject describeWindow(QWidget* window) {
    QJsonObject o = describeControl(window);
    o.insert(QStringLiteral("title"), window->windowTitle());
    o.insert(QStringLiteral("active"), window->isActiveWindow());
    o.insert(QStringLiteral("modal"), window->isModal());
    // The X window, for a test that stands in for the window manager.
    o.insert(QStringLiteral("winId"), QString::number(window->winId()));
    QJsonArray controls;
    // The search reaches every descendant, not just direct children, but only those with an object
    // name are reported.
    const auto children = window->findChildren<QWidget*>();
    for (const QWidget* child : children) {
        if (!child->objectName().isEmpty())
            controls.append(describeControl(child));
    }
    // Message-box buttons have no names: report them by their standard role.
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
        QJsonArray buttons;
        const auto list = box->buttons();
        for (QAbstractButton* button : list) {
            QJsonObject b = describeControl(button);
            // Each button gets its standard role name, such as Ok, or a number for any other role.
            b.insert(QStringLiteral("standard"), standardName(box->standardButton(button)));
            buttons.append(b);
        }
        o.insert(QStringLiteral("buttons"), buttons);
    }
    o.insert(QStringLiteral("controls"), controls);
    return o;
}

// The entries of a menu that popped up, which are painted, not controls.
QJsonArray menuEntries(QWidget* popup) {
    QJsonArray entries;
    const auto* menu = qobject_cast<const QMenu*>(popup);
    // A popup that is not a menu gives an empty list; separators and hidden actions are left out.
    if (!menu)
        return entries;
    const auto actions = menu->actions();
    for (QAction* action : actions) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        const QRect r = menu->actionGeometry(action);
        const QPoint topLeft = menu->mapToGlobal(r.topLeft());
        entries.append(QJsonObject{
            {QStringLiteral("name"), action->objectName()},
            {QStringLiteral("text"), action->text()},
            {QStringLiteral("enabled"), action->isEnabled()},
            {QStringLiteral("rect"), QJsonArray{topLeft.x(), topLeft.y(), r.width(), r.height()}}});
    }
    return entries;
}

QString nameOf(const QWidget* w) {
    // No widget gives an empty name.
    return w ? w->objectName() : QString();
}

class TestHookServer final : public QObject {
public:
    explicit TestHookServer(const QString& path)
        : QObject(qApp) {
        // Removing any old socket at the path first lets listen succeed; access is limited to the
        // current user.
        QLocalServer::removeServer(path);
        m_server.setSocketOptions(QLocalServer::UserAccessOption);
        // If listening fails, the error goes to stderr and the server stays without connections or
        // its event filter.
        if (!m_server.listen(path)) {
            std::fprintf(stderr, "test hook: cannot listen on %s: %s\n", qPrintable(path),
                         qPrintable(m_server.errorString()));
            return;
        }
        connect(&m_server, &QLocalServer::newConnection, this, &TestHookServer::accept);
        // Installed on the application, the filter sees the events of every object.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Every window shown, so that a test can tell that a message appeared
        // even after it has gone.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            const Qt::WindowType type = w->windowType();
            // Popups and tooltips are left out. m_shown is only ever appended to, so a window
            // shown twice appears twice.
            if (w->isWindow() && type != Qt::Popup && type != Qt::ToolTip) {
                QJsonObject shown{
                    {QStringLiteral("name"), w->objectName()},
                    {QStringLiteral("class"), QString::fromLatin1(w->metaObject()->className())},
                    {QStringLiteral("title"), w->windowTitle()}};
                if (const auto text = textOf(w))
                    shown.insert(QStringLiteral("text"), *text);
                m_shown.append(shown);
            }
        }
        // The composition the input method shows in a box (the code being
        // typed), which the box itself does not report.
        if (event->type() == QEvent::InputMethod && watched->isWidgetType()) {
            // Only the latest composition is kept, together with its widget; the QPointer clears
            // if that widget is destroyed, and state then reports no preedit.
            m_preeditWidget = static_cast<QWidget*>(watched);
            m_preedit = static_cast<QInputMethodEvent*>(event)->preeditString();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void accept() {
        // Each socket deletes itself once it disconnects, and each burst of data is answered on
        // that same socket.
        while (QLocalSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { answer(socket); });
        }
    }

    void answer(QLocalSocket* socket) {
        // Only complete lines are answered; a partial line waits in the socket for the rest. Every
        // request, known or not, gets exactly one reply line, so replies stay in step with
        // requests.
        while (socket->canReadLine()) {
            const QByteArray request = socket->readLine().trimmed();
            QJsonObject reply;
            if (request == "state")
                reply = state();
            else
                reply.insert(QStringLiteral("error"),
                             QStringLiteral("unknown request: ") + QString::fromUtf8(request));
            socket->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
        }
    }

    QJsonObject state() const {
        QJsonArray windows;
        const auto tops = QApplication::topLevelWidgets();
        for (QWidget* w : tops) {
            const Qt::WindowType type = w->windowType();
            // Uses the same window filter as the shown list, and hidden windows are skipped.
            if (w->isVisible() && type != Qt::Popup && type != Qt::ToolTip)
                windows.append(describeWindow(w));
        }
        const QWidget* focus = QApplication::focusWidget();
        // Whether the focus takes input-method text, asked of the object the
        // input method asks (the window itself when no widget has the focus).
        bool focusTakesIm = false;
        // Walks from the focus object along the focus-proxy chain until an object answers
        // ImEnabled true. For example, a box with a NoInputMethodFilter answers false, and if it
        // has no proxy the result stays false.
        for (QObject* object = QGuiApplication::focusObject(); object && !focusTakesIm;) {
            QInputMethodQueryEvent query(Qt::ImEnabled);
            QCoreApplication::sendEvent(object, &query);
            focusTakesIm = query.value(Qt::ImEnabled).toBool();
            const auto* widget = qobject_cast<QWidget*>(object);
            object = widget ? widget->focusProxy() : nullptr;
        }
        return QJsonObject{
            {QStringLiteral("windows"), windows},
            {QStringLiteral("activeWindow"), nameOf(QApplication::activeWindow())},
            {QStringLiteral("activeModal"), nameOf(QApplication::activeModalWidget())},
            {QStringLiteral("focus"), nameOf(focus)},
            {QStringLiteral("focusWindow"), nameOf(focus ? focus->window() : nullptr)},
            {QStringLiteral("focusTakesIm"), focusTakesIm},
            // A menu that popped up (it takes the keys while it is open).
            {QStringLiteral("popup"), nameOf(QApplication::activePopupWidget())},
            {QStringLiteral("popupEntries"), menuEntries(QApplication::activePopupWidget())},
            {QStringLiteral("preedit"), m_preeditWidget ? m_preedit : QString()},
            {QStringLiteral("preeditWidget"), nameOf(m_preeditWidget)},
            {QStringLiteral("shown"), m_shown}};
    }

    QLocalServer m_server;
    QJsonArray m_shown;
    QPointer<QWidget> m_preeditWidget;
    QString m_preedit;
};

void install() {
    const QString path = qEnvironmentVariable(TestHook::kVariable);
    // Without a widget application nothing starts; the server is a child of the application and is
    // freed with it.
    if (!path.isEmpty() && qobject_cast<QApplication*>(QCoreApplication::instance()))
        new TestHookServer(path);
}

} // namespace

namespace TestHook {

void armFromEnvironment() {
    // The variable is checked here, before the application exists, and read again by install when
    // the pre-routine runs.
    if (qEnvironmentVariableIsEmpty(kVariable))
        return;
    // Runs when the application object is constructed.
    qAddPreRoutine(&install);
}

} // namespace TestHook
