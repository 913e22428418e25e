// Checks the compiled-in parameter catalogues as files: encoding, line ends,
// columns, row counts, cell formats, and the rows the pages depend on.
#include "TestGuard.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTextCodec>

namespace {

// Header rows are compared with this text exactly, so column order and spelling are fixed, and the
// Col positions below depend on that order.
const QString kHeader17 = QStringLiteral(
    "Selected,GroupNo,GroupName,Id,Address,Name,EnName,SetValue,CurValue,DefValue,"
    "Min,Max,RWType,Length,ByteNum,Options,EnOptions");
const QString kHeader18 = kHeader17 + QStringLiteral(",EnGroupName");

// Cell positions in the header order, so r[Id] is cell 3 and r[Max] is cell 11; EnGroupName is
// present only in 18-column files.
enum Col { Selected, GroupNo, GroupName, Id, Address, Name, EnName, SetValue, CurValue,
           DefValue, Min, Max, RWType, Length, ByteNum, Options, EnOptions, EnGroupName };

// One decoded catalogue: the header line as text and each data row split into cells that are
// indexed by Col.
struct Catalogue {
    QString error;          // empty when the file was read and decoded
    QString header;
    QList<QStringList> rows;

    // Linear search that returns the first row with a matching Id, or null. The pointer points
    // into rows, so it stays valid only while this Catalogue lives unchanged.
    const QStringList *find(const QString &id) const
    {
        // value() rather than [] so that a row too short to have an Id cell just fails to match
        // instead of asserting.
        for (const QStringList &r : rows)
            if (r.value(Id) == id)
                return &r;
        return nullptr;
    }
    // Keeps file order, which lets the callers compare the result against idRange lists in order.
    QList<QStringList> withPrefix(const QString &prefix) const
    {
        QList<QStringList> out;
        for (const QStringList &r : rows)
            if (r.value(Id).startsWith(prefix))
                out << r;
        return out;
    }
};

// Reads a catalogue the strict way: GBK without a single invalid sequence,
// every line ended by CR LF.
Catalogue load(const QString &name)
{
    Catalogue c;
    // Catalogues are read from the Qt resource tree under :/csv/, not from disk.
    QFile f(QStringLiteral(":/csv/") + name);
    if (!f.open(QIODevice::ReadOnly)) {
        c.error = QStringLiteral("cannot open ") + f.fileName();
        return c;
    }
    const QByteArray bytes = f.readAll();
    // This also rejects an empty file, so takeFirst below always has a header line to take.
    if (!bytes.endsWith("\r\n")) {
        c.error = QStringLiteral("last line has no CR LF");
        return c;
    }
    // Every LF and every CR must belong to a CR LF pair. For example, "a\r\nb\n" has 2 LFs but
    // only 1 CR LF and fails.
    if (bytes.count('\n') != bytes.count("\r\n") || bytes.count('\r') != bytes.count("\r\n")) {
        c.error = QStringLiteral("a line end other than CR LF");
        return c;
    }
    QTextCodec *gbk = QTextCodec::codecForName("GBK");
    QTextCodec::ConverterState state;
    const QString text = gbk->toUnicode(bytes.constData(), bytes.size(), &state);
    // remainingChars counts a multi-byte sequence cut off at the end, so a truncated last
    // character fails as well as an invalid one.
    if (state.invalidChars != 0 || state.remainingChars != 0) {
        c.error = QStringLiteral("not valid GBK");
        return c;
    }
    // Splitting on the final CR LF leaves one empty string at the end of the list.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    lines.removeLast(); // after the final CR LF
    c.header = lines.takeFirst();
    for (const QString &l : lines)
        c.rows << l.split(QLatin1Char(','), Qt::KeepEmptyParts);
    return c;
}

// True only for a plain decimal within qint32. "2147483648" parses as a long long but fails the
// range check, and "+5" or " 5" fail the pattern.
bool isInt32(const QString &s)
{
    bool ok = false;
    const qlonglong v = s.toLongLong(&ok, 10);
    return ok && v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max()
           && QRegularExpression(QStringLiteral("^-?[0-9]+$")).match(s).hasMatch();
}

// Drops the two-character prefix and reads the rest as hex: "0x001F" gives 31. A bad cell gives 0
// because toInt fails.
int address(const QStringList &r)
{
    return r.value(Address).mid(2).toInt(nullptr, 16);
}

// Status registers as the status decoding reads them; a catalogue that
// carries a status parameter must give it this register.
int statusAddress(const QString &id)
{
    static const QMap<QString, int> regs = {
        {"G15.00", 0x10}, {"G15.01", 0x11}, {"G15.02", 0x13}, {"G15.03", 0x15}, {"G15.04", 0x16},
        {"G15.05", 0x17}, {"G15.06", 0x18}, {"G15.07", 0x19}, {"G15.08", 0x1A}, {"G15.11", 0x1B},
        {"G15.09", 0x1C}, {"G15.10", 0x1D}, {"G15.12", 0x1E}, {"G15.13", 0x1F}, {"G15.14", 0x15}};
    // Ids outside the map give -1, which no parsed address can equal, so any G15 id not listed
    // here fails the address check in format.
    return regs.value(id, -1);
}

// One row of kFiles. width is 17 or 18 (18 adds EnGroupName), and rows counts data rows, not the
// header.
struct FileInfo {
    const char *name;
    int width;
    int rows;
    const char *family; // "YM" built family, "VQ" closed loop, "R" closed loop with motion pages, "WHD" brushless
};

// Must list exactly the files in :/csv, because onlyTheKnownFiles compares the two sets; format,
// registersAndOptions and familyContents take their data rows from here.
const FileInfo kFiles[] = {
    {"YM系列_V1.0.csv", 18, 59, "YM"},
    {"vq1_v1.1.csv", 17, 42, "VQ"},
    {"vq1_v10000.csv", 17, 51, "VQ"},
    {"vq_v1.1.csv", 17, 42, "VQ"},
    {"VQ_V1.0.csv", 17, 43, "VQ"},
    {"VQ_83e_V1.1.csv", 17, 44, "VQ"},
    {"VQ_83e_V1.2.csv", 17, 44, "VQ"},
    {"VQ4418N_v1.0.csv", 17, 102, "R"},
    {"JX_485V1.0.csv", 17, 104, "R"},
    {"WHD7214QE_v1.0.csv", 17, 51, "WHD"},
};

QStringList allNames()
{
    QStringList names;
    for (const FileInfo &f : kFiles)
        names << QString::fromUtf8(f.name);
    return names;
}

QStringList ids(const QList<QStringList> &rows)
{
    QStringList out;
    for (const QStringList &r : rows)
        out << r.value(Id);
    return out;
}

// Zero-padded ids from first to last inclusive: idRange("G15", 4, 6) gives G15.04, G15.05, G15.06.
QStringList idRange(const QString &group, int first, int last)
{
    QStringList out;
    for (int i = first; i <= last; ++i)
        out << QString("%1.%2").arg(group).arg(i, 2, 10, QChar('0'));
    return out;
}

int entries(const QStringList &r)
{
    // Number of option entries: empty gives 0, "0-a|1-b" gives 2. A list of bit pairs is counted
    // the same way.
    return r.value(Options).isEmpty() ? 0 : r.value(Options).count('|') + 1;
}

} // namespace

