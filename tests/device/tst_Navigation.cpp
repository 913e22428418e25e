// The navigation tree of the device object and its families: page nodes,
// group nodes numbered by the titles actually present, rebuilding.

#include "CsvFile.h"
#include "DeviceBase.h"
#include "Node.h"
#include "PublicInfo.h"
#include "TestDevices.h"
#include "TestGuard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTranslator>
#include <QtTest/QtTest>

namespace {

// One 18-column catalogue row.
QStringList row(const QString &id, const QString &groupName, const QString &groupEnName = QString())
{
    // The group code is the first three characters of the Id, so "G03.00" gives "G03". The
    // optional English group name goes in the last of the 18 cells.
    const QString group = id.left(3);
    return QStringList{"TRUE", group, groupName, id, "0x0100", "名" + id, "Name " + id,
                       "", "", "0", "0", "100", "WriteRead", "16", "2", "", "", groupEnName};
}

// Puts PublicInfo::columnNames() first, so initParamMatas receives a header row followed by data
// rows, the same shape as a CSV file read.
QList<QStringList> catalogue(const QList<QStringList> &rows)
{
    QList<QStringList> all;
    all << PublicInfo::columnNames();
    all << rows;
    return all;
}

// Also points PublicInfo::m_device at the new device.
DeviceBase *makeDevice(const QString &family)
{
    DeviceBase *d = TestDevices::create(family);
    PublicInfo::m_device = d;
    return d;
}

// The device with exactly these catalogue rows in its store.
DeviceBase *makeDevice(const QString &family, const QList<QStringList> &rows)
{
    DeviceBase *d = makeDevice(family);
    // Drops the family's compiled-in parameters first, so only the given rows are in the store.
    d->m_paramMetas.clear();
    d->initParamMatas(catalogue(rows));
    return d;
}

QStringList names(const QList<Node> &nodes)
{
    QStringList list;
    for (const Node &n : nodes)
        list << n.m_name;
    return list;
}

QList<int> ids(const QList<Node> &nodes)
{
    QList<int> list;
    for (const Node &n : nodes)
        list << n.m_id;
    return list;
}

// Returns the third top-level node, the parameter-list page. initDeviceNode must have run first,
// because the root has no children before it.
const Node &paramsNode(DeviceBase *d)
{
    return d->m_rootNode.m_children.at(2);
}

} // namespace

class tst_Navigation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void nodeValue();
    void pagesOfEachFamily_data();
    void pagesOfEachFamily();
    void groupNodes_data();
    void groupNodes();
    void builtFamilyCatalogue();
    void rebuildAndCopies();
    void englishNames();

private:
    DeviceBase *m_dev = nullptr;
};

void tst_Navigation::initTestCase()
{
    TestGuard::install();
    // The R and brushless families read the first CSV file beside the
    // program; give them one so that no message box stops the run.
    CsvFile csv;
    // One row is enough to keep the families that read this file supplied.
    QVERIFY(csv.write(QCoreApplication::applicationDirPath() + "/fixture.csv",
                      catalogue({row("G01.00", "调试")})));
}

// Each case creates its own device. A case that deletes its device itself must also null m_dev, so
// this delete then has nothing to free.
void tst_Navigation::cleanup()
{
    delete m_dev;
    m_dev = nullptr;
}

// append stores a copy: renaming group afterwards leaves the child as it was. Wrapping the tree in
// a QVariant needs Node to be a registered metatype.
void tst_Navigation::nodeValue()
{
    const Node empty;
    QVERIFY(empty.m_children.isEmpty());
    QVERIFY(empty.m_name.isEmpty() && empty.m_text.isEmpty());
    QCOMPARE(empty.m_type, 0);
    QCOMPARE(empty.m_id, 0);

    // Arguments come as name, id, type.
    Node group("G03 次要", 4, 2);
    QCOMPARE(group.m_name, QString("G03 次要"));
    QCOMPARE(group.m_id, 4);
    QCOMPARE(group.m_type, 2);

    Node parent;
    parent.append(group);
    group.m_name = "changed";
    QCOMPARE(parent.m_children.size(), 1);
    QCOMPARE(parent.m_children.first().m_name, QString("G03 次要"));

    // It travels through queued signals by value.
    const QVariant v = QVariant::fromValue(parent);
    QCOMPARE(v.value<Node>().m_children.first().m_id, 4);
}

