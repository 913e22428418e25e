#ifndef COMMSTATELABEL_H
#define COMMSTATELABEL_H

#include <QLabel>
#include <QStringList>

// The communication state at the head of the status bar, "lead: state". It
// asks for room for the widest of its states, so the items after it stay put
// when the state changes. In a bar too short for all its items (the R
// family's twelve in English at 1366 px) it gives way down to the state
// shown alone, with the whole text as its tooltip.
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

private:
    int widest() const;
    int chrome() const;

    QStringList m_states;
};

#endif // COMMSTATELABEL_H
