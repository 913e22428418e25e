#ifndef STATUSLABEL_H
#define STATUSLABEL_H

#include <QLabel>

// The label of one status item, "name:value", with that text as its tooltip.
// It asks for room for the widest value its item can be given, so its width
// and its name stay put while the value changes. The status bar shares its
// width among the items, so a label can get less than its whole name needs
// (English names): it then shortens the name, never the value, by the room it
// got and not by the value shown. Names alike at their start ("Command
// Position", "Command Speed") are shortened word by word ("Com.Pos.",
// "Com.Spe."), never so far that the label reads like another item of the
// same bar. A bar too short even for the shortest names beside every item's
// widest value lets an item give way down to the widest value it has shown.
class StatusLabel : public QLabel
{
    Q_OBJECT
public:
    explicit StatusLabel(QWidget *parent = nullptr);

    // Sets the text "name:value"; a placeholder value (shown before the
    // first one) asks for no room of its own.
    void setParts(const QString &name, const QString &value, bool placeholder = false);
    // The values the label must have room for; a number holds room for any
    // number of as many digits.
    void setValueRoom(const QStringList &values);
    // The text as the label draws it at its present width.
    QString shownText() const;

    // `name` with every word cut to at most `letters` characters, a cut word
    // ending in "." ("Com.Pos."); a word of Chinese characters is cut compound
    // by compound, without a mark (给定位置 to 给位).
    static QString abbreviated(const QString &name, int letters);

    // The whole name and room for the widest value.
    QSize sizeHint() const override;
    // Room for the widest value and the shortest name that still tells this
    // item from the others: the name gives way first, so the items do not
    // widen the bar and the window more than that.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The names of the other items shown in the same bar.
    QStringList neighbourNames() const;
    // The fewest letters per word at which the name still differs from
    // every neighbour's name cut the same way.
    int distinctLetters() const;
    // The most letters a word (or a Chinese compound) of `name` has.
    static int longestUnit(const QString &name);
    // The values to keep room for, every digit at the font's widest, and
    // the value shown now.
    QStringList roomValues() const;
    // Pixels of "name:value" for the widest of `values`.
    int widthWith(const QString &name, const QStringList &values) const;
    // The longest form of the name (whole, then shortened) beside which each
    // of `values` fits in `room`; null when even the shortest does not.
    QString nameFitting(const QStringList &values, int room) const;
    // What the label adds around its text.
    int chrome() const;
    // The value behind an ellipsis: what is left when not even that fits.
    QString cutTail() const;

    QString m_name;
    QString m_value;
    QStringList m_roomValues;
    // The widest value shown since the name was set.
    QString m_widestShown;
};

#endif // STATUSLABEL_H