class tst_Catalogues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestGuard::install(); }

    void onlyTheKnownFiles();
    void format_data();
    void format();
    void registersAndOptions_data();
    void registersAndOptions();
    void familyContents_data();
    void familyContents();
    void ymRowsInFileOrder();
    void ymGroupTitles();
    void ymTellingRows_data();
    void ymTellingRows();
    void pictures();
};

void tst_Catalogues::onlyTheKnownFiles()
{
    QStringList expected = allNames();
    // Both lists are sorted first because QCOMPARE on lists checks order, and directory listing
    // order need not match the table.
    QStringList present = QDir(QStringLiteral(":/csv")).entryList(QDir::Files);
    expected.sort();
    present.sort();
    QCOMPARE(present, expected);
}

void tst_Catalogues::format_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("rowCount");
    for (const FileInfo &f : kFiles)
        QTest::newRow(f.name) << QString::fromUtf8(f.name) << f.width << f.rows;
}

void tst_Catalogues::format()
{
    QFETCH(QString, name);
    QFETCH(int, width);
    QFETCH(int, rowCount);

    const Catalogue c = load(name);
    QVERIFY2(c.error.isEmpty(), qPrintable(c.error));
    // An 18-column file must have the extra EnGroupName header, and a 17-column file must not.
    QCOMPARE(c.header, width == 18 ? kHeader18 : kHeader17);
    QCOMPARE(c.rows.size(), rowCount);

    // Group numbers G00 to G20 with a two-digit index; G21 or G1.00 fail.
    const QRegularExpression idRe(QStringLiteral("^G([01][0-9]|20)\\.[0-9]{2}$"));
    // Exactly four upper-case hex digits after a lower-case 0x.
    const QRegularExpression addrRe(QStringLiteral("^0x[0-9A-F]{4}$"));
    const QSet<QString> rwTypes = {"WriteRead", "ReadOnly", "Save"};
    QSet<QString> ids;
    for (const QStringList &r : c.rows) {
        const QString where = name + QLatin1Char(' ') + r.value(Id);
        QVERIFY2(r.size() == width, qPrintable(where));
        QVERIFY2(idRe.match(r[Id]).hasMatch(), qPrintable(where));
        // The set of ids seen so far catches a repeated Id anywhere in the file.
        QVERIFY2(!ids.contains(r[Id]), qPrintable(where + " twice"));
        ids.insert(r[Id]);
        QVERIFY2(r[Selected] == "TRUE", qPrintable(where));
        // GroupNo must be the first three characters of the Id, so G01.05 belongs to G01.
        QVERIFY2(r[GroupNo] == r[Id].left(3), qPrintable(where));
        QVERIFY2(!r[GroupName].isEmpty(), qPrintable(where));
        QVERIFY2(!r[Name].isEmpty(), qPrintable(where));
        QVERIFY2(r[SetValue].isEmpty() && r[CurValue].isEmpty(), qPrintable(where));
        QVERIFY2(addrRe.match(r[Address]).hasMatch(), qPrintable(where));
        QVERIFY2(isInt32(r[Min]) && isInt32(r[Max]), qPrintable(where));
        // Compared as long long, which is exact because both cells already passed isInt32.
        QVERIFY2(r[Min].toLongLong() <= r[Max].toLongLong(), qPrintable(where));
        if (!r[DefValue].isEmpty()) {
            QVERIFY2(isInt32(r[DefValue]), qPrintable(where));
            QVERIFY2(r[DefValue].toLongLong() >= r[Min].toLongLong()
                         && r[DefValue].toLongLong() <= r[Max].toLongLong(),
                     qPrintable(where + " default out of range"));
        }
        QVERIFY2(rwTypes.contains(r[RWType]), qPrintable(where));
        // Only a 16-bit one-register cell or a 32-bit two-register cell is allowed; any other
        // pairing fails.
        QVERIFY2((r[Length] == "16" && r[ByteNum] == "2") || (r[Length] == "32" && r[ByteNum] == "4"),
                 qPrintable(where));
        if (!r[EnOptions].isEmpty())
            QVERIFY2(r[EnOptions].count('|') == r[Options].count('|'),
                     qPrintable(where + " English options do not match"));
        if (r[Id].startsWith("G15.")) {
            QVERIFY2(r[RWType] == "ReadOnly", qPrintable(where));
            // The address parsed from the row must equal the one statusAddress fixes for that id.
            QVERIFY2(statusAddress(r[Id]) == address(r), qPrintable(where + " not at its status register"));
        }
    }
    // Every group has one title in the file (the navigation takes it from the
    // group's first row, the base class lists every distinct one).
    QMap<QString, QString> titles;
    for (const QStringList &r : c.rows) {
        // Combines both titles. value() gives an empty English part in 17-column files, where that
        // cell does not exist.
        const QString t = r[GroupName] + QLatin1Char('|') + r.value(EnGroupName);
        // For an unseen group, value() returns t itself and the check passes; every later row of
        // that group must give the same pair.
        QVERIFY2(titles.value(r[GroupNo], t) == t, qPrintable(name + " " + r[GroupNo]));
        titles.insert(r[GroupNo], t);
    }
}

