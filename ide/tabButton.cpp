#include "tabButton.h"

#include <QPushButton>

namespace {
constexpr int BorderOutside = 3; // 45 twips
constexpr int TextMargin = 2;    // 30 twips on either side of the caption

// caption as it fits into width pixels: whole, or shortened in the middle with "…" while its
// extension (from the last ".") stays whole.
QString ElidedCaption(const QString &caption, const QFontMetrics &metrics, int width) {
    if (metrics.horizontalAdvance(caption) <= width)
        return caption;
    const int dot = static_cast<int>(caption.lastIndexOf(QLatin1Char('.')));
    const QString extension = dot > 0 ? caption.mid(dot) : QString();
    const QString base = caption.left(caption.size() - extension.size());
    const QString shortened =
        metrics.elidedText(base, Qt::ElideMiddle, width - metrics.horizontalAdvance(extension));
    if (!shortened.isEmpty())
        return shortened + extension;
    return metrics.elidedText(caption, Qt::ElideMiddle, width); // not even the extension fits
}

} // namespace

tabButton::tabButton(QWidget *parent) : QWidget(parent), cmdButton(new QPushButton(this)) {
    cmdButton->setFocusPolicy(Qt::NoFocus);
    // A flat face in exactly the back colour: styles shade a raised face with gradients that all
    // but hide the selected tab's window colour against the others' button face.
    cmdButton->setFlat(true);
    cmdButton->setAutoFillBackground(true);
    connect(cmdButton, &QPushButton::clicked, this, &tabButton::Click);
    NewBackColor(palette().color(QPalette::Button));
}

void tabButton::resizeEvent(QResizeEvent *) {
    cmdButton->setGeometry(-BorderOutside, -BorderOutside, width() + 2 * BorderOutside, height() + 2 * BorderOutside);
    ShowCaption();
}

void tabButton::NewCaption(const QString &caption) {
    m_caption = caption;
    ShowCaption();
}

void tabButton::ShowCaption() {
    QString shown = ElidedCaption(m_caption, cmdButton->fontMetrics(), width() - 2 * TextMargin);
    // A "&" in a file name is shown, not taken as an access key.
    cmdButton->setText(shown.replace(QLatin1Char('&'), QLatin1String("&&")));
}

QString tabButton::ToolTipText() const { return cmdButton->toolTip(); }

void tabButton::NewToolTipText(const QString &text) { cmdButton->setToolTip(text); }

void tabButton::NewBackColor(const QColor &color) {
    m_backColor = color;
    QPalette face = cmdButton->palette();
    face.setColor(QPalette::Button, color);
    face.setColor(QPalette::Window, color);
    cmdButton->setPalette(face);
}
