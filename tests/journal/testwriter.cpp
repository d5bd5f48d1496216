// One pupil's computer for the tests: appends lines to its journal beside a
// library, as the program does after each check. With --cut it then writes
// the first half of one more line straight into the file and waits to be
// killed, as a power cut in the middle of a write leaves the file.
//
//   journal-testwriter LIBRARY NAME CLASS COUNT [--cut]
// The computer's name comes from MOL_JOURNAL_COMPUTER.

#include "journal/journalwriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5)
        return 2;
    const QString library = args[1];
    const int count = args[4].toInt();
    journal::Writer writer(args[2], args[3], journal::computerName(), QFileInfo(args[1]).absolutePath() + QStringLiteral("/fallback"));
    for (int n = 1; n <= count; ++n) {
        journal::Entry e;
        e.when = QDateTime::currentDateTime();
        e.when.setOffsetFromUtc(e.when.offsetFromUtc());
        e.library = QStringLiteral("school.mol");
        e.molecule = QStringLiteral("Молекула %1").arg(n % 7);
        e.passed = n % 3 != 0;
        e.attempts = n;
        e.score = n;
        e.mark = 4;
        const journal::Writer::Outcome o = writer.append(library, e);
        if (o.kept || o.wroteToFallback)
            return 1;
    }
    if (args.contains(QStringLiteral("--cut"))) {
        QFile file(writer.folderFor(library) + u'/' + writer.fileName());
        if (!file.open(QIODevice::Append))
            return 1;
        journal::Entry e;
        e.when = QDateTime::currentDateTime();
        e.name = args[2];
        const QByteArray line = journal::lineOf(e);
        file.write(line.left(line.size() / 2));
        file.flush();
        std::puts("cut");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(1);
    }
    return 0;
}
