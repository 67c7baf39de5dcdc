#pragma once

#include "logic/CleaveState.h"

#include "platform/DialogService.h"

#include <QString>

#include <functional>
#include <memory>

class QDialog;
class QWidget;

// The program state of cleave and the services its windows share (dialogs,
// modal showing, ending the program). One instance lives for the whole run;
// windows receive it in their constructor.
class CleaveContext {
public:
    CleaveContext();
    ~CleaveContext();

    CleaveState state;

    DialogService& dialogs() { return *m_dialogs; }

    // Shows a window modally. Tests replace the runner so that nothing blocks.
    int runModal(QDialog& window) { return m_modalRunner(window); }
    void setModalRunner(std::function<int(QDialog&)> runner) { m_modalRunner = std::move(runner); }

    // Ends the program after a fatal start-up or picture message.
    void endProgram(int code) { m_ender(code); }
    void setProgramEnder(std::function<void(int)> ender) { m_ender = std::move(ender); }

    // Where the input method is looked for (tests point it elsewhere).
    Fcitx5Catalog::Folders imeFolders = Fcitx5Catalog::standardFolders();

    // The folder the file dialogs start in: the last one used.
    QString lastFolder;

    // AppFolder + "<id>.jpg"
    QString picture(int id) const;
    // AppFolder + "help/Cleave02"
    QString helpBook() const;

    // The program's title (main window caption, caption of some messages)
    // and the caption of its other messages.
    static QString title();
    static QString caption();

    void setDialogs(std::unique_ptr<DialogService> dialogs) { m_dialogs = std::move(dialogs); }

private:
    std::unique_ptr<DialogService> m_dialogs;
    std::function<int(QDialog&)> m_modalRunner;
    std::function<void(int)> m_ender;
};