void tst_Catalogues::registersAndOptions_data()
{
    QTest::addColumn<QString>("name");
    for (const FileInfo &f : kFiles)
        if (QByteArray(f.family) != "YM") // its registers and lists are fixed as they are
            QTest::newRow(f.name) << QString::fromUtf8(f.name);
}

// A choice row's value is the index of its entry, so a value-label list must
// number its entries 0, 1, 2, ... and the limits must cover exactly them.
// Parameters must not share registers, nor sit on the registers the tool
// drives directly (identity, status block, commands, scope, segment table).
void tst_Catalogues::registersAndOptions()
{
    QFETCH(QString, name);
    const Catalogue c = load(name);
    QVERIFY2(c.error.isEmpty(), qPrintable(c.error));

    // Maps each register word to the first id that took it.
    QMap<int, QString> owner;
    for (const QStringList &r : c.rows) {
        const QString where = name + QLatin1Char(' ') + r[Id];
        const int a = address(r);
        // ByteNum 2 covers one register and 4 covers two. For example, G15.01 at 0x11 with 4 bytes
        // takes 0x11 and 0x12, so the next status row sits at 0x13.
        const int words = r[ByteNum].toInt() / 2;
        for (int k = 0; k < words; ++k) {
            // G15.03 and G15.14 are both mapped to 0x15 by statusAddress, so only G15.14 may land
            // on a register G15.03 owns.
            const bool shared = r[Id] == "G15.14" && owner.value(a) == "G15.03"; // one register, two readings
            QVERIFY2(!owner.contains(a + k) || shared,
                     qPrintable(where + " shares a register with " + owner.value(a + k)));
            owner.insert(a + k, r[Id]);
        }
        // Addresses 0x0000 to 0x0006 belong to G20.01 alone, and 0x0010 to 0x001F belong to G15
        // rows alone, in both directions.
        const bool identity = a < 0x0007, status = a >= 0x0010 && a < 0x0020;
        QVERIFY2(identity == (r[Id] == "G20.01"), qPrintable(where));
        QVERIFY2(status == r[Id].startsWith("G15."), qPrintable(where));
        QVERIFY2((a == 0x0022) == (r[Id] == "G16.05"), qPrintable(where + " on the alarm-clear register"));
        // Uses the end of the row: a 32-bit row at 0x004F reaches 0x0050 and fails, while one at
        // 0x004E ends exactly at 0x0050 and passes.
        QVERIFY2(a + words <= 0x0050 || a >= 0x0056, qPrintable(where + " on the scope set-up"));
        QVERIFY2(a != 0x0071 && (a + words <= 0x0090 || a >= 0x00D0),
                 qPrintable(where + " on the segment table"));

        const QStringList opts = r[Options].split('|');
        // The split above is reused only by the two list checks that follow.
        if (r[Options].isEmpty() || r[Options].contains(':'))
            continue; // numeric, or one text pair per bit
        if (r[Id] == "G20.01") {
            // Model table: "0xMMMM-name", the number in the first six characters.
            for (const QString &o : opts) {
                bool ok = false;
                // The six leading characters minus the prefix are the four hex digits of the model
                // number.
                o.left(6).mid(2).toUShort(&ok, 16);
                // size() > 7 requires a name after the dash.
                QVERIFY2(ok && o.startsWith("0x") && o.at(6) == '-' && o.size() > 7, qPrintable(where + o));
            }
            continue;
        }
        for (int i = 0; i < opts.size(); ++i)
            QVERIFY2(opts[i].startsWith(QString::number(i) + "-"), qPrintable(where + " " + opts[i]));
        // For "0-a|1-b|2-c", Min must be "0" and Max must be "2".
        QVERIFY2(r[Min] == "0" && r[Max] == QString::number(opts.size() - 1), qPrintable(where));
        // The English list must have as many entries as the main list.
        QVERIFY2(r[EnOptions].split('|').size() == opts.size(), qPrintable(where));
    }
}

