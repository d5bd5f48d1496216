/*
 * Checks the library file code on its own: each case writes bytes by hand or through molformat's
 * header and record helpers into a fresh temporary folder, runs listLibrary, readLibraryRecord or
 * appendMolecule on them, and compares statuses, listed names, damage flags, loaded records and
 * the file's bytes afterwards. The helpers save and recordOf hand the same molecule fields to
 * appendMolecule and molformat::record, so what a save added can be compared byte for byte with
 * recordOf's output. Cases where a save must fail also check that the folder and any existing file
 * are left exactly as they were.
 */
#include "library/libraryfile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace libraryfile;
using molformat::headerLine;

// Lets OpenStatus be stored in a QTest data column, as the "status" column of listingStatus_data
// needs.
Q_DECLARE_METATYPE(libraryfile::OpenStatus)

namespace {

// A molecule in the shape the library functions take: count atoms, their symbols and a bond
// matrix, all indexed from 1. Default-constructed it is the empty molecule, which
// saveCreatesThenAppends shows saving as a count line of 0 and an empty name line.
struct Molecule {
    int16_t count = 0;
    molformat::SymbolArray symbols {};
    BondMatrix bonds {};
};

// Both halves of the matrix are set, [1][2] and [2][1], so the bonds stay symmetric as loaded
// records are compared whole.
std::unique_ptr<Molecule> hydrogen()
{
    auto m = std::make_unique<Molecule>();
    m->count = 2;
    m->symbols[1] = m->symbols[2] = "H";
    m->bonds[1][2] = m->bonds[2][1] = 1;
    return m;
}

// Atom 1 is O, single-bonded to H atoms 2 and 3; the H–H entries stay 0.
std::unique_ptr<Molecule> water()
{
    auto m = std::make_unique<Molecule>();
    m->count = 3;
    m->symbols[1] = "O";
    m->symbols[2] = m->symbols[3] = "H";
    m->bonds[1][2] = m->bonds[2][1] = m->bonds[1][3] = m->bonds[3][1] = 1;
    return m;
}

// The exact bytes a save of this molecule under this name is expected to add, used both to build
// test files and as the expected result.
QByteArray recordOf(const QString& name, const Molecule& m)
{
    return molformat::record(m.count, name, m.symbols, m.bonds);
}

// Goes through the code under test; for a file that does not exist yet the header line is written
// before the record.
SaveStatus save(const QString& path, const QString& name, const Molecule& m)
{
    return appendMolecule(path, m.count, name, m.symbols, m.bonds);
}

// True only if the file opened and every byte went out; WriteOnly without Append truncates, so
// earlier content is replaced.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// File permissions do not keep the superuser out.
bool runningAsSuperuser()
{
#ifdef Q_OS_UNIX
    // An effective user id of 0 is the superuser; on other platforms this reports false.
    return geteuid() == 0;
#else
    return false;
#endif
}

// A readable marker in place of the content when the file cannot be opened, so a comparison fails
// visibly instead of matching the empty array an empty file would also give.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(cannot read)");
}

} // namespace

class TestLibraryFile : public QObject {
    Q_OBJECT

private slots:
    void init();

    void listingStatus_data();
    void listingStatus();
    void listingRefusesWhatCannotBeOpened();
    void recordsAreFoundByPosition();
    void recordsOfALargeLibraryAreFoundInPlace();

