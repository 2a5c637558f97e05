#pragma once
// The colour scheme dialog "Colors": one row per colour slot with its "System default" check box
// and a clickable label drawn in the row's colour, example labels per pair, Default, OK, Cancel.

#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class frmEdit;

class frmColors : public QDialog {
    Q_OBJECT
public:
    explicit frmColors(frmEdit &owner);

    // The row's colour as the dialog holds it (red in the low byte).
    int RowColor(int row) const { return m_colors[row]; }
    QCheckBox *RowCheck(int row) const { return m_checks[row]; }
    QLabel *RowLabel(int row) const { return m_labels[row]; }

    // Asks for the row's colour, preset with the current one.
    void PickColor(int row);
    void OkClicked();
    void DefaultClicked();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static constexpr int Rows = 15;

    // Takes the stored colours, or the first editor's where none is stored.
    void LoadColors();
    void SetRowColor(int row, int color);
    void CheckClicked(int row);

    frmEdit &m_owner;
    std::array<int, Rows> m_colors{};
    std::array<QCheckBox *, Rows> m_checks{};
    std::array<QLabel *, Rows> m_labels{};
    std::array<QLabel *, Rows> m_examples{}; // the pair's example label; nullptr for the window row
};
