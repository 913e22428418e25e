#ifndef STATUSLABEL_H
#define STATUSLABEL_H

#include <QLabel>

// The label of one status item, "name:value". The status bar shares its
// width among the items, so a label can get less than its text needs
// (English names, live values): it then shortens the name, never the value.
class StatusLabel : public QLabel
{
    Q_OBJECT
public:
    explicit StatusLabel(QWidget *parent = nullptr);

    // Sets the text "name:value".
    void setParts(const QString &name, const QString &value);
    // The text as the label draws it at its present width.
    QString shownText() const;

    // Room for the value and an ellipsis in place of the name: the name
    // gives way first, so the items do not widen the bar and the window.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The value behind an ellipsis: what is left when the name gives way.
    QString cutTail() const;

    QString m_name;
    QString m_value;
};

#endif // STATUSLABEL_H
