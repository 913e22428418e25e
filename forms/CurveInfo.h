#ifndef CURVEINFO_H
#define CURVEINFO_H

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QString>

// Name and colour of one plot curve. The name is the title of the curve's y
// axis; the colour is used for its line, axis, tick labels and title.
struct CurveInfo
{
    QString name;
    QColor color;

    CurveInfo() = default;
    CurveInfo(const QString &curveName, const QColor &curveColor)
        : name(curveName)
        , color(curveColor)
    {
    }
};

Q_DECLARE_METATYPE(CurveInfo)

#endif // CURVEINFO_H
