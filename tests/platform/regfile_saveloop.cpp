// Saves the settings file over and over, alternating between two complete sets of values, and
// prints the number of each finished save. The file store test kills it at some point and then
// checks that the file holds one whole set.
#include "platform/regfilestore.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: regfile_saveloop <settings file>\n");
        return 2;
    }
    RegFileStore store(QString::fromLocal8Bit(argv[1]));
    // Large enough that writing the file takes many system calls.
    const QString letters[] = { QString(300000, u'A'), QString(300000, u'B') };
    for (qint32 save = 0;; ++save) {
        const QString &letter = letters[save % 2];
        store.write({ { QStringLiteral("Tag"), textValue(letter.left(1)) },
                      { QStringLiteral("Msgs"), textValue(letter) },
                      { QStringLiteral("Counter"), integerValue(save) } });
        std::printf("%d\n", save);
        std::fflush(stdout);
    }
}
