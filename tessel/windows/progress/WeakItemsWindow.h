#pragma once

#include "logic/progress/ProgressStore.h"
#include "windows/app/TesselContext.h"

#include <QDialog>

#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

// "薄弱字词": the targets the learner misses most, with their codes, error
// rate and slowest time, and a drill over them in the ordinary drill frame.
class WeakItemsWindow final : public QDialog {
    Q_OBJECT
public:
    explicit WeakItemsWindow(TesselContext& context, bool smallSet, QWidget* parent = nullptr);
    ~WeakItemsWindow() override;

    // Reads the record again and fills the list.
    void refresh();
    const std::vector<ItemStats>& items() const { return m_items; }

    // The exercise name of the drill over the weak items.
    static QString drillExercise();

private:
    void startDrill();

    TesselContext& m_context;
    bool m_smallSet;
    std::vector<ItemStats> m_items;
    QLabel* m_title;
    QLabel* m_rule;
    QTableWidget* m_list;
    QPushButton* m_drill;
    QPushButton* m_exit;
};

// Makes "frmWeakItems" available to the main window's menu.
void registerProgressWindows(TesselWindows& windows);