void tst_Catalogues::familyContents_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    for (const FileInfo &f : kFiles)
        QTest::newRow(f.name) << QString::fromUtf8(f.name) << QString::fromUtf8(f.family);
}

// What the pages and the status bar of each family take from its catalogue.
void tst_Catalogues::familyContents()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    const Catalogue c = load(name);
    QVERIFY2(c.error.isEmpty(), qPrintable(c.error));

    // Distinct groups, sorted, so that the comparisons below do not depend on the file's group
    // order.
    QStringList groups;
    for (const QStringList &r : c.rows)
        if (!groups.contains(r[GroupNo]))
            groups << r[GroupNo];
    groups.sort();
    // Status ids stay in file order, so the idRange comparisons check order as well as content.
    const QStringList status = ids(c.withPrefix("G15."));
    QVERIFY(c.find("G20.01"));

    if (family == "YM") {
        QCOMPARE(groups, QStringList({"G01", "G02", "G03", "G04", "G07", "G15", "G20"}));
        QCOMPARE(status, idRange("G15", 0, 6));
    } else if (family == "VQ") {
        QCOMPARE(groups, QStringList({"G00", "G01", "G02", "G03", "G04", "G06", "G07", "G08", "G09", "G15", "G20"}));
        QCOMPARE(status, idRange("G15", 0, 6));
    } else if (family == "WHD") {
        QCOMPARE(groups, QStringList({"G00", "G01", "G02", "G03", "G04", "G05", "G06", "G07", "G08", "G15", "G20"}));
        QCOMPARE(status, idRange("G15", 4, 6));
    } else {
        QCOMPARE(groups, QStringList({"G00", "G01", "G02", "G03", "G04", "G06", "G07", "G08", "G09", "G10",
                                      "G15", "G16", "G20"}));
        // The status bar skips positions 11 to 13: the flag words.
        QCOMPARE(status, idRange("G15", 0, 14));
        QCOMPARE(c.find("G15.12")->at(Address), QString("0x001E"));
        QCOMPARE(c.find("G15.13")->at(Address), QString("0x001F"));
        QVERIFY(c.find("G15.11")->at(Options).contains(':'));
        QVERIFY(c.find("G15.09")->at(Options).endsWith(' ')); // the run state's second name ends in a blank
        QCOMPARE(entries(*c.find("G15.09")), 2);

        // Motion page: eight numeric rows, the pulse count 32-bit.
        const QList<QStringList> motion = c.withPrefix("G08.");
        QCOMPARE(motion.size(), 8);
        int wide = 0;
        for (const QStringList &r : motion) {
            QVERIFY2(r[Options].isEmpty(), qPrintable(r[Id]));
            // The bool adds 0 or 1, so wide counts the 4-byte rows.
            wide += r[ByteNum] == "4";
        }
        QCOMPARE(wide, 1);
        QCOMPARE(ids(c.withPrefix("G16.")), idRange("G16", 2, 6));
        QCOMPARE(c.find("G16.04")->at(Options), QString("0-释放|1-使能"));
        QCOMPARE(entries(*c.find("G16.02")), 6); // 1 relative, 2 speed, 5 absolute
        QCOMPARE(c.find("G16.03")->at(Options), QString("0-正常停止|1-急停"));
        QCOMPARE(c.find("G16.05")->at(Max), QString("1"));
        QCOMPARE(c.find("G16.06")->at(Max), QString("1"));

        // Homing page: the command first, then the ten rows the page shows.
        const QList<QStringList> homing = c.withPrefix("G09.");
        QCOMPARE(ids(homing), idRange("G09", 0, 10));
        QCOMPARE(homing[0][Options], QString("0-停止|1-启动"));
        QCOMPARE(entries(homing[1]), 8);
        QCOMPARE(entries(homing[8]), 2);
        QCOMPARE(homing[9][ByteNum], QString("4"));
        QCOMPARE(homing[10][ByteNum], QString("4"));
        for (int i : {2, 3, 4, 5, 6, 7, 9, 10})
            QVERIFY2(homing[i][Options].isEmpty(), qPrintable(homing[i][Id]));

        // I/O page: polarity words, then one function row per input and output.
        for (const char *id : {"G10.00", "G10.01"}) {
            QVERIFY(c.find(id));
            QVERIFY(c.find(id)->at(Options).isEmpty());
            QCOMPARE(c.find(id)->at(ByteNum), QString("2"));
        }
        // Inputs are G10.1x and outputs are G10.2x, selected by prefix.
        const QList<QStringList> inputs = c.withPrefix("G10.1"), outputs = c.withPrefix("G10.2");
        QVERIFY(!inputs.isEmpty() && inputs.size() <= 16);
        QVERIFY(!outputs.isEmpty() && outputs.size() <= 16);
        // The two extra rows are G10.00 and G10.01, so no other G10 row may exist.
        QCOMPARE(inputs.size() + outputs.size() + 2, c.withPrefix("G10.").size());
        for (const QStringList &r : inputs)
            QCOMPARE(entries(r), 19);
        for (const QStringList &r : outputs)
            QCOMPARE(entries(r), 8);
    }
}

