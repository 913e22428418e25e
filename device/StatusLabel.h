#ifndef STATUSLABEL_H
#define STATUSLABEL_H

#include <QLabel>

// The label of one status item, "name:value". The name it shows is fixed
// when the item is made: the whole name, or the short form the translation
// catalogue gives for it; the whole name is the tooltip. Neither the value
// nor the room the bar gives change that name. Only a whole name that has
// no short form may be elided at its end, in a bar too short for it; the
// value is always whole.
//
// The label is as wide as its text with every digit of the value counted at
// the font's widest: a value changing within as many digits moves nothing.
// It keeps no room for wider values in advance, which would leave blank
// room in every item and crowd a bar of many items.
class StatusLabel : public QLabel
{
    Q_OBJECT
public:
    explicit StatusLabel(QWidget *parent = nullptr);

    // The whole name and the one to show (the whole name, or its short
    // form). Forgets the room kept for earlier values.
    void setName(const QString &whole, const QString &shown);
    // Sets the text "name:value"; a placeholder value (shown before the
    // first one) keeps no room.
    void setValue(const QString &value, bool placeholder = false);

    QString wholeName() const;
    QString shownName() const;
    // Whether the name may be elided: a whole name without a short form.
    bool elidable() const;
    // The text as the label draws it at its present width.
    QString shownText() const;

    QSize sizeHint() const override;
    // The whole text; for an elidable name, an ellipsis and the value.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int chrome() const;
    // `value` with every digit the font's widest.
    QString roomOf(const QString &value) const;
    // Pixels of "name:" and the room of the value shown.
    int widthWith(const QString &name) const;

    QString m_whole;
    QString m_shown;
    QString m_value;
    // The value shown, as roomOf gives it; empty for the placeholder.
    QString m_room;
};

#endif // STATUSLABEL_H
