#ifndef STATUSLABEL_H
#define STATUSLABEL_H

#include <QLabel>

// The label of one status item, "name:value", with that text as its tooltip.
// The status bar shares its width among the items, so a label can get less
// than its text needs (English names, live values): it then shortens the
// name, never the value. Names alike at their start ("Command Position",
// "Command Speed") are shortened word by word ("Com.Pos.", "Com.Spe."), never
// so far that the label reads like another item of the same bar.
class StatusLabel : public QLabel
{
    Q_OBJECT
public:
    explicit StatusLabel(QWidget *parent = nullptr);

    // Sets the text "name:value".
    void setParts(const QString &name, const QString &value);
    // The text as the label draws it at its present width.
    QString shownText() const;

    // `name` with every word cut to at most `letters` characters, a cut word
    // ending in "." ("Com.Pos."); a word of Chinese characters is cut compound
    // by compound, without a mark (给定位置 to 给位).
    static QString abbreviated(const QString &name, int letters);

    // Room for the value and the shortest name that still tells this item
    // from the others: the name gives way first, so the items do not widen
    // the bar and the window more than that.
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
    // The shortest text that keeps the name apart from the neighbours'.
    QString shortestText() const;
    // The value behind an ellipsis: what is left when not even that fits.
    QString cutTail() const;

    QString m_name;
    QString m_value;
};

#endif // STATUSLABEL_H
