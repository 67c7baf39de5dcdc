#pragma once

#include "logic/KeyCounts.h"

#include <QDialog>
#include <QWidget>

#include <optional>

class CleaveContext;
class QLabel;

// A bar a scenario, split into code keys, punctuation keys, letters and
// digits and function keys, so that the keys saved by short codes and
// phrases show at a glance.
class KeyChart : public QWidget {
    Q_OBJECT
public:
    explicit KeyChart(QWidget* parent = nullptr);
    void setCounts(const std::optional<KeyCountArray>& counts);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<KeyCountArray> m_counts;
};

// The key-count dialogs: "全文键数统计" (KeyCountsDialog) over the whole test text and
// "用户输入内容键数统计" (DlgUserKeys) over the text the learner typed. Both
// compute their counts as they load.
class KeyCountsDialog : public QDialog {
    Q_OBJECT
public:
    enum class Kind { WholeText, TypedText };
    KeyCountsDialog(CleaveContext& context, Kind kind, QWidget* parent = nullptr);
    ~KeyCountsDialog() override;

    // The value label of an entry, as shown.
    QString value(int index) const;

private:
    void showCounts(const KeyCountArray& counts);

    CleaveContext& m_context;
    QLabel* m_lblkeys[24] = {};
    KeyChart* m_chart;
};
