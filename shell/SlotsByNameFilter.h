#ifndef SLOTSBYNAMEFILTER_H
#define SLOTSBYNAMEFILTER_H

#include <QStringList>
#include <QtGlobal>

// While it lives, drops the "No matching signal" report of
// QMetaObject::connectSlotsByName for the named slots only: slots whose
// names follow the on_<object>_<signal> pattern but are connected explicitly
// because no object of the form carries that name. Every other message goes
// on to the handler that was installed before.
class SlotsByNameFilter
{
public:
    explicit SlotsByNameFilter(const QStringList &slotSignatures);
    ~SlotsByNameFilter();

    SlotsByNameFilter(const SlotsByNameFilter &) = delete;
    SlotsByNameFilter &operator=(const SlotsByNameFilter &) = delete;

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QtMessageHandler m_previous = nullptr;
};

#endif // SLOTSBYNAMEFILTER_H
