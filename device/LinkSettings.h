#ifndef LINKSETTINGS_H
#define LINKSETTINGS_H

#include <QList>
#include <QString>

// The baud rates and slave addresses the serial settings page offers, and
// the stored setup.ini texts taken as the page shows them, so that the link
// runs with what the user sees. Address 0 (broadcast) is never among them.
class LinkSettings
{
public:
    // The page's rates in its order; the first is what it shows for a rate
    // it does not offer.
    static QList<int> baudRates();
    static constexpr int MinSlaveId = 1;
    static constexpr int MaxSlaveId = 128;

    // The rate for a stored text: the text's rate when the page offers it,
    // else the first rate. *replaced (when given) is set when a stored text
    // was there but is not an offered rate; a missing key is not replaced.
    static int baudRate(const QString &stored, bool *replaced = nullptr);
    // The slave address for a stored text, as the page's spin box shows it:
    // a number within 1..128 as it is, a larger one as 128, anything else
    // (0, negative, not a number, missing) as 1. *replaced as above.
    static quint16 slaveId(const QString &stored, bool *replaced = nullptr);
};

#endif // LINKSETTINGS_H
