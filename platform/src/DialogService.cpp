/*
 * Wraps the program's message boxes and its file, colour and text prompts so that each can run for
 * real or from a script. Every message and notice is appended to m_messages first. When m_scripted
 * is set, each prompt except a notice takes the next queued answer from m_answers through
 * takeAnswer instead of opening a window, and an empty queue reports the prompt's description to
 * m_unexpected. Otherwise each public method passes its arguments to a matching show method, which
 * opens the Qt dialog.
 */
#include "platform/DialogService.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>

namespace {

// Icon::None falls out of the switch to NoIcon, as would any value not listed.
QMessageBox::Icon toQt(DialogService::Icon icon) {
    switch (icon) {
    case DialogService::Icon::Information:
        return QMessageBox::Information;
    case DialogService::Icon::Warning:
        return QMessageBox::Warning;
    case DialogService::Icon::Critical:
        return QMessageBox::Critical;
    case DialogService::Icon::Question:
        return QMessageBox::Question;
    case DialogService::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The button a closed or escaped box answers with.
QMessageBox::StandardButton cancelButton(QMessageBox::StandardButtons buttons) {
    // Tried in this order, so Yes|No answers No and Ok|Cancel answers Cancel; a set with none of
    // the four, such as Yes alone, gives NoButton.
    for (auto b : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Abort, QMessageBox::Ok}) {
        if (buttons.testFlag(b))
            return b;
    }
    return QMessageBox::NoButton;
}

} // namespace

// Answers are consumed first in, first out, one per prompt; the dialog string only describes the
// prompt for m_unexpected and is never matched against the answer.
std::optional<QVariant> DialogService::takeAnswer(const QString& dialog) {
    if (m_answers.empty()) {
        if (m_unexpected)
            m_unexpected(dialog);
        return std::nullopt;
    }
    QVariant answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

QMessageBox::StandardButton DialogService::message(QWidget* parent, const QString& text,
                                                   const QString& caption, Icon icon,
                                                   QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton) {
    const Message message{text, caption, icon, buttons};
    m_messages.push_back(message);
    if (m_scripted) {
        const auto answer = takeAnswer(QStringLiteral("message \"%1\" (%2)").arg(text, caption));
        // An answer holding a button's integer value is returned as that button; a missing or
        // non-integer answer behaves like closing the box.
        if (answer && answer->canConvert<int>())
            return static_cast<QMessageBox::StandardButton>(answer->toInt());
        return cancelButton(buttons);
    }
    return showMessage(parent, message, defaultButton);
}

void DialogService::notice(QWidget* parent, const QString& text, const QString& caption,
                           Icon icon) {
    // A notice offers only Ok and returns nothing, so in scripted mode it is recorded but consumes
    // no queued answer.
    const Message message{text, caption, icon, QMessageBox::Ok};
    m_messages.push_back(message);
    if (!m_scripted)
        showNotice(parent, message);
}

QString DialogService::openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                    const QString& filter) {
    // A missing answer becomes a null QVariant whose string is empty, the same result a cancelled
    // file dialog gives.
    if (m_scripted)
        return takeAnswer(QStringLiteral("open file \"%1\"").arg(caption))
            .value_or(QVariant())
            .toString();
    return showFileDialog(parent, false, caption, dir, filter, nullptr);
}

QString DialogService::saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                    const QString& filter, QString* selectedFilter) {
    if (m_scripted) {
        const QVariant answer =
            takeAnswer(QStringLiteral("save file \"%1\"").arg(caption)).value_or(QVariant());
        // A string list carries the path and then the filter, e.g. {"a.txt", "Text (*.txt)"}; a
        // one-element list leaves the filter empty, and any other answer is taken as a plain path
        // with the filter untouched.
        if (answer.typeId() == QMetaType::QStringList) {
            const QStringList pathAndFilter = answer.toStringList();
            if (selectedFilter)
                *selectedFilter = pathAndFilter.value(1);
            return pathAndFilter.value(0);
        }
        return answer.toString();
    }
    return showFileDialog(parent, true, caption, dir, filter, selectedFilter);
}

std::optional<QColor> DialogService::colour(QWidget* parent, const QColor& initial,
                                            const QString& caption) {
    if (m_scripted) {
        const auto answer = takeAnswer(QStringLiteral("colour \"%1\"").arg(caption));
        if (!answer || !answer->canConvert<QColor>())
            return std::nullopt;
        return answer->value<QColor>();
    }
    return showColourDialog(parent, initial, caption);
}

std::optional<QString> DialogService::text(QWidget* parent, const QString& caption,
                                           const QString& label, const QString& initial) {
    if (m_scripted) {
        const auto answer = takeAnswer(QStringLiteral("text \"%1\"").arg(caption));
        // A null QVariant scripts a cancel, while an empty string is an accepted empty entry.
        if (!answer || answer->isNull())
            return std::nullopt;
        return answer->toString();
    }
    return showTextDialog(parent, caption, label, initial);
}

QMessageBox::StandardButton DialogService::showMessage(QWidget* parent, const Message& message,
                                                       QMessageBox::StandardButton defaultButton) {
    QMessageBox box(toQt(message.icon), message.caption, message.text, message.buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    const int result = box.exec();
    // Any result that is not one of the offered buttons is answered the way cancelButton answers a
    // scripted box, so both modes agree.
    if (result == QMessageBox::NoButton ||
        !message.buttons.testFlag(static_cast<QMessageBox::StandardButton>(result)))
        return cancelButton(message.buttons);
    return static_cast<QMessageBox::StandardButton>(result);
}

void DialogService::showNotice(QWidget* parent, const Message& message) {
    // Heap-allocated, non-modal and deleted on close, so notice returns at once and the box
    // outlives the call.
    auto* box =
        new QMessageBox(toQt(message.icon), message.caption, message.text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

QString DialogService::showFileDialog(QWidget* parent, bool save, const QString& caption,
                                      const QString& dir, const QString& filter,
                                      QString* selectedFilter) {
    return save ? QFileDialog::getSaveFileName(parent, caption, dir, filter, selectedFilter)
                : QFileDialog::getOpenFileName(parent, caption, dir, filter, selectedFilter);
}

std::optional<QColor> DialogService::showColourDialog(QWidget* parent, const QColor& initial,
                                                      const QString& caption) {
    // getColor returns an invalid colour when the user cancels, which becomes nullopt.
    const QColor chosen = QColorDialog::getColor(initial, parent, caption);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

std::optional<QString> DialogService::showTextDialog(QWidget* parent, const QString& caption,
                                                     const QString& label, const QString& initial) {
    // ok stays false on cancel, which tells a cancel apart from an accepted empty string.
    bool ok = false;
    const QString value =
        QInputDialog::getText(parent, caption, label, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}
