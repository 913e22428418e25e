// The navigation column: entry heights, the chain of a click up to the
// column's send(Node), rebuilding in another language without piling up
// trees, the status fan-out to the family's lamp panel, and the fixed
// re-labelling of group buttons.

#include "ChildNode.h"
#include "Device_VQ1.h"
#include "FaultWidget.h"
#include "LeftMenuWidget.h"
#include "MotionWidget.h"
#include "PublicInfo.h"
#include "StatusWidget.h"
#include "TestGuard.h"
#include "TreeNode.h"
#include "TreeView.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest/QtTest>

namespace {

// Builds a parameter-page node named "entry" with id 0 and n children with ids 1 to n named "child
// 0" to "child n-1", so a test can choose how many group rows a TreeNode gets. With n = 0 it
// returns a childless entry.
Node nodeWithChildren(int n)
{
    Node node(QStringLiteral("entry"), 0, Node::ParamsPage);
    for (int i = 0; i < n; ++i)
        node.append(Node(QStringLiteral("child %1").arg(i), i + 1, Node::ParamsPage));
    return node;
}

// Group buttons inside a ChildNode carry the same object name, so this lookup depends on the
// entry's own button being the first "pushButton" the search finds.
QPushButton *ownButton(QWidget *entry)
{
    return entry->findChild<QPushButton *>(QStringLiteral("pushButton"), Qt::FindChildrenRecursively);
}

// Looks up a group's button by the same shared object name, starting from the ChildNode so that
// the entry's own button cannot match.
QPushButton *childButton(ChildNode *child)
{
    return child->findChild<QPushButton *>(QStringLiteral("pushButton"));
}

} // namespace

// One Device_VQ1 and one translator are shared by every test: initTestCase sets them up once, and
// cleanup switches back to Chinese after each test.
class tst_NavigationMenu : public QObject
{
    Q_OBJECT

private:
    DeviceBase *m_device = nullptr;
    // The device gets a pointer to this translator and reloads it on every language change, so it
    // has to stay installed on the application for the whole run.
    QTranslator m_translator;

    // languageText is assigned before saveLanguage because saveLanguage reloads the translator.
    // Callers still retranslate their widgets themselves.
    void setLanguage(const QString &code)
    {
        m_device->languageText = code;
        m_device->saveLanguage(); // reloads the installed translator
    }

private slots:
    // The order matters. Node is registered before any QSignalSpy on send(Node) so the spy can
    // store and return the argument. The translator is installed before the first setLanguage so
    // that the tests start from the Chinese strings they compare against.
    void initTestCase()
    {
        TestGuard::install();
        qRegisterMetaType<Node>("Node");
        m_device = new Device_VQ1();
        PublicInfo::m_device = m_device;
        m_device->m_translator = &m_translator;
        QCoreApplication::installTranslator(&m_translator);
        setLanguage("cn");
    }

    // Tests that switch to English would otherwise leave English labels for the tests that follow.
    void cleanup() { setLanguage("cn"); }

    // Heights are worked examples. A childless entry collapses to its 36-pixel button row. One
    // child gives 30 + 36 + 8 = 74. From two children on, each child adds 30 plus 2 of spacing on
    // top of 44: 60 + 4 + 44 = 108 and 270 + 18 + 44 = 332.
    void entryHeights_data()
    {
        QTest::addColumn<int>("children");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("childAreaShown");
        QTest::newRow("no children: the button row") << 0 << 36 << false;
        QTest::newRow("one child: 30 + 36 + 8") << 1 << 74 << true;
        QTest::newRow("two: 60 + 4 + 44") << 2 << 108 << true;
        QTest::newRow("nine: 270 + 18 + 44") << 9 << 332 << true;
    }

    void entryHeights()
    {
        QFETCH(int, children);
        QFETCH(int, height);
        QFETCH(bool, childAreaShown);
        TreeNode entry;
        entry.initTreeNode(nodeWithChildren(children));
        // One ChildNode widget must exist for each child of the node, and the count must match it.
        QCOMPARE(entry.m_childCount, children);
        QCOMPARE(entry.m_childNodes.size(), children);
        // Every show settles on the same picture, however often it happens.
        for (int round = 0; round < 3; ++round) {
            entry.show();
            QCOMPARE(entry.height(), height);
            QCOMPARE(entry.m_isExpanded, childAreaShown);
            // verticalWidget is the area that holds the group rows. It is visible only when the
            // entry is expanded.
            QCOMPARE(entry.findChild<QWidget *>("verticalWidget")->isVisible(), childAreaShown);
            entry.hide();
        }
    }

