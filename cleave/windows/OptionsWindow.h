#pragma once

#include "logic/OptionsModel.h"

#include <QDialog>

#include <array>
#include <functional>

class CleaveContext;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "选项设置": the six colours, the three switches and the time limit, and
// the way to the symbol filters.
class OptionsWindow : public QDialog {
    Q_OBJECT
public:
    // redraw: draws the open test text again; called after 确定 when the
    // colours or the display switches changed.
    OptionsWindow(CleaveContext& context, std::function<void()> redraw, QWidget* parent = nullptr);
    ~OptionsWindow() override;

    const OptionsModel& model() const { return m_model; }

    void chooseColour(OptionsModel::Colour colour);
    void resetColours();
    void confirm();
    void defineFilters();

private:
    void showColours();
    void limitChosen();

    CleaveContext& m_context;
    OptionsModel m_model;
    std::function<void()> m_redraw;

    std::array<QPushButton*, OptionsModel::kColours> m_colourButtons{};
    QPushButton* m_cmdResetColor;
    QCheckBox* m_ckNeedFc;
    QCheckBox* m_ckAutoOpenIme;
    QCheckBox* m_ckJmTips;
    QRadioButton* m_opNoLimitTime;
    QRadioButton* m_opLimitTime;
    QLineEdit* m_txtLimitTime;
    QPushButton* m_cmdDefineFilter;
    QPushButton* m_cmdOK;
    QPushButton* m_cmdCancel;
};