void tst_Catalogues::ymRowsInFileOrder()
{
    // The YM file is excluded from registersAndOptions, so its exact rows are pinned here instead.
    const Catalogue c = load(QStringLiteral("YM系列_V1.0.csv"));
    QVERIFY2(c.error.isEmpty(), qPrintable(c.error));
    QStringList expected = {
        "G20.01=0x0001", "G01.00=0x001E", "G01.01=0x001F", "G01.02=0x0020", "G01.03=0x0021",
        "G01.04=0x0022", "G01.05=0x0023", "G01.06=0x0024", "G01.07=0x0025", "G01.08=0x0026",
        "G01.09=0x0027", "G02.00=0x0028", "G02.01=0x0029", "G02.04=0x002C", "G02.05=0x002D",
        "G02.06=0x002E", "G02.07=0x002F", "G02.08=0x0030", "G02.09=0x0031", "G03.00=0x0032",
        "G03.01=0x0034", "G03.02=0x0035", "G03.03=0x0036", "G03.04=0x0037", "G03.05=0x003B",
        "G03.06=0x0048"};
    // Appends count rows with consecutive registers: run("G04", 10, 0x3C) gives G04.00=0x003C
    // through G04.09=0x0045.
    auto run = [&expected](const QString &group, int count, int first) {
        for (int i = 0; i < count; ++i)
            expected << QString("%1.%2=0x%3").arg(group).arg(i, 2, 10, QChar('0'))
                            .arg(QString::number(first + i, 16).toUpper().rightJustified(4, '0'));
    };
    run("G04", 10, 0x3C); // consecutive registers
    run("G07", 16, 0x50);
    expected << "G15.00=0x0010" << "G15.01=0x0011" << "G15.02=0x0013" << "G15.03=0x0015"
             << "G15.04=0x0016" << "G15.05=0x0017" << "G15.06=0x0018";
    QStringList actual;
    for (const QStringList &r : c.rows)
        actual << r[Id] + "=" + r[Address];
    // Compares the whole Id=Address sequence in file order, so a moved, missing or extra row
    // fails.
    QCOMPARE(actual, expected);

    for (const QStringList &r : c.rows) {
        // Only the two position readings are 32-bit, which is why G15.02 starts two registers
        // after G15.01.
        const bool wide = r[Id] == "G15.01" || r[Id] == "G15.02";
        QCOMPARE(r[ByteNum], QString(wide ? "4" : "2"));
        QCOMPARE(r[Length], QString(wide ? "32" : "16"));
        QVERIFY2(r[RWType] != "Save", qPrintable(r[Id]));
        // Only G20.01, G01.00 and the G03 rows carry option lists.
        const bool hasOptions = r[Id] == "G20.01" || r[Id] == "G01.00" || r[GroupNo] == "G03";
        QVERIFY2(r[Options].isEmpty() != hasOptions, qPrintable(r[Id]));
        // G03.03 is left out because it lists three entries; every other G03 row lists exactly
        // two.
        if (r[GroupNo] == "G03" && r[Id] != "G03.03")
            QVERIFY2(r[Options].count('|') == 1 && r[EnOptions].count('|') == 1, qPrintable(r[Id]));
        if (r[GroupNo] == "G07") {
            // right(2).toInt() drops the leading zero: G07.05 must be named with 5, not 05.
            QCOMPARE(r[Name], QString("IO速度段点%1").arg(r[Id].right(2).toInt()));
            QCOMPARE(r[Min], QString("0"));
            QCOMPARE(r[Max], QString("3000"));
        }
    }
    QCOMPARE(c.find("G07.00")->at(DefValue), QString("10")); // rows present: compared above
    QCOMPARE(c.find("G07.15")->at(DefValue), QString("800"));
}