    // The VQ1 menu has three entries. The first has no children, and the third is the parameter
    // list whose groups are ChildNodes.
    void clickReachesTheColumn()
    {
        LeftMenuWidget column;
        column.initMenuVQ1();
        column.show();
        QSignalSpy spy(&column, SIGNAL(send(Node)));
        const QList<TreeNode *> entries = column.m_treeView->m_treeNodes;
        QCOMPARE(entries.size(), 3);

        // An entry without children: a single row that sends its own node.
        QCOMPARE(entries.at(0)->height(), 36);
        QTest::mouseClick(ownButton(entries.at(0)), Qt::LeftButton);
        QCOMPARE(spy.size(), 1);
        // spy.at(i).at(0) is the first argument of the i-th emission of send.
        Node sent = spy.at(0).at(0).value<Node>();
        QCOMPARE(sent.m_name, QStringLiteral("通讯配置"));
        QCOMPARE(sent.m_type, 0);

        // The parameter list's own button sends the all-groups node.
        TreeNode *params = entries.at(2);
        QTest::mouseClick(ownButton(params), Qt::LeftButton);
        sent = spy.at(1).at(0).value<Node>();
        // Every node sent from the parameter list has type 2. The entry itself sends id 0 together
        // with all of its groups.
        QCOMPARE(sent.m_type, 2);
        QCOMPARE(sent.m_id, 0);
        QCOMPARE(sent.m_children.size(), params->m_childNodes.size());

        // A group button sends that group's node.
        ChildNode *g03 = params->m_childNodes.at(2);
        QTest::mouseClick(childButton(g03), Qt::LeftButton);
        sent = spy.at(2).at(0).value<Node>();
        QCOMPARE(sent.m_type, 2);
        QCOMPARE(sent.m_id, 3);
        QVERIFY2(sent.m_name.startsWith("G03 "), qPrintable(sent.m_name));
        QCOMPARE(childButton(g03)->text(), sent.m_name);
    }

    // Each row puts the ampersand name either on the entry's own button or on its single group
    // button.
    void ampersandNameShownAsIs_data()
    {
        QTest::addColumn<bool>("child");
        QTest::newRow("entry button") << false;
        QTest::newRow("group button") << true;
    }

    // A catalogue's group name may hold "&": it shows as it is, and no key
    // (Alt+F here) triggers the button.
    void ampersandNameShownAsIs()
    {
        QFETCH(bool, child);
        const QString name = QStringLiteral("SpeedLoop&Filter Parameter");
        // A root with one entry. The name under test sits on the entry or on its only group, and
        // the other slot gets a plain placeholder.
        Node root(QStringLiteral("root"), 0, Node::ParamsPage);
        Node entry(child ? QStringLiteral("Parameters") : name, 0, Node::ParamsPage);
        entry.append(Node(child ? name : QStringLiteral("G00 Basic"), 1, Node::ParamsPage));
        root.append(entry);

        TreeView view;
        view.initTreeNode(root);
        view.show();
        // The window has to be active for Alt+F to be delivered at all. Otherwise the
        // zero-emission check below would pass for the wrong reason.
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        TreeNode *treeNode = view.m_treeNodes.first();
        QPushButton *button = child ? childButton(treeNode->m_childNodes.first()) : ownButton(treeNode);

        QVERIFY2(button->shortcut().isEmpty(), qPrintable(button->shortcut().toString()));
        // The text the style draws: "&&" is one "&", a lone "&" marks a mnemonic.
        QCOMPARE(QString(button->text()).replace(QLatin1String("&&"), QLatin1String("&")), name);

        QSignalSpy spy(&view, SIGNAL(send(Node)));
        QTest::keyClick(&view, Qt::Key_F, Qt::AltModifier);
        // This lets any queued emission arrive before the spy is counted.
        QCoreApplication::processEvents();
        QCOMPARE(spy.size(), 0);
        // The button itself still sends its node.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).value<Node>().m_name, name);
    }

