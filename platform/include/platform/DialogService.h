#pragma once

#include <QColor>
#include <QMessageBox>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

// Every message box and common dialog of both programs goes through here, so
// that tests answer them from a script instead of blocking on a modal dialog.
class DialogService {
public:
    enum class Icon { None, Information, Warning, Critical, Question };

    struct Message {
        QString text;
        QString caption;
        Icon icon = Icon::None;
        QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    };

    virtual ~DialogService() = default;

    // Shows a message box and returns the button pressed (Escape or closing
    // the box gives the cancel-like button, or the only button).
    QMessageBox::StandardButton
    message(QWidget* parent, const QString& text, const QString& caption, Icon icon,
            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // A message that asks nothing: shown without waiting (the program goes on
    // while it is up) and closed by its button. Recorded like a message box;
    // a script needs no answer for it.
    void notice(QWidget* parent, const QString& text, const QString& caption, Icon icon);

    // File dialogs: the chosen path, or an empty string when cancelled. A
    // save dialog with several filters tells which one was chosen through
    // selectedFilter (a script answers with a list: path, filter).
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter);
    QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter, QString* selectedFilter = nullptr);
    std::optional<QColor> colour(QWidget* parent, const QColor& initial, const QString& caption);
    std::optional<QString> text(QWidget* parent, const QString& caption, const QString& label,
                                const QString& initial = QString());

    // Test hooks. With a script, dialogs answer from the queue in order; an
    // unexpected dialog (empty queue) answers as if cancelled, after telling
    // the handler (a strict script fails the test there). Every message is
    // recorded either way.
    void setScripted(bool scripted) { m_scripted = scripted; }
    void setUnexpectedDialogHandler(std::function<void(const QString& dialog)> handler) {
        m_unexpected = std::move(handler);
    }
    void setNextAnswer(const QVariant& answer) { m_answers.push_back(answer); }
    const std::vector<Message>& messages() const { return m_messages; }
    void clearMessages() { m_messages.clear(); }
    int pendingAnswers() const { return static_cast<int>(m_answers.size()); }

protected:
    // The real dialogs; a subclass may replace them.
    virtual QMessageBox::StandardButton showMessage(QWidget* parent, const Message& message,
                                                    QMessageBox::StandardButton defaultButton);
    virtual void showNotice(QWidget* parent, const Message& message);
    virtual QString showFileDialog(QWidget* parent, bool save, const QString& caption,
                                   const QString& dir, const QString& filter,
                                   QString* selectedFilter);
    virtual std::optional<QColor> showColourDialog(QWidget* parent, const QColor& initial,
                                                   const QString& caption);
    virtual std::optional<QString> showTextDialog(QWidget* parent, const QString& caption,
                                                  const QString& label, const QString& initial);

private:
    // The next scripted answer; nullopt (and the handler told) when the
    // script holds none.
    std::optional<QVariant> takeAnswer(const QString& dialog);

    bool m_scripted = false;
    std::function<void(const QString&)> m_unexpected;
    std::deque<QVariant> m_answers;
    std::vector<Message> m_messages;
};
