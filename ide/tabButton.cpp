#include "tabButton.h"

#include <QPushButton>

namespace {
constexpr int BorderOutside = 3; // 45 twips
}

tabButton::tabButton(QWidget *parent) : QWidget(parent), cmdButton(new QPushButton(this)) {
    cmdButton->setFocusPolicy(Qt::NoFocus);
    connect(cmdButton, &QPushButton::clicked, this, &tabButton::Click);
    NewBackColor(palette().color(QPalette::Button));
}

void tabButton::resizeEvent(QResizeEvent *) {
    cmdButton->setGeometry(-BorderOutside, -BorderOutside, width() + 2 * BorderOutside, height() + 2 * BorderOutside);
}

void tabButton::NewCaption(const QString &caption) {
    // A "&" in a file name is shown, not taken as an access key.
    QString shown = caption;
    cmdButton->setText(shown.replace(QLatin1Char('&'), QLatin1String("&&")));
    m_caption = caption;
}

QString tabButton::ToolTipText() const { return cmdButton->toolTip(); }

void tabButton::NewToolTipText(const QString &text) { cmdButton->setToolTip(text); }

void tabButton::NewBackColor(const QColor &color) {
    m_backColor = color;
    QPalette face = cmdButton->palette();
    face.setColor(QPalette::Button, color);
    cmdButton->setPalette(face);
}
