#ifndef WEBLINK_H
#define WEBLINK_H

#include <QString>

class QLabel;

// The drive maker's web address shown at the right end of the status bar and
// in the About window. It is kept in setup.ini so that a distributor can set
// its own; the default is a neutral placeholder.
class WebLink
{
public:
    static const char *const SettingsKey;     // "Link/WebAddress"
    static const char *const DefaultAddress;  // "https://www.example.com"

    // The stored address, or the default (then written back so it can be edited).
    static QString address();

    // A label showing the address as a link that opens in the desktop's
    // browser; in a short bar it elides the address (LinkLabel).
    static QLabel *createLabel();
};

#endif // WEBLINK_H