// Each top-level page's type equals its position, 0 to 6, or 0 to 2 for the three-page families.
void tst_Navigation::pagesOfEachFamily_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QList<int>>("kinds");

    const QStringList seven{"通讯配置", "驱动器信息", "参数列表", "运动演示", "回原点", "DIDO配置", "多段参数"};
    const QStringList three{"通讯配置", "驱动器信息", "参数列表"};
    QTest::newRow("base") << "base" << seven << QList<int>{0, 1, 2, 3, 4, 5, 6};
    QTest::newRow("VQR keeps the base pages") << "VQR" << seven << QList<int>{0, 1, 2, 3, 4, 5, 6};
    QTest::newRow("VQ1") << "VQ1" << three << QList<int>{0, 1, 2};
    QTest::newRow("WHD") << "WHD" << three << QList<int>{0, 1, 2};
}

void tst_Navigation::pagesOfEachFamily()
{
    QFETCH(QString, family);
    QFETCH(QStringList, pages);
    QFETCH(QList<int>, kinds);

    // An empty catalogue: the parameter list has no groups, the pages stay.
    m_dev = makeDevice(family, {});
    // The tree is built only by initDeviceNode, not by loading the catalogue.
    QVERIFY(m_dev->m_rootNode.m_children.isEmpty());
    m_dev->initDeviceNode();

    const QList<Node> &top = m_dev->m_rootNode.m_children;
    QCOMPARE(names(top), pages);
    QList<int> gotKinds;
    for (const Node &n : top) {
        gotKinds << n.m_type;
        QCOMPARE(n.m_id, 0);
        QVERIFY(n.m_text.isEmpty());
    }
    QCOMPARE(gotKinds, kinds);
    QVERIFY(paramsNode(m_dev).m_children.isEmpty());
}

// Each title is the group code plus the group name. Only the base family keeps both G01 titles;
// the other families keep one title per code and cut the list to their own range. For example,
// VQR's G00-G07 leaves only G01 and G03.
void tst_Navigation::groupNodes_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QStringList>("titles");

    // G02 is missing, G01 has two names (the lower Id's comes first), and
    // groups outside the families' lists are present.
    const QList<QStringList> gappy{
        row("G03.00", "次要"), row("G01.05", "乙名"), row("G01.01", "甲名"),
        row("G08.00", "八"), row("G09.00", "九"), row("G15.01", "状态"), row("G20.01", "功能"),
    };
    QTest::newRow("base: every distinct title")
        << "base" << gappy
        << QStringList{"G01 甲名", "G01 乙名", "G03 次要", "G08 八", "G09 九", "G15 状态", "G20 功能"};
    QTest::newRow("VQ1: G00-G09") << "VQ1" << gappy
                                  << QStringList{"G01 甲名", "G03 次要", "G08 八", "G09 九"};
    QTest::newRow("WHD: G00-G08") << "WHD" << gappy << QStringList{"G01 甲名", "G03 次要", "G08 八"};
    QTest::newRow("VQR: G00-G07") << "VQR" << gappy << QStringList{"G01 甲名", "G03 次要"};

    // The group code must match exactly: "G1" or "g01" are not G01.
    QList<QStringList> odd{row("G01.00", "一"), row("G00.02", "零")};
    // These short rows carry a lowercase code and a one-digit code; neither is matched to G01.
    odd << QStringList{"TRUE", "g01", "小写", "g01.00"} << QStringList{"TRUE", "G1", "短", "G1.00"};
    QTest::newRow("VQ1: exact group codes") << "VQ1" << odd << QStringList{"G00 零", "G01 一"};
}

