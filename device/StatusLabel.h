#ifndef STATUSLABEL_H
#define STATUSLABEL_H

#include <QLabel>

// The label of one status item, "name:value". The name it shows is the
// whole name, or the short form the translation catalogue gives for it; the
// whole name is the tooltip. The whole name is shown where the bar holds
// every item with its whole name beside the widest value the item can show,
// the short form otherwise: which one follows the bar's width, never the
// values shown, so a reply or a growing value does not change it. Only a
// name without a short form may be elided at its end, in a bar too short
// for it; the value is always whole.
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

    // The whole name and its short form (empty: none). Forgets the room
    // kept for earlier values.
    void setName(const QString &whole, const QString &shortForm);
    // The widest text of a value the item can show, for the choice of the
    // whole names or the short forms.
    void setWidestValue(const QString &value);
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

    // Whether `bar` holds every status label in it with its whole name and
    // widest value, beside what the bar's other widgets ask for.
    static bool wholeNamesFit(const QWidget *bar);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Shows the whole name or the short form, as the bar's width allows.
    void reconsider();
    void showName(const QString &name);
    // The width of the label with its whole name and widest value.
    int wholeWidth() const;
    int chrome() const;
    // `value` with every digit the font's widest.
    QString roomOf(const QString &value) const;
    // Pixels of "name:" and the room of the value shown.
    int widthWith(const QString &name) const;

    QString m_whole;
    QString m_short;
    QString m_shown;
    QString m_widest;
    QString m_value;
    // The value shown, as roomOf gives it; empty for the placeholder.
    QString m_room;
};

#endif // STATUSLABEL_H
