/*
 * Edits the editor colour scheme in a fixed-size dialog laid out in twips. Each of the Rows slots
 * in ColorSlots gets a check box, a clickable label and, where the slot has example text, an
 * example label. m_colors holds each row's colour, and the check box says whether the row follows
 * the system colour. showEvent reloads both from the settings store each time the dialog opens;
 * label clicks, box clicks and Default change them. OK writes every row to the Options section and
 * pushes the colours to every open editor before closing.
 */
#include "frmColors.h"

#include "ColorScheme.h"
#include "DocumentManager.h"
#include "frmEdit.h"
#include "modUtils.h"
#include "platform/EditorControl.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include "Settings.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// Converts each of the four twip values separately with PixelsFromTwips, so the rectangle matches
// the twip layout the dialog is drawn in.
QRect Twips(int left, int top, int width, int height) {
    return QRect(PixelsFromTwips(left), PixelsFromTwips(top), PixelsFromTwips(width), PixelsFromTwips(height));
}

// Copies the widget's palette, changes one role and sets it back; a Window colour shows only on
// widgets with autoFillBackground, which the labels and the dialog have.
void Paint(QWidget *widget, QPalette::ColorRole role, int color) {
    QPalette palette = widget->palette();
    palette.setColor(role, ColorFromRgb(color));
    widget->setPalette(palette);
}

} // namespace

frmColors::frmColors(frmEdit &owner)
    : QDialog(&owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_owner(owner) {
    setObjectName(QStringLiteral("frmColors"));
    setWindowTitle(QStringLiteral("Colors"));
    setFixedSize(PixelsFromTwips(4590), PixelsFromTwips(4830));
    setAutoFillBackground(true);
    // The interface font at the size the layout was measured for.
    QFont interfaceFont = font();
    interfaceFont.setPointSizeF(8.25);
    setFont(interfaceFont);

    auto *header = new QLabel(QStringLiteral("System default"), this);
    header->setObjectName(QStringLiteral("Label1"));
    header->setGeometry(Twips(120, 120, 2000, 270));

    QFont exampleFont = font();
    exampleFont.setPointSizeF(13.5);
    for (int row = 0; row < Rows; ++row) {
        const ColorSlot &slot = ColorSlots[row];
        // Rows sit 240 twips apart from 420 down: row 3 starts at 420 + 720 = 1140 twips.
        const int top = 420 + 240 * row;
        // "Comments" and "Comments background" are CheckComments and CheckCommentsBk.
        const QString word = QString::fromLatin1(slot.Caption).section(QLatin1Char(' '), 0, 0);
        const QString name = word + (IsBackground(slot.ColorClass) && slot.ExampleText ? QStringLiteral("Bk") : QString());
        m_checks[row] = new QCheckBox(this);
        m_checks[row]->setObjectName(QStringLiteral("Check") + name);
        m_checks[row]->setGeometry(Twips(210, top, 255, 240));
        // Only a user click fires clicked, so the setChecked calls in LoadColors, PickColor and
        // DefaultClicked do not run CheckClicked.
        connect(m_checks[row], &QCheckBox::clicked, this, [this, row] { CheckClicked(row); });

        m_labels[row] = new QLabel(QLatin1String(slot.Caption), this);
        m_labels[row]->setObjectName(QStringLiteral("Label") + name);
        m_labels[row]->setGeometry(Twips(480, top, 2025, 240));
        m_labels[row]->setAutoFillBackground(true);
        m_labels[row]->setCursor(Qt::PointingHandCursor);
        // Clicks on the label reach eventFilter, which opens the colour picker for this row.
        m_labels[row]->installEventFilter(this);

        if (slot.ExampleText && !IsBackground(slot.ColorClass)) {
            auto *example = new QLabel(QLatin1String(slot.ExampleText), this);
            example->setObjectName(QStringLiteral("Example") + word);
            example->setGeometry(Twips(2640, top, 1605, 405));
            example->setAlignment(Qt::AlignCenter);
            example->setAutoFillBackground(true);
            example->setFont(exampleFont);
            m_examples[row] = example;
        } else if (slot.ExampleText) {
            m_examples[row] = m_examples[row - 1]; // the pair shares one example
        }
        for (QWidget *widget : {static_cast<QWidget *>(m_checks[row]), static_cast<QWidget *>(m_labels[row])}) {
            widget->setVisible(slot.Shown);
            widget->setEnabled(slot.Shown);
        }
        // Because the pair shares one example, hiding either row of a pair hides the example for
        // both.
        if (m_examples[row] && !slot.Shown)
            m_examples[row]->hide();
    }

    auto button = [this](const char *name, const QString &text, int left) {
        auto *pushButton = new QPushButton(text, this);
        pushButton->setObjectName(QLatin1String(name));
        pushButton->setGeometry(Twips(left, 4200, 1125, 345));
        pushButton->setAutoDefault(false);
        return pushButton;
    };
    QPushButton *ok = button("OKButton", QStringLiteral("OK"), 240);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &frmColors::OkClicked);
    connect(button("Default", QStringLiteral("Default"), 1440), &QPushButton::clicked, this,
            &frmColors::DefaultClicked);
    connect(button("CancelButton", QStringLiteral("Cancel"), 2640), &QPushButton::clicked, this, &QDialog::reject);
}

