#pragma once
// The tab of one document: a tabButton inside a drawn border that opens onto the editor below
// while the tab is selected.

#include <QWidget>

class tabButton;

class tabButtonBorder : public QWidget {
    Q_OBJECT
public:
    explicit tabButtonBorder(QWidget *parent = nullptr);

    QString Caption() const;
    void NewCaption(const QString &caption);
    QString ToolTipText() const;
    void NewToolTipText(const QString &text);
    QColor BackColor() const;
    void NewBackColor(const QColor &color);
    bool Selected() const { return m_selected; }
    void NewSelected(bool selected);

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    tabButton *tabButton1;
    bool m_selected = false;
};