void tst_Catalogues::ymGroupTitles()
{
    const Catalogue c = load(QStringLiteral("YM系列_V1.0.csv"));
    QVERIFY2(c.error.isEmpty(), qPrintable(c.error));
    // Trailing blanks in some English titles are part of the expected text and must match exactly.
    const QMap<QString, QStringList> expected = {
        {"G20", {"功能参数", ""}},
        {"G01", {"主要调试参数", "Main Debug Parameter"}},
        {"G02", {"主要功能参数", "Main Function Parameter "}},
        {"G03", {"次要功能参数", "Minor Function Parameter"}},
        {"G04", {"速度环及滤波参数", "SpeedLoop&Filter Parameter"}},
        {"G07", {"自发脉冲参数", "Self Pulse Parameter "}},
        {"G15", {"驱动器状态", ""}}};
    for (const QStringList &r : c.rows) {
        // A row in any group outside this map fails.
        QVERIFY2(expected.contains(r[GroupNo]), qPrintable(r[Id]));
        QCOMPARE(QStringList({r[GroupName], r[EnGroupName]}), expected.value(r[GroupNo]));
    }
}

void tst_Catalogues::ymTellingRows_data()
{
    QTest::addColumn<QString>("id");
    // The cells must come in the order listed here, matching the QStringList built in
    // ymTellingRows.
    QTest::addColumn<QStringList>("cells"); // Name, EnName, Def, Min, Max, RWType, Options, EnOptions
    // The bounds of qint32, used for the two 32-bit position rows.
    const QString l32 = QStringLiteral("-2147483648"), h32 = QStringLiteral("2147483647");
    QTest::newRow("G20.01") << "G20.01" << QStringList{"驱动器类型", "", "0", "0", "65535", "ReadOnly",
        "0x0101-T614|0x0201-P31|0x0301-T614-N|0x0401-P31-N|0x0102-T638|0x0202-P46|0x0302-T638-N|"
        "0x0402-P46-N|0x0103-T905B|0x0203-P73|0x0303-T905B-N|0x0403-P73-N|0x0304-T638L-N|0x0305-T73-N", ""};
    QTest::newRow("G01.00") << "G01.00" << QStringList{"运行模式选择", "Run Mode Select", "3", "0", "5", "ReadOnly",
        "0-自发脉冲|1-开环|3-角位闭环|4-矢量闭环", "0-SelfPulse|1-OpenLoop|3-CloseLoop|4-VectorCloseLoop"};
    // Max is 1 even though three entries are listed; registersAndOptions does not run on this
    // file.
    QTest::newRow("G03.03") << "G03.03" << QStringList{"OUT功能选择", "Options of Output function", "0", "0", "1",
        "WriteRead", "0-报警|1-到位|2-刹车", "0-ALM|1-PEND|2-BRK "};
    QTest::newRow("G07.00") << "G07.00" << QStringList{"IO速度段点0", "IO Subsection0 speed", "10", "0", "3000",
        "WriteRead", "", ""};
    QTest::newRow("G15.00") << "G15.00" << QStringList{"故障状态", "", "", "0", "6", "ReadOnly", "", ""};
    QTest::newRow("G15.01") << "G15.01" << QStringList{"给定位置", "", "", l32, h32, "ReadOnly", "", ""};
    QTest::newRow("G15.02") << "G15.02" << QStringList{"反馈位置", "", "", l32, h32, "ReadOnly", "", ""};
    QTest::newRow("G15.03") << "G15.03" << QStringList{"位置偏差", "", "", "0", "65535", "ReadOnly", "", ""};
    QTest::newRow("G15.04") << "G15.04" << QStringList{"给定速度", "", "", "0", "65535", "ReadOnly", "", ""};
    QTest::newRow("G15.05") << "G15.05" << QStringList{"反馈速度", "", "", "0", "65535", "ReadOnly", "", ""};
    QTest::newRow("G15.06") << "G15.06" << QStringList{"母线电压", "", "", "0", "65535", "ReadOnly", "", ""};
}

void tst_Catalogues::ymTellingRows()
{
    QFETCH(QString, id);
    QFETCH(QStringList, cells);
    const Catalogue c = load(QStringLiteral("YM系列_V1.0.csv"));
    QVERIFY2(c.error.isEmpty(), qPrintable(c.error));
    const QStringList *r = c.find(id);
    // QVERIFY returns from the test on a null pointer, so the dereferences below only run on a
    // found row.
    QVERIFY(r);
    QCOMPARE(QStringList({r->at(Name), r->at(EnName), r->at(DefValue), r->at(Min), r->at(Max),
                          r->at(RWType), r->at(Options), r->at(EnOptions)}),
             cells);
}

// The window icon and the About window's logo live beside the catalogues.
void tst_Catalogues::pictures()
{
    for (const char *path : {":/icon.png", ":/logo.png"}) {
        // The QImage is null when the resource is missing or cannot be decoded.
        const QImage image(QString::fromLatin1(path));
        QVERIFY2(!image.isNull(), path);
    }
}

DRIVE_TEST_MAIN(tst_Catalogues)
#include "tst_Catalogues.moc"