    void saveCreatesThenAppends();
    void saveRefusesForeignFile_data();
    void saveRefusesForeignFile();
    void saveIntoHiddenFileAppends();
    void saveStartsNewLineWhenNeeded_data();
    void saveStartsNewLineWhenNeeded();
    void saveKeepsEveryCleanListing();
    void saveFailsWithoutTouchingAnything_data();
    void saveFailsWithoutTouchingAnything();
    void saveIntoReadOnlyFileFails();
    void saveBeyondFileSizeLimit_data();
    void saveBeyondFileSizeLimit();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Held by pointer so init can replace it before every test function and every data row; the
    // old folder is removed with its contents when its QTemporaryDir is destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestLibraryFile::init()
{
    // A new folder per case keeps files such as lib.mol of one row from reaching the next.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestLibraryFile::listingStatus_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<OpenStatus>("status");
    QTest::addColumn<QStringList>("names");
    // damaged is expected true only once the header has matched: every row with a wrong or missing
    // header expects false, while NotLibrary with damaged true means a good header but no whole
    // record.
    QTest::addColumn<bool>("damaged");

    const QByteArray header = headerLine();
    const QByteArray h2 = recordOf("H2", *hydrogen());
    const QByteArray w = recordOf(QString::fromUtf8("Вода"), *water());

    // A clean library lists its names in file order.
    QTest::newRow("library") << header + h2 + w << OpenStatus::Ok
                             << QStringList { "H2", QString::fromUtf8("Вода") } << false;
    QTest::newRow("header only") << header << OpenStatus::Ok << QStringList {} << false;
    // chopped(2) drops the header's CR LF: a header with no line end at all is still accepted.
    QTest::newRow("header without line end")
        << header.chopped(2) << OpenStatus::Ok << QStringList {} << false;
    QTest::newRow("header and blank lines") << header + "\r\n\r\n"
                                            << OpenStatus::Ok << QStringList {} << false;
    // Cutting seven bytes off the water record's end leaves H2 whole, so the listing keeps it and
    // reports damage.
    QTest::newRow("damage after a whole record")
        << header + h2 + w.chopped(7) << OpenStatus::Ok << QStringList { "H2" } << true;
    // Replacing H2's count " 2 " with " two " breaks the first record; the whole water record
    // after it is not listed, so a count that is not a number ends the listing.
    QTest::newRow("damage before any whole record")
        << header + QByteArray(h2).replace(" 2 \r\n", " two \r\n") + w << OpenStatus::NotLibrary
        << QStringList {} << true;
    // Atom lines are passed by their count, unread: such damage shows at load.
    QTest::newRow("bond order that is not a number")
        << header + QByteArray(h2).replace(" 1 \r\n", " one \r\n") + w << OpenStatus::Ok
        << QStringList { "H2", QString::fromUtf8("Вода") } << false;
    // 150 is above the atom tables; with no whole record before it, the file is refused.
    QTest::newRow("count above the tables") << header + " 150 \r\nX\r\n"
                                            << OpenStatus::NotLibrary << QStringList {} << true;
    // A record with count -1 followed by its name line is passed over and listing resumes, so
    // water is still found, with damaged set.
    QTest::newRow("record with a negative count between two")
        << header + h2 + "-1 \r\nX\r\n" + w << OpenStatus::Ok
        << QStringList { "H2", QString::fromUtf8("Вода") } << true;
    // The same record with nothing before it leaves no whole record to list.
    QTest::newRow("nothing but a record with a negative count")
        << header + "-1 \r\nX\r\n" << OpenStatus::NotLibrary << QStringList {} << true;
    // The header must match exactly: an empty file, LF line ends, a byte-order mark or header text
    // in UTF-8 are all foreign.
    QTest::newRow("empty file") << QByteArray() << OpenStatus::NotLibrary << QStringList {} << false;
    QTest::newRow("LF line ends") << QByteArray(header + h2).replace("\r\n", "\n") << OpenStatus::NotLibrary
                                  << QStringList {} << false;
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + header + h2 << OpenStatus::NotLibrary
                                     << QStringList {} << false;
    QTest::newRow("header in UTF-8") << QByteArray("ЖУВ-МОЛ\r\n") + h2 << OpenStatus::NotLibrary
                                     << QStringList {} << false;
}

// Each row is written to lib.mol and all three listing fields are compared.
void TestLibraryFile::listingStatus()
{
    QFETCH(QByteArray, bytes);
    QFETCH(OpenStatus, status);
    QFETCH(QStringList, names);
    QFETCH(bool, damaged);
    QVERIFY(writeFile(path("lib.mol"), bytes));
    const Listing listing = listLibrary(path("lib.mol"));
    QCOMPARE(listing.status, status);
    QCOMPARE(listing.names, names);
    QCOMPARE(listing.damaged, damaged);
}

// A missing file, a folder and an empty path each give CannotOpen, and reading a record from them
// gives nothing.
void TestLibraryFile::listingRefusesWhatCannotBeOpened()
{
    QCOMPARE(listLibrary(path("missing.mol")).status, OpenStatus::CannotOpen);
    QCOMPARE(listLibrary(m_dir->path()).status, OpenStatus::CannotOpen);
    QCOMPARE(listLibrary(QString()).status, OpenStatus::CannotOpen);
    QVERIFY(!readLibraryRecord(path("missing.mol"), 1));
    QVERIFY(!readLibraryRecord(m_dir->path(), 1));

#ifdef Q_OS_WIN
    QSKIP("on Windows, Qt's permissions set only the read-only attribute: they cannot take reading away");
#endif
    if (runningAsSuperuser())
        QSKIP("permissions do not keep the superuser out");
    QVERIFY(writeFile(path("locked.mol"), headerLine()));
    // With only WriteOwner the owner can no longer read, so the listing must report CannotOpen
    // rather than judging the content.
    QVERIFY(QFile::setPermissions(path("locked.mol"), QFileDevice::WriteOwner));
    QCOMPARE(listLibrary(path("locked.mol")).status, OpenStatus::CannotOpen);
}

// Record 2 is the empty molecule with an empty name; the trailing " 7 " record stops after its
// name line with none of its atom lines, so it is not listed and damaged is set.
void TestLibraryFile::recordsAreFoundByPosition()
{
    // Two records named alike, told apart only by their place.
    const QByteArray bytes = headerLine() + recordOf("X", *water()) + recordOf("", Molecule {})
        + recordOf("X", *hydrogen()) + " 7 \r\ncut\r\n";
    QVERIFY(writeFile(path("lib.mol"), bytes));
    const Listing listing = listLibrary(path("lib.mol"));
    QCOMPARE(listing.names, (QStringList { "X", "", "X" }));
    QVERIFY(listing.damaged);

    // Positions count from 1, in the listing's order.
    const auto first = readLibraryRecord(path("lib.mol"), 1);
    QVERIFY(first);
    QCOMPARE(first->count, 3);
    QCOMPARE(first->symbols[1], "O");
    QVERIFY(first->bonds == water()->bonds);

    const auto empty = readLibraryRecord(path("lib.mol"), 2);
    QVERIFY(empty);
    QCOMPARE(empty->count, 0);
    QCOMPARE(empty->name, QString());

    const auto third = readLibraryRecord(path("lib.mol"), 3);
    QVERIFY(third);
    QCOMPARE(third->count, 2);
    QVERIFY(third->bonds == hydrogen()->bonds);

    // Position 4 is the unlisted cut record; 5 is past the end and 0 is before the first, and both
    // give nothing.
    QVERIFY(!readLibraryRecord(path("lib.mol"), 4)); // the damaged one
    QVERIFY(!readLibraryRecord(path("lib.mol"), 5));
    QVERIFY(!readLibraryRecord(path("lib.mol"), 0));

    // The file lost its header between the two passes.
    QVERIFY(writeFile(path("lib.mol"), bytes.mid(2)));
    // mid(2) drops the first two bytes, so the header no longer matches and record 1 is refused:
    // the read checks the header itself rather than trusting an earlier listing.
    QVERIFY(!readLibraryRecord(path("lib.mol"), 1));
}

void TestLibraryFile::recordsOfALargeLibraryAreFoundInPlace()
{
    // Records of tens of kilobytes, many of them starting in one part of the
    // file as read and ending in another: each is found and read from its
    // own start.
    QByteArray bytes = headerLine();
    std::vector<std::unique_ptr<Molecule>> molecules;
    for (int r = 0; r < 24; ++r) {
        auto m = std::make_unique<Molecule>();
        // (r * 13) % 61 runs 0 to 60, so counts range 40 to 100; for example r = 0 gives 40 and r
        // = 4 gives 92.
        m->count = int16_t(40 + (r * 13) % 61);
        for (int i = 1; i <= m->count; ++i) {
            m->symbols[i] = (i + r) % 4 ? "C" : "O";
            // Each atom i is bonded to k = 1 + (i * 7 + r) % count unless that is i itself; for r
            // = 0, count 40, atom 1 is bonded to atom 8 with order 1 + 1 % 3 = 2.
            const int k = 1 + (i * 7 + r) % m->count;
            if (k != i)
                m->bonds[i][k] = m->bonds[k][i] = int16_t(1 + (i + r) % 3);
        }
        bytes += recordOf(QString("R%1").arg(r + 1), *m);
        molecules.push_back(std::move(m));
    }
    // Keeps the file above 512 KiB so the case keeps its meaning if the counts are changed.
    QVERIFY(bytes.size() > 512 * 1024);
    QVERIFY(writeFile(path("large.mol"), bytes));
    QCOMPARE(listLibrary(path("large.mol")).names.size(), 24);
    for (int r = 1; r <= 24; ++r) {
        const auto got = readLibraryRecord(path("large.mol"), r);
        QVERIFY(got && !got->damaged);
        QCOMPARE(got->name, QString("R%1").arg(r));
        const Molecule& m = *molecules[r - 1];
        QCOMPARE(got->count, m.count);
        // Only the last symbol is compared; the bond matrix is compared whole.
        QCOMPARE(got->symbols[m.count], m.symbols[m.count]);
        QVERIFY(got->bonds == m.bonds);
    }
}

// The first save creates the file with the header; later saves append, and two records named H2
// are both kept.
void TestLibraryFile::saveCreatesThenAppends()
{
    const QString lib = path("new.mol");
    QCOMPARE(save(lib, "H2", *hydrogen()), SaveStatus::Ok);
    QCOMPARE(readFile(lib), headerLine() + recordOf("H2", *hydrogen()));
    QCOMPARE(save(lib, "H2", *hydrogen()), SaveStatus::Ok);
    // An empty molecule under a null name adds a count line " 0 " and an empty name line with no
    // atom lines, and lists as an empty name.
    QCOMPARE(save(lib, QString(), Molecule {}), SaveStatus::Ok);
    QCOMPARE(save(lib, QString::fromUtf8("Вода, лёд"), *water()), SaveStatus::Ok);
    QCOMPARE(readFile(lib),
        headerLine() + recordOf("H2", *hydrogen()) + recordOf("H2", *hydrogen()) + QByteArray(" 0 \r\n\r\n")
            + recordOf(QString::fromUtf8("Вода, лёд"), *water()));
    QCOMPARE(listLibrary(lib).names, (QStringList { "H2", "H2", "", QString::fromUtf8("Вода, лёд") }));

    // A file name without the customary extension is used as it is.
    QCOMPARE(save(path("plain"), "H2", *hydrogen()), SaveStatus::Ok);
    QVERIFY(QFile::exists(path("plain")));
}

// Any existing file that does not start with the exact header is NotOurFile, even an empty one,
// whereas a missing file is created.
void TestLibraryFile::saveRefusesForeignFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("text file") << QByteArray("hello\r\nworld\r\n");
    QTest::newRow("empty file") << QByteArray();
    // A space before the header's CR LF is enough to refuse the file.
    QTest::newRow("header with trailing space") << headerLine().chopped(2) + " \r\n";
    QTest::newRow("header after a byte-order mark") << "\xEF\xBB\xBF" + headerLine();
    QTest::newRow("LF line ends") << QByteArray(headerLine()).replace("\r\n", "\n");
}

