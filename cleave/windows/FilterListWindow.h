#pragma once

#include "logic/FilterList.h"

#include <QDialog>

class CleaveContext;
class QLineEdit;
class QListWidget;
class QPushButton;

// "自定义过滤符号": the symbol filter list. Its load backs the list up to
// "OldFilter.dat"; 确定 keeps the changes, 取消 puts the backup back; any way
// of closing deletes the backup.
class FilterListWindow : public QDialog {
    Q_OBJECT
public:
    explicit FilterListWindow(CleaveContext& context, QWidget* parent = nullptr);
    ~FilterListWindow() override;

    const FilterList& filters() const { return m_filters; }

    void addFilter();
    void deleteFilter();
    void cancel();

protected:
    void done(int result) override;

private:
    void updateButtons();
    void reportError(const QString& error);

    CleaveContext& m_context;
    FilterList m_filters;

    QLineEdit* m_txtSymbol;
    QLineEdit* m_txtSymbolSpe;
    QListWidget* m_listofFilters;
    QPushButton* m_cmdAddFilter;
    QPushButton* m_cmdDelFilter;
    QPushButton* m_cmdOK;
    QPushButton* m_cmdCancel;
};
