#ifndef STATUSITEM_H
#define STATUSITEM_H

#include <QObject>
#include <QString>
#include <QStringList>

class QLabel;
class StatusLabel;

// One live value in the status bar: "name:value", or "name:text of the value"
// where the catalogue gives option texts; "name:-" before the first value.
// The label is created here without parent; the status bar becomes its owner
// when the label is added to it.
//
// The bar shows the whole name where it holds every item whole (see
// StatusLabel), else the short form the translation catalogue gives
// (context "StatusShortNames", keyed by the whole name in the current
// language); the whole name is the tooltip.
class StatusItem : public QObject
{
    Q_OBJECT
public:
    StatusItem(QString name, QString options);

    QLabel *label() const;
    QString name() const;
    // The name the bar shows: the short form, or the whole name.
    QString shownName() const;
    QStringList valueNames() const;

    void setValue(int value);
    // The values the item can show lie in min..max (the catalogue's limits):
    // the bar keeps the whole names where it holds the widest of them.
    void setRange(int min, int max);

    // What the item shows before its first value.
    static QString placeholder();

    // The short form the catalogue gives for a whole name; empty when none.
    static QString shortName(const QString &name);

private:
    StatusLabel *m_label = nullptr;
    QStringList m_valueNames;
    QString m_name;
};

#endif // STATUSITEM_H