void TestLibraryFile::saveRefusesForeignFile()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(writeFile(path("foreign.mol"), bytes));
    QCOMPARE(save(path("foreign.mol"), "H2", *hydrogen()), SaveStatus::NotOurFile);
    // A refused save leaves the bytes untouched.
    QCOMPARE(readFile(path("foreign.mol")), bytes);
}

// A name starting with a dot is treated as any other library.
void TestLibraryFile::saveIntoHiddenFileAppends()
{
    const QByteArray before = headerLine() + recordOf("H2", *hydrogen());
    QVERIFY(writeFile(path(".hidden.mol"), before));
    QCOMPARE(save(path(".hidden.mol"), "W", *water()), SaveStatus::Ok);
    QCOMPARE(readFile(path(".hidden.mol")), before + recordOf("W", *water()));
}

// between holds what the save is expected to write before the new record: CR LF where the last
// line has no line end, nothing where the file already ends in a line end or blank lines.
void TestLibraryFile::saveStartsNewLineWhenNeeded_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("between");
    QTest::addColumn<QStringList>("names");

    const QByteArray h2 = recordOf("H2", *hydrogen());
    QTest::newRow("header typed without Enter")
        << headerLine().chopped(2) << QByteArray("\r\n") << QStringList { "W" };
    QTest::newRow("last record without line end")
        << headerLine() + h2.chopped(2) << QByteArray("\r\n") << QStringList { "H2", "W" };
    // A file ending in a lone CR gets nothing added, and the listing still finds both records.
    QTest::newRow("ends with CR") << headerLine() + h2.chopped(1) << QByteArray()
                                  << QStringList { "H2", "W" };
    QTest::newRow("ends with CR LF") << headerLine() + h2 << QByteArray() << QStringList { "H2", "W" };
    // Blank endings, as a text editor leaves them.
    QTest::newRow("header and a blank line") << headerLine() + "\r\n" << QByteArray() << QStringList { "W" };
    QTest::newRow("header and a line of spaces")
        << headerLine() + "   \r\n" << QByteArray() << QStringList { "W" };
    QTest::newRow("record and a blank line") << headerLine() + h2 + "\r\n" << QByteArray()
                                             << QStringList { "H2", "W" };
    QTest::newRow("record and two blank lines")
        << headerLine() + h2 + "\r\n\r\n" << QByteArray() << QStringList { "H2", "W" };
    // A bare LF is not taken as a line end here: CR LF is added after it.
    QTest::newRow("record and an LF alone")
        << headerLine() + h2 + "\n" << QByteArray("\r\n") << QStringList { "H2", "W" };
    QTest::newRow("record and spaces without line end")
        << headerLine() + h2 + "  " << QByteArray("\r\n") << QStringList { "H2", "W" };
}

