#pragma once
// A push button whose raised border lies outside the control, so that only its face shows.

#include <QColor>
#include <QWidget>

class QPushButton;

class tabButton : public QWidget {
    Q_OBJECT
public:
    explicit tabButton(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void NewCaption(const QString &caption);
    QString ToolTipText() const;
    void NewToolTipText(const QString &text);
    QColor BackColor() const { return m_backColor; }
    void NewBackColor(const QColor &color);

signals:
    void Click();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ShowCaption();

    QPushButton *cmdButton;
    QColor m_backColor;
    QString m_caption;
};
