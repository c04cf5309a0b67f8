/*
 * Finds, reads and writes the database password. installationPassword prefers the environment
 * variable and otherwise reads the file, raising PasswordUnavailable when that fails;
 * passwordAvailability takes the same two steps but answers with a message instead of raising.
 * Both ways go through readFirstLine, which reports each obstacle as a FileProblem.
 * writePasswordFile refuses a password that would not come back whole from that reading, and
 * reports its failures as FbError.
 */
#include "db/password.h"

#include "db/fberror.h"
#include "platform/logging.h"
#include "platform/privatefile.h"
#include "platform/regfilestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The longest password, in UTF-8 bytes, that the first line of the file may hold.
constexpr qsizetype maxPasswordBytes = 4095;

// One value for each way the reading can end, so that readPasswordFile and passwordAvailability
// can word the same obstacle differently.
enum class FileProblem { None, Missing, NotAFile, OpenToOthers, Unreadable, Empty };

struct FileReading
{
    FileProblem problem = FileProblem::None;
    QString password;
    QString error; // the system's words when the file could not be read
};

// Raises nothing: the first obstacle met is returned, and password is filled only together with
// None. The checks run from existence through kind and permissions to opening, so a file that
// others may use is refused before its content is read.
FileReading readFirstLine(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return { FileProblem::Missing, QString(), QString() };
    if (!info.isFile())
        return { FileProblem::NotAFile, QString(), QString() };
    constexpr QFile::Permissions othersMayUse = QFile::ReadGroup | QFile::WriteGroup
        | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // A single group or other bit is enough to refuse: mode 640 fails through ReadGroup, while 600
    // and 700 pass.
    if (info.permissions() & othersMayUse)
        return { FileProblem::OpenToOthers, QString(), QString() };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return { FileProblem::Unreadable, QString(), file.errorString() };
    // The extra byte leaves room for the line break after a password of the full 4095 bytes. Both
    // "\n" and "\r\n" endings are removed, but spaces stay, as part of the password.
    const QString password = QString::fromUtf8(file.readLine(maxPasswordBytes + 1))
                                 .remove(QLatin1Char('\n'))
                                 .remove(QLatin1Char('\r'));
    // Also covers a file whose first line is blank, whatever the lines below it hold.
    if (password.isEmpty())
        return { FileProblem::Empty, QString(), QString() };
    return { FileProblem::None, password, QString() };
}

QString developmentPassword()
{
    // An unset variable and an empty one both give an empty string, which the callers take as "use
    // the file".
    return qEnvironmentVariable("ISC_PASSWORD");
}

} // namespace

QString passwordFilePath()
{
    // The file sits in the same folder as the user's settings file and so moves along with it.
    return QFileInfo(userSettingsPath()).absolutePath() + QStringLiteral("/Tavix.password");
}

QString readPasswordFile(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const FileReading reading = readFirstLine(path);
    switch (reading.problem) {
    case FileProblem::None:
        return reading.password;
    case FileProblem::Missing:
        throw PasswordUnavailable(
            QStringLiteral("The database password file %1 does not exist").arg(shown));
    case FileProblem::NotAFile:
        throw PasswordUnavailable(
            QStringLiteral("The database password file %1 is not a file").arg(shown));
    case FileProblem::OpenToOthers:
        throw PasswordUnavailable(
            QStringLiteral("The database password file %1 may be used by other users; "
                           "allow access to its owner only (chmod 600)")
                .arg(shown));
    case FileProblem::Unreadable:
        throw PasswordUnavailable(QStringLiteral("The database password file %1 cannot be read: %2")
                                      .arg(shown, reading.error));
    // Leaves the switch for the throw at the end, so the function returns a value only for None.
    case FileProblem::Empty:
        break;
    }
    throw PasswordUnavailable(
        QStringLiteral("The database password file %1 holds no password").arg(shown));
}

QString installationPassword()
{
    const QString development = developmentPassword();
    // When the variable is set, the file is not even looked at, so a missing or refused file does
    // no harm then.
    if (!development.isEmpty())
        return development;
    return readPasswordFile(passwordFilePath());
}

PasswordAvailability passwordAvailability()
{
    if (!developmentPassword().isEmpty())
        return { true, QString() };
    // Only the problem is used here; the password that was read is dropped. The file is read anew
    // on each call, so the answer follows changes on disk.
    switch (readFirstLine(passwordFilePath()).problem) {
    case FileProblem::None:
        return { true, QString() };
    case FileProblem::OpenToOthers:
        // This case has its own message because the user can mend it by entering the password
        // again; the other problems share the general one below.
        return { false,
                 QStringLiteral("Fajl sa lozinkom dostupan je i drugim korisnicima, pa se ne "
                                "koristi. Lozinka se može uneti ponovo i biće upisana u novi "
                                "fajl, dostupan samo vama.") };
    case FileProblem::Missing:
    case FileProblem::NotAFile:
    case FileProblem::Unreadable:
    case FileProblem::Empty:
        break;
    }
    return { false, QStringLiteral("Fajl sa lozinkom nije dostupan.") };
}

// The password is checked before the disk is touched, so a refused one leaves an existing file as
// it was.
void writePasswordFile(const QString &path, const QString &password)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (password.isEmpty())
        throw FbError(QStringLiteral("An empty database password is not written to %1").arg(shown));
    // The reader stops at the first line break, so a password containing one would come back cut
    // short.
    if (password.contains(QLatin1Char('\n')) || password.contains(QLatin1Char('\r'))) {
        throw FbError(QStringLiteral("A database password with a line break is not written to "
                                     "%1: the file holds one line")
                          .arg(shown));
    }
    const QByteArray bytes = password.toUtf8();
    // The limit counts UTF-8 bytes, not characters: 4095 plain letters fit, but 2048 letters of
    // two bytes each make 4096 and do not.
    if (bytes.size() > maxPasswordBytes) {
        throw FbError(QStringLiteral("A database password longer than %1 bytes is not written to "
                                     "%2")
                          .arg(maxPasswordBytes)
                          .arg(shown));
    }
    const QString folder = QFileInfo(path).absolutePath();
    // The folder may not exist yet, so it is made before the file is written; mkpath also succeeds
    // when it is already there.
    if (!QDir().mkpath(folder)) {
        throw FbError(QStringLiteral("Cannot create the folder %1 for the database password file")
                          .arg(QDir::toNativeSeparators(folder)));
    }

    // An empty string means success; otherwise it holds the reason, which goes into the error.
    if (const QString error = replaceFilePrivately(path, bytes); !error.isEmpty()) {
        throw FbError(
            QStringLiteral("Cannot write the database password file %1: %2").arg(shown, error));
    }
    // The log gets the path only, never the password.
    qCInfo(lcDb).noquote() << "The database password file" << shown << "was written";
}