void TestLibraryFile::saveStartsNewLineWhenNeeded()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, between);
    QFETCH(QStringList, names);
    QVERIFY(writeFile(path("lib.mol"), before));
    QCOMPARE(save(path("lib.mol"), "W", *water()), SaveStatus::Ok);
    QCOMPARE(readFile(path("lib.mol")), before + between + recordOf("W", *water()));
    const Listing listing = listLibrary(path("lib.mol"));
    QCOMPARE(listing.names, names);
    QVERIFY(!listing.damaged);
    // The new molecule, listed last, loads.
    const auto saved = readLibraryRecord(path("lib.mol"), int(names.size()));
    QVERIFY(saved);
    QCOMPARE(saved->name, "W");
    QCOMPARE(saved->count, 3);
    QVERIFY(saved->bonds == water()->bonds);
}

void TestLibraryFile::saveKeepsEveryCleanListing()
{
    // Whatever a library holds, as long as it lists without damage, a save
    // leaves its bytes as they were and adds the new molecule as the last
    // listed one, which loads.
    const QByteArray library = headerLine() + recordOf("H2", *hydrogen()) + recordOf("a, b", *water())
        + recordOf("", Molecule {}) + recordOf("\"q\" r", *hydrogen());
    const QByteArray noise = " \r\n\t,\"x0-";
    // A fixed seed makes the 400 rounds the same on every run.
    QRandomGenerator random(1251);
    int clean = 0;
    for (int round = 0; round < 400; ++round) {
        QByteArray bytes = library;
        // Two rounds in three append 1 to 3 noise bytes at the end; every third edits inside the
        // records.
        const bool atTheEnd = round % 3 != 0; // where a text editor leaves its traces
        for (int edits = 1 + random.bounded(3); edits > 0; --edits) {
            const char c = noise[random.bounded(int(noise.size()))];
            if (atTheEnd) {
                bytes += c;
                continue;
            }
            // Positions run from the header's length to the last byte, so the header itself is
            // never edited; each edit either inserts a byte or overwrites one.
            const int at = headerLine().size() + random.bounded(int(bytes.size()) - headerLine().size());
            if (random.bounded(2) == 0)
                bytes.insert(at, c);
            else
                bytes[at] = c;
        }
        const QString lib = path(QString("lib%1.mol").arg(round));
        QVERIFY(writeFile(lib, bytes));
        const Listing before = listLibrary(lib);
        // Only files that still list cleanly are saved into; damaged or refused ones are skipped
        // and not counted.
        if (before.status != OpenStatus::Ok || before.damaged)
            continue;
        ++clean;
        QCOMPARE(save(lib, "W", *water()), SaveStatus::Ok);
        const QByteArray after = readFile(lib);
        // The old bytes must stand unchanged at the start; the save may only add.
        QVERIFY(after.startsWith(bytes));
        const Listing listing = listLibrary(lib);
        QVERIFY2(!listing.damaged && listing.names == before.names + QStringList { "W" },
            after.toHex(' ').constData());
        const auto saved = readLibraryRecord(lib, int(listing.names.size()));
        QVERIFY(saved);
        QCOMPARE(saved->name, "W");
        QVERIFY(saved->bonds == water()->bonds);
    }
    QVERIFY2(clean >= 60, qPrintable(QString::number(clean))); // not a vacuous test
}

