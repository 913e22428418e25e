/*
 * Reads the link address from setup.ini next to the executable, falling back to a built-in
 * default, and wraps it in a LinkLabel.
 */
#include "WebLink.h"

#include "IniSettings.h"
#include "LinkLabel.h"

#include <QCoreApplication>
#include <QLabel>

const char *const WebLink::SettingsKey = "Link/WebAddress";
const char *const WebLink::DefaultAddress = "https://www.example.com";

QString WebLink::address()
{
    IniSettings settings(QString("%1//%2").arg(QCoreApplication::applicationDirPath(), "setup.ini"));
    QString url = settings.read(SettingsKey).trimmed();
    // A value of only blanks counts as unset.
    if (url.isEmpty()) {
        url = DefaultAddress;
        settings.write(SettingsKey, url);
    }
    return url;
}

QLabel *WebLink::createLabel()
{
    return new LinkLabel(address());
}
