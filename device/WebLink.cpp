#include "WebLink.h"

#include "IniSettings.h"

#include <QCoreApplication>
#include <QLabel>

const char *const WebLink::SettingsKey = "Link/WebAddress";
const char *const WebLink::DefaultAddress = "https://www.example.com";

QString WebLink::address()
{
    IniSettings settings(QString("%1//%2").arg(QCoreApplication::applicationDirPath(), "setup.ini"));
    QString url = settings.read(SettingsKey).trimmed();
    if (url.isEmpty()) {
        url = DefaultAddress;
        settings.write(SettingsKey, url);
    }
    return url;
}

QLabel *WebLink::createLabel()
{
    const QString url = address();
    QLabel *label = new QLabel(QString("<a href=\"%1\">%1</a>").arg(url.toHtmlEscaped()));
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse
                                   | Qt::LinksAccessibleByKeyboard);
    label->setOpenExternalLinks(true);
    return label;
}