// Four targets that cannot be written: a folder, a file under a missing folder, a path through an
// existing file, and an empty path.
void TestLibraryFile::saveFailsWithoutTouchingAnything_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("folder") << "folder";
    QTest::newRow("missing folder") << "missing/lib.mol";
    QTest::newRow("inside a file") << "file.mol/lib.mol";
    QTest::newRow("empty path") << "";
}

void TestLibraryFile::saveFailsWithoutTouchingAnything()
{
    QFETCH(QString, target);
    QVERIFY(QDir(m_dir->path()).mkdir("folder"));
    QVERIFY(writeFile(path("file.mol"), headerLine()));
    const QString where = target.isEmpty() ? QString() : path(target);
    QCOMPARE(save(where, "H2", *hydrogen()), SaveStatus::WriteFailed);
    // Hidden entries are listed too, so no partial or temporary file may remain next to the two
    // the test made.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        (QStringList { "file.mol", "folder" }));
    QVERIFY(QDir(path("folder")).isEmpty());
    QCOMPARE(readFile(path("file.mol")), headerLine());
}

void TestLibraryFile::saveIntoReadOnlyFileFails()
{
    if (runningAsSuperuser())
        QSKIP("permissions do not keep the superuser out");
    const QByteArray before = headerLine() + recordOf("H2", *hydrogen());
    QVERIFY(writeFile(path("ro.mol"), before));
    // With only ReadOwner the file can be read but not written.
    QVERIFY(QFile::setPermissions(path("ro.mol"), QFileDevice::ReadOwner));
    QCOMPARE(save(path("ro.mol"), "W", *water()), SaveStatus::WriteFailed);
    QCOMPARE(readFile(path("ro.mol")), before);
}

