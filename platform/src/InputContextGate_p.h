#pragma once

// Private to platform/ (and its tests): the key gate's input-method module.

#include <qpa/qplatforminputcontext.h>

#include <memory>

// The program's own input-method module: it holds the module the user chose
// (fcitx5's, say) and hands it everything Qt asks of a module, except the
// keys that a TabKeyStopper stops, which it holds back before that module
// sees them (see placeKeyGateBeforeInputMethod).
class InputContextGate final : public QPlatformInputContext {
    Q_OBJECT
public:
    // Qt's name of the gate's module, as QT_IM_MODULE names it in front of
    // the chosen one: "tesselgate:fcitx".
    static constexpr char kModuleKey[] = "tesselgate";

    explicit InputContextGate(std::unique_ptr<QPlatformInputContext> chosen);
    ~InputContextGate() override;

    QPlatformInputContext* chosen() const { return m_chosen.get(); }

    bool isValid() const override;
    bool hasCapability(Capability capability) const override;
    void reset() override;
    void commit() override;
    void update(Qt::InputMethodQueries queries) override;
    void invokeAction(QInputMethod::Action action, int cursorPosition) override;
    bool filterEvent(const QEvent* event) override;
    QRectF keyboardRect() const override;
    bool isAnimating() const override;
    void showInputPanel() override;
    void hideInputPanel() override;
    bool isInputPanelVisible() const override;
    QLocale locale() const override;
    Qt::LayoutDirection inputDirection() const override;
    void setFocusObject(QObject* object) override;

private:
    std::unique_ptr<QPlatformInputContext> m_chosen;
};
