#ifndef COMMSTATELABEL_H
#define COMMSTATELABEL_H

#include <QLabel>
#include <QStringList>

// The communication state at the head of the status bar, "lead: state". It
// keeps room for the widest of its states, so the items after it stay put
// when the state changes. Only in a bar too short for that beside the least
// its items need (the R family's twelve in English at 1366 px) it gives way
// down to the state shown alone, with the whole text as its tooltip.
class CommStateLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CommStateLabel(QWidget *parent = nullptr);

    // Every text the label shows; the room it keeps.
    void setStates(const QStringList &texts);
    // Sets one of the states.
    void setState(const QString &text);
    // The text as the label draws it at its present width.
    QString shownText() const;

    // The state after the lead's colon.
    static QString statePart(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int widest() const;
    int chrome() const;
    // Whether the bar holds the whole text beside the least the others need.
    bool wholeFits() const;
    // Decides again when the bar changes size or lays itself out anew.
    void reconsider();

    QStringList m_states;
    bool m_whole = false;
};

#endif // COMMSTATELABEL_H