void TestLibraryFile::saveBeyondFileSizeLimit_data()
{
    QTest::addColumn<QByteArray>("before"); // "(none)" for a new library
    // For example "existing library, some room" sets the limit to the library's size plus 20
    // bytes.
    QTest::addColumn<int>("room"); // bytes the limit leaves past the current size

    const QByteArray lib = headerLine() + recordOf("H2", *hydrogen());
    QTest::newRow("existing library, some room") << lib << 20;
    QTest::newRow("existing library, no room") << lib << 0;
    // Room 2 fits exactly the CR LF the save adds after a last line without line end, but not the
    // record.
    QTest::newRow("last line without line end, room for it only") << lib.chopped(2) << 2;
    QTest::newRow("new library, room for the header") << QByteArray("(none)") << 12;
    QTest::newRow("new library, no room") << QByteArray("(none)") << 0;
}

void TestLibraryFile::saveBeyondFileSizeLimit()
{
    QFETCH(QByteArray, before);
    QFETCH(int, room);
    const QString lib = path("lib.mol");
    const bool existing = before != "(none)";
    if (existing)
        QVERIFY(writeFile(lib, before));
#ifndef Q_OS_UNIX
    Q_UNUSED(room);
    QSKIP("file-size limits are a Unix facility");
#else
    // The limit is absolute: the current size plus the room, or just the room for a file that does
    // not exist yet.
    const rlim_t limit = rlim_t((existing ? before.size() : 0) + room);
    const auto big = water();

    // The limit is set in a child so that nothing else of the test is held
    // by it. The signal is left at its default, which would end the child.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        rlimit lim {};
        // Reading the limits first keeps the hard limit as it is; only the soft limit is lowered.
        getrlimit(RLIMIT_FSIZE, &lim);
        lim.rlim_cur = limit;
        if (setrlimit(RLIMIT_FSIZE, &lim) != 0)
            _exit(100);
        // The SaveStatus travels back as the exit code; _exit skips atexit handlers and the
        // destructors of objects the child shares with the parent.
        _exit(int(save(lib, "W", *big)));
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // If the save wrote past the limit, the default signal would have ended the child and it would
    // not have exited normally.
    QVERIFY2(WIFEXITED(status), "the save ended the process");
    QCOMPARE(WEXITSTATUS(status), int(SaveStatus::WriteFailed));

    // After a failed save an existing library keeps its bytes and a new one is not created.
    if (existing)
        QCOMPARE(readFile(lib), before);
    else
        QVERIFY(!QFile::exists(lib));
#endif
}

// These tests need no GUI.
QTEST_GUILESS_MAIN(TestLibraryFile)
#include "test_libraryfile.moc"
