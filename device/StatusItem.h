#ifndef STATUSITEM_H
#define STATUSITEM_H

#include <QObject>
#include <QString>
#include <QStringList>

class QLabel;
class StatusLabel;

// One live value in the status bar: "name:value", or "name:text of the value"
// where the catalogue gives option texts. The label is created here without
// parent; the status bar becomes its owner when the label is added to it.
class StatusItem : public QObject
{
    Q_OBJECT
public:
    StatusItem(QString name, QString options);

    QLabel *label() const;
    QString name() const;
    QStringList valueNames() const;

    void setValue(int value);
    // The lowest and highest value the item is given: its label keeps room
    // for the widest of them (and of its value names) from the start, so it
    // neither widens nor shortens its name as the value changes.
    void setRange(int lowest, int highest);

private:
    StatusLabel *m_label = nullptr;
    QStringList m_valueNames;
    QString m_name;

    void reserveRoom(int lowest, int highest);
};

#endif // STATUSITEM_H
