#pragma once

#include "windows/app/ExerciseLauncher.h"

#include <QCursor>
#include <QMainWindow>

#include <array>
#include <vector>

class MenuPicture;
class QFrame;
class QLabel;
class QMenu;
class TesselContext;

// The main window of either window set (object name "frmmain" for the large
// set, "frmmain2" for the small one): four section buttons on the left, the
// chosen section's exercise items on the right, the menu bar that reaches
// every exercise and tool, and a status bar with hints.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    enum Section { Pad = 0, Train = 1, Test = 2, Exit = 3 };
    using Group = ExerciseCatalogue::MenuGroup;

    MainWindow(TesselContext& context, bool smallSet, QWidget* parent = nullptr);
    ~MainWindow() override;

    ExerciseLauncher& launcher() { return m_launcher; }
    // The highlighted section, -1 when none is.
    int selectedSection() const { return m_selected; }
    // The group whose items are on show.
    Group shownGroup() const { return m_shownGroup; }

    // The help book the window opens (F1, "主题与索引").
    QString helpBook() const;

    // Shows the help book, or the message that it is missing.
    void openHelp();
    void showAbout();
    void selectSection(Section section);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Item {
        const ExerciseCatalogue::MenuItem* info;
        MenuPicture* picture = nullptr;
        MenuPicture* label = nullptr;
    };

    void buildPanels();
    void buildSectionButtons();
    void buildItems();
    void placeItems();
    void buildMenus();
    void resetFaces();
    void showGroup(Group group);
    void setStatusHint(const QString& text);
    void itemPressed(Item& item);
    void itemReleased(Item& item);
    void itemClicked(const Item& item);
    void startExercise(const QString& exerciseName, const QString& caption,
                       ExerciseCatalogue::LaunchRule rule);
    void openTool(const QString& windowName, const QString& caption);
    void reportNotAvailable(const QString& caption);

    QPixmap picture(const QString& path) const;
    void showFace(Section section, bool selected);
    void showItemPicture(Item& item, const QString& path);

    TesselContext& m_context;
    const bool m_small;
    ExerciseLauncher m_launcher;
    QString m_images;

    QFrame* m_left = nullptr;
    QFrame* m_right = nullptr;
    QLabel* m_logo = nullptr;
    QLabel* m_groupTitle = nullptr;
    QLabel* m_groupNote = nullptr;
    std::array<MenuPicture*, 4> m_faces{};
    std::array<MenuPicture*, 4> m_sectionCaptions{};
    std::vector<Item> m_items;
    QLabel* m_statusPanel = nullptr;
    QMenu* m_trainMenu = nullptr;
    QCursor m_hand;

    int m_selected = -1;
    Group m_shownGroup = Group::Keypad;
};
