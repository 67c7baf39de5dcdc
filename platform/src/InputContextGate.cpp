#include "InputContextGate_p.h"

#include "platform/KeyboardFilters.h"

#include <QKeyEvent>
#include <QtPlugin>
#include <qpa/qplatforminputcontextfactory_p.h>
#include <qpa/qplatforminputcontextplugin_p.h>

namespace {

constexpr char kVariable[] = "QT_IM_MODULE";

} // namespace

InputContextGate::InputContextGate(std::unique_ptr<QPlatformInputContext> chosen)
    : m_chosen(std::move(chosen)) {}

InputContextGate::~InputContextGate() = default;

bool InputContextGate::isValid() const {
    return m_chosen->isValid();
}

bool InputContextGate::hasCapability(Capability capability) const {
    return m_chosen->hasCapability(capability);
}

void InputContextGate::reset() {
    m_chosen->reset();
}

void InputContextGate::commit() {
    m_chosen->commit();
}

void InputContextGate::update(Qt::InputMethodQueries queries) {
    m_chosen->update(queries);
}

void InputContextGate::invokeAction(QInputMethod::Action action, int cursorPosition) {
    m_chosen->invokeAction(action, cursorPosition);
}

bool InputContextGate::filterEvent(const QEvent* event) {
    // Held back: neither the input method nor the window gets the key.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        TabKeyStopper::stops(*static_cast<const QKeyEvent*>(event)))
        return true;
    return m_chosen->filterEvent(event);
}

QRectF InputContextGate::keyboardRect() const {
    return m_chosen->keyboardRect();
}

bool InputContextGate::isAnimating() const {
    return m_chosen->isAnimating();
}

void InputContextGate::showInputPanel() {
    m_chosen->showInputPanel();
}

void InputContextGate::hideInputPanel() {
    m_chosen->hideInputPanel();
}

bool InputContextGate::isInputPanelVisible() const {
    return m_chosen->isInputPanelVisible();
}

QLocale InputContextGate::locale() const {
    return m_chosen->locale();
}

Qt::LayoutDirection InputContextGate::inputDirection() const {
    return m_chosen->inputDirection();
}

void InputContextGate::setFocusObject(QObject* object) {
    m_chosen->setFocusObject(object);
}

// Built into the program (a static plugin): Qt finds it by its key when the
// platform makes its input-method module.
class InputContextGatePlugin : public QPlatformInputContextPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QPlatformInputContextFactoryInterface_iid FILE "InputContextGate.json")
public:
    QPlatformInputContext* create(const QString& key, const QStringList& params) override {
        if (key.compare(QLatin1String(InputContextGate::kModuleKey), Qt::CaseInsensitive) != 0 ||
            params.isEmpty())
            return nullptr;
        // The chosen module's own name (and its parameters), which is what
        // the program's children and the rest of Qt see from now on.
        const QString chosenKey = params.join(QLatin1Char(':'));
        qputenv(kVariable, chosenKey.toLocal8Bit());
        std::unique_ptr<QPlatformInputContext> chosen(
            QPlatformInputContextFactory::create(chosenKey));
        if (!chosen)
            return nullptr;
        return new InputContextGate(std::move(chosen));
    }
};

Q_IMPORT_PLUGIN(InputContextGatePlugin)

void placeKeyGateBeforeInputMethod() {
    const QByteArray chosen = qgetenv(kVariable);
    const QByteArray gate(InputContextGate::kModuleKey);
    if (chosen.isEmpty() || chosen.startsWith(gate + ':'))
        return;
    // Only a module that Qt loads as a plugin can stand behind the gate: any
    // other name ("none", or one a platform understands by itself) stays.
    const QString key = QString::fromLocal8Bit(chosen).section(QLatin1Char(':'), 0, 0);
    if (!QPlatformInputContextFactory::keys().contains(key, Qt::CaseInsensitive))
        return;
    qputenv(kVariable, gate + ':' + chosen);
}

#include "InputContextGate.moc"
