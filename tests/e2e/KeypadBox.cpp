// A digit answer box as the keypad drills build theirs (a line edit with the
// keypad filter), in a window of its own, for the end-to-end keypad case. It
// stands in until the first window with such a box is built.
#include "platform/KeyboardFilters.h"
#include "platform/TestHook.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[]) {
    TestHook::armFromEnvironment();
    QApplication app(argc, argv);
    QWidget window;
    window.setObjectName(QStringLiteral("KeypadBox"));
    window.setWindowTitle(QStringLiteral("KeypadBox"));
    auto* box = new QLineEdit(&window);
    box->setObjectName(QStringLiteral("Text1"));
    KeypadDigitFilter::installOn(box);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(box);
    window.resize(320, 60);
    window.show();
    box->setFocus();
    return QApplication::exec();
}