    // The language sequence repeats English on purpose. Each retranslate, including one into the
    // language already active, must replace the tree rather than add another one.
    void rebuildLeavesOneTreeInTheCurrentLanguage()
    {
        LeftMenuWidget column;
        column.initMenuVQ1();
        column.show();
        QSignalSpy spy(&column, SIGNAL(send(Node)));
        for (const QString &code : {"en", "cn", "en", "en"}) {
            setLanguage(code);
            column.retranslateMenu();
            QCoreApplication::processEvents(); // a layout shows new widgets queued
            column.hide();
            column.show();
        }
        QCOMPARE(column.findChildren<TreeView *>().size(), 1);
        QCOMPARE(column.findChildren<TreeNode *>().size(), 3);
        // The number of group widgets must equal the children of the device root's third entry,
        // the parameter list.
        QCOMPARE(column.findChildren<ChildNode *>().size(),
                 m_device->m_rootNode.m_children.at(2).m_children.size());

        const QList<TreeNode *> entries = column.m_treeView->m_treeNodes;
        QCOMPARE(ownButton(entries.at(0))->text(), QStringLiteral("Communication config"));
        QCOMPARE(ownButton(entries.at(1))->text(), QStringLiteral("Driver Information"));
        // Entries with children stay open, those without stay closed.
        QCOMPARE(entries.at(0)->height(), 36);
        // The expanded parameter entry settles on its recorded expanded height after each hide and
        // show.
        QCOMPARE(entries.at(2)->height(), entries.at(2)->m_expandedHeight);
        // The panels are re-labelled, not rebuilt.
        QCOMPARE(column.findChildren<FaultWidget *>().size(), 1);
        QCOMPARE(column.m_faultWidget->findChild<QPushButton *>("btnbit_0")->text(),
                 QStringLiteral("Over current"));
        QCOMPARE(column.m_motionWidget->findChild<QPushButton *>("btnStop")->text(),
                 QStringLiteral("Stop"));
        // The motion panel stays hidden even though the column was shown again several times.
        QVERIFY(!column.m_motionWidget->isVisible());

        // Every button of the new tree still reaches the column.
        QTest::mouseClick(ownButton(entries.at(1)), Qt::LeftButton);
        QTest::mouseClick(childButton(entries.at(2)->m_childNodes.first()), Qt::LeftButton);
        QCOMPARE(spy.size(), 2);
        // The second entry sends type 1. The first group of the rebuilt list sends id 1.
        QCOMPARE(spy.at(0).at(0).value<Node>().m_type, 1);
        QCOMPARE(spy.at(1).at(0).value<Node>().m_id, 1);
    }

    // Each family builds different panels. VQ1 has fault and motion panels, VQR has only a status
    // panel, and WHD has only a fault panel. A column that was never initialised has none.
    void statusReachesTheFamilysLamps()
    {
        LeftMenuWidget vq1, vqr, whd, bare;
        vq1.initMenuVQ1();
        vqr.initMenuVQR();
        whd.initMenuWHD();
        QVERIFY(vq1.m_faultWidget && !vq1.m_statusWidget && vq1.m_motionWidget);
        QVERIFY(vqr.m_statusWidget && !vqr.m_faultWidget && !vqr.m_motionWidget);
        QVERIFY(whd.m_faultWidget && !whd.m_statusWidget && !whd.m_motionWidget);

        const QString yellow = QStringLiteral("background-color: rgb(255, 255, 0);");
        // Status bits map to lamp buttons by position: 0x01 lights btnbit_0, 0x80 lights btnbit_7,
        // and 0x08 lights the status panel's btnBit_3. A lit lamp has the yellow style sheet.
        vq1.updateStatus(0x01);
        whd.updateStatus(0x80);
        vqr.updateStatus(0x08);
        bare.updateStatus(0xFF); // no panels: ignored
        QCOMPARE(vq1.m_faultWidget->findChild<QPushButton *>("btnbit_0")->styleSheet(), yellow);
        QCOMPARE(whd.m_faultWidget->findChild<QPushButton *>("btnbit_7")->styleSheet(), yellow);
        QCOMPARE(vqr.m_statusWidget->findChild<QPushButton *>("btnBit_3")->text(), QStringLiteral("报警"));
        QCOMPARE(vqr.m_statusWidget->findChild<QPushButton *>("btnBit_3")->styleSheet(), yellow);
        // The brushless column relabels its lamps.
        QCOMPARE(whd.m_faultWidget->findChild<QPushButton *>("btnbit_3")->text(), QStringLiteral("霍尔故障"));
    }

    // Group labels come from a fixed list indexed by position, not from the node names. Position 0
    // gets "G00 …", 5 gets "G06 …" and 8 gets "G09 …". Position 9 keeps its own name, and the
    // entry label ignores the argument.
    void groupButtonsRelabelFromTheFixedList()
    {
        setLanguage("en");
        TreeNode entry;
        entry.initTreeNode(nodeWithChildren(10));
        entry.retranslateUi(QStringLiteral("ignored"));
        QCOMPARE(childButton(entry.m_childNodes.at(0))->text(), QStringLiteral("G00 basic parameters"));
        QCOMPARE(childButton(entry.m_childNodes.at(5))->text(), QStringLiteral("G06 position loop"));
        QCOMPARE(childButton(entry.m_childNodes.at(8))->text(), QStringLiteral("G09 JOG mode"));
        QCOMPARE(childButton(entry.m_childNodes.at(9))->text(), QStringLiteral("child 9"));
        QCOMPARE(ownButton(&entry)->text(), QStringLiteral("entry"));
        // The sent nodes are not touched by a re-label.
        QCOMPARE(entry.m_childNodes.at(0)->m_node.m_name, QStringLiteral("child 0"));
    }
};

// The .moc include below is needed because the Q_OBJECT class is declared in this .cpp file.
DRIVE_TEST_MAIN(tst_NavigationMenu)
#include "tst_NavigationMenu.moc"