// Group nodes are numbered 1 to n in title order. They share type 2 with the parameter page, which
// keeps id 0, and they have no children of their own.
void tst_Navigation::groupNodes()
{
    QFETCH(QString, family);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QStringList, titles);

    m_dev = makeDevice(family, rows);
    QCOMPARE(m_dev->getGroupTitles(), titles);

    m_dev->initDeviceNode();
    const Node &params = paramsNode(m_dev);
    QCOMPARE(params.m_name, QString("参数列表"));
    QCOMPARE(params.m_type, 2);
    QCOMPARE(params.m_id, 0);
    QCOMPARE(names(params.m_children), titles);
    QList<int> expectedIds;
    for (int i = 1; i <= titles.size(); ++i)
        expectedIds << i;
    QCOMPARE(ids(params.m_children), expectedIds);
    for (const Node &g : params.m_children) {
        QCOMPARE(g.m_type, 2);
        QVERIFY(g.m_children.isEmpty());
    }
}

// VQ1's compiled-in catalogue has groups G01 to G04 and G07, and their ids still run 1 to 5
// without gaps.
void tst_Navigation::builtFamilyCatalogue()
{
    m_dev = makeDevice("VQ1");
    QVERIFY2(!m_dev->m_paramMetas.isEmpty(), "compiled-in catalogue missing");
    m_dev->initDeviceNode();
    const Node &params = paramsNode(m_dev);
    QStringList codes;
    for (const Node &g : params.m_children)
        codes << g.m_name.left(3);
    QCOMPARE(codes, (QStringList{"G01", "G02", "G03", "G04", "G07"}));
    QCOMPARE(ids(params.m_children), (QList<int>{1, 2, 3, 4, 5}));
    QCOMPARE(params.m_children.at(0).m_name, QString("G01 主要调试参数"));
}

// The copy is taken before the rebuilds. Building twice in English must give seven pages, not
// fourteen.
void tst_Navigation::rebuildAndCopies()
{
    m_dev = makeDevice("VQR", {row("G01.00", "调试", "Debug"), row("G03.00", "次要", "")});
    m_dev->initDeviceNode();
    const Node copy = m_dev->m_rootNode;

    m_dev->languageText = "en";
    m_dev->initDeviceNode();
    m_dev->initDeviceNode();

    // Same shape, no duplicates; the English group names, and a group
    // without one shows its Chinese name rather than none.
    const Node &params = paramsNode(m_dev);
    QCOMPARE(m_dev->m_rootNode.m_children.size(), 7);
    QCOMPARE(names(params.m_children), (QStringList{"G01 Debug", "G03 次要"}));

    // A copy handed out earlier keeps its children and texts.
    QCOMPARE(copy.m_children.size(), 7);
    QCOMPARE(names(copy.m_children.at(2).m_children), (QStringList{"G01 调试", "G03 次要"}));
}

// Installs the English translation from the resources and removes it at the end, so later cases
// see the Chinese page names again.
void tst_Navigation::englishNames()
{
    QTranslator translator;
    QVERIFY(translator.load(":/tr_en.qm"));
    QCoreApplication::installTranslator(&translator);

    for (const QString family : {"base", "VQ1", "WHD"}) {
        m_dev = makeDevice(family, {});
        m_dev->initDeviceNode();
        const QStringList got = names(m_dev->m_rootNode.m_children).mid(0, 3);
        QCOMPARE(got, (QStringList{"Communication config", "Driver Information", "Parameters list"}));
        // makeDevice replaces m_dev on each pass, so every device is deleted here and m_dev set
        // back to null.
        delete m_dev;
        m_dev = nullptr;
    }
    QCoreApplication::removeTranslator(&translator);
}

DRIVE_TEST_MAIN(tst_Navigation)
#include "tst_Navigation.moc"
