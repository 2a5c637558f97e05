/*
 * Draws one document tab as a frame around a tabButton, forwarding the button's caption, tooltip
 * and colour accessors and its Click signal. NewSelected picks the colour. NewBackColor gives that
 * colour to both the button and this widget's background, so the strips around the button match
 * its face. paintEvent then draws the outline over those strips.
 */
#include "tabButtonBorder.h"

#include "tabButton.h"

#include <QPainter>

tabButtonBorder::tabButtonBorder(QWidget *parent) : QWidget(parent), tabButton1(new tabButton(this)) {
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, palette().color(QPalette::Dark));
    setPalette(background);
    connect(tabButton1, &tabButton::Click, this, &tabButtonBorder::Click);
}

// The button keeps 2 pixels free on the left and right, 1 on top and 3 below; paintEvent draws the
// outline in that margin and fills the bottom 3 rows.
void tabButtonBorder::resizeEvent(QResizeEvent *) {
    // 30, 15 and 60 twips
    tabButton1->setGeometry(2, 1, width() - 4, height() - 4);
}

QString tabButtonBorder::Caption() const { return tabButton1->Caption(); }
void tabButtonBorder::NewCaption(const QString &caption) { tabButton1->NewCaption(caption); }
QString tabButtonBorder::ToolTipText() const { return tabButton1->ToolTipText(); }
void tabButtonBorder::NewToolTipText(const QString &text) { tabButton1->NewToolTipText(text); }
QColor tabButtonBorder::BackColor() const { return tabButton1->BackColor(); }

void tabButtonBorder::NewBackColor(const QColor &color) {
    tabButton1->NewBackColor(color);
    QPalette background = palette();
    background.setColor(QPalette::Window, color);
    setPalette(background);
    update();
}

void tabButtonBorder::NewSelected(bool selected) {
    m_selected = selected;
    NewBackColor(palette().color(selected ? QPalette::Base : QPalette::Button));
}

void tabButtonBorder::paintEvent(QPaintEvent *) {
    // In pixels: 15 twips are one pixel.
    QPainter painter(this);
    const int W = width();
    const int H = height();
    const int w = tabButton1->width();
    // The bottom strip starts at row a; with H = 20 it covers rows 17 to 19, just below the
    // button, which spans rows 1 to 16.
    const int a = H - 3;
    painter.fillRect(QRect(0, a, W, 3), palette().color(QPalette::Base));

    painter.setPen(palette().color(QPalette::Dark));
    QPolygon outline{QPoint(0, a),     QPoint(0, 2),     QPoint(2, 0),    QPoint(w + 1, 0),
                     QPoint(w + 3, 2), QPoint(w + 3, a), QPoint(w + 4, a)};
    // Only a tab that is not selected closes its bottom; a selected one opens onto the editor.
    if (!m_selected)
        outline << QPoint(-1, a);
    // With W = w + 4 the right side runs down column W - 1, and the closing line of a tab that is
    // not selected runs back from x = W to -1, past both ends.
    painter.drawPolyline(outline);

    painter.setPen(palette().color(QPalette::Button));
    // These two small triangles repaint the pixels outside the diagonal top corners in the
    // button-face colour, so the tab's corners look cut off against its surroundings.
    painter.drawPolyline(QPolygon{QPoint(0, 0), QPoint(0, 1), QPoint(1, 0), QPoint(0, 0)});
    painter.drawPolyline(QPolygon{QPoint(W - 1, 0), QPoint(W - 1, 1), QPoint(W - 2, 0), QPoint(W - 1, 0)});
}
