#ifndef NODE_H
#define NODE_H

#include <QList>
#include <QMetaType>
#include <QString>

// One entry of the navigation tree: a page of the main window, or a parameter
// group under the parameter list. A plain value: copies travel through the
// navigation widgets' signals and stay valid when the tree is rebuilt.
class Node
{
public:
    // Page kinds; the kind is also the index of the page's sub-window.
    enum PageKind {
        SerialPage = 0,
        DriverInfoPage = 1,
        ParamsPage = 2,
        MotionPage = 3,
        HomingPage = 4,
        IoPage = 5,
        SegmentsPage = 6
    };

    Node();
    // Arguments in the order name, id, type (not the field order).
    Node(QString name, int id, int type);

    void append(Node node);

    QList<Node> m_children;
    QString m_name;
    qint32 m_type = 0;
    qint32 m_id = 0;   // group number: 0 for a page node, 1..n for a group node
    QString m_text;
};

Q_DECLARE_METATYPE(Node)

#endif // NODE_H