void frmColors::showEvent(QShowEvent *event) {
    // Reloading on each show drops any picks from an earlier showing that ended in Cancel.
    LoadColors();
    QDialog::showEvent(event);
}

bool frmColors::eventFilter(QObject *watched, QEvent *event) {
    // Only a left-button release on one of the row labels is taken and consumed; everything else
    // goes on to QDialog.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        for (int row = 0; row < Rows; ++row) {
            if (watched == m_labels[row]) {
                PickColor(row);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmColors::LoadColors() {
    const EditorControl &first = *m_owner.Documents().Editor(0);
    for (int row = 0; row < Rows; ++row) {
        const ColorSlot &slot = ColorSlots[row];
        qint64 stored = StoredColor(m_owner.Settings(), slot);
        // A stored value above NoColorAbove is not used as a colour; the row falls back to the
        // first editor's current colour for that class.
        if (stored > NoColorAbove)
            stored = first.GetColor(slot.ColorClass);
        // The boxes show the store as it is; a row stored as a colour has its box cleared.
        m_checks[row]->setChecked(stored < 0);
        SetRowColor(row, stored < 0 ? SystemColor(slot) : static_cast<int>(stored));
    }
}

// Background classes colour the Window role and others the text; a row without an example label
// paints the dialog's own background instead.
void frmColors::SetRowColor(int row, int color) {
    const ColorSlot &slot = ColorSlots[row];
    m_colors[row] = color;
    Paint(m_labels[row], IsBackground(slot.ColorClass) ? QPalette::Window : QPalette::WindowText, color);
    if (m_examples[row])
        Paint(m_examples[row], IsBackground(slot.ColorClass) ? QPalette::Window : QPalette::WindowText, color);
    else
        Paint(this, QPalette::Window, color);
}

void frmColors::CheckClicked(int row) {
    // Clearing the box keeps whatever colour the row shows, so OK stores that colour as a number.
    if (m_checks[row]->isChecked())
        SetRowColor(row, SystemColor(ColorSlots[row]));
}

void frmColors::PickColor(int row) {
    QColor color = ColorFromRgb(m_colors[row]);
    // A cancelled picker leaves the row as it was.
    if (!m_owner.Questions().ChooseColor(color))
        return;
    const int picked = RgbFromColor(color);
    SetRowColor(row, picked);
    // Picking exactly the system colour ticks the box, so OK stores -1 for the row rather than the
    // number.
    m_checks[row]->setChecked(picked == SystemColor(ColorSlots[row]));
}

void frmColors::DefaultClicked() {
    for (int row = 0; row < Rows; ++row) {
        const ColorSlot &slot = ColorSlots[row];
        // A negative DefaultColor means the row follows the system colour. Default then saves and
        // applies at once through OkClicked, which also closes the dialog.
        const bool system = slot.DefaultColor < 0;
        m_checks[row]->setChecked(system);
        SetRowColor(row, system ? SystemColor(slot) : slot.DefaultColor);
    }
    OkClicked();
}

void frmColors::OkClicked() {
    // Ticked rows are stored as -1, which LoadColors reads back as a ticked box; the rest store
    // their colour number.
    for (int row = 0; row < Rows; ++row)
        m_owner.Settings().WriteSetting(QLatin1String(ColorSlots[row].Key),
                                        m_checks[row]->isChecked() ? QStringLiteral("-1")
                                                                   : QString::number(m_colors[row]),
                                        QLatin1String(SectionOptions));
    DocumentManager &documents = m_owner.Documents();
    // Every open editor gets every row's colour; ticked rows carry the system colour they were
    // painted with.
    for (int i = 0; i < documents.Count(); ++i)
        for (int row = 0; row < Rows; ++row)
            documents.Editor(i)->SetColor(ColorSlots[row].ColorClass, m_colors[row]);
    accept();
}
