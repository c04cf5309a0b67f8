#pragma once

#include <QString>

// The database password of the installation. It is supplied at installation, or written by the
// board itself at set-up, in the file Tavix.password beside the board's settings file (its first
// line), never in the settings, and must be readable by its owner only: like .pgpass, a file that
// grants its group or others any access is refused. For development the client's ISC_PASSWORD
// variable, when set, is used instead. No function here puts the password into a message or the
// log.

// <the settings folder>/Tavix.password
QString passwordFilePath();

// The first line of the file at path. Raises PasswordUnavailable when the file is missing, is not
// a regular file, grants its group or others any access, cannot be read or holds no password.
QString readPasswordFile(const QString &path);

// ISC_PASSWORD when set and not empty, otherwise readPasswordFile(passwordFilePath()).
QString installationPassword();

// Whether installationPassword() has a password to give and, when it has not, why, in the
// board's language for a box that asks the staff for it.
struct PasswordAvailability
{
    bool usable = false;
    QString reason; // empty when usable
};
PasswordAvailability passwordAvailability();

// Stores password as the whole content of the file at path (nothing else, no line break), for
// readPasswordFile to read back. The folder is made when it is missing; the file is readable by
// its owner only from the moment it exists, is written whole under another name in the same
// folder and then renamed over the old one, so that a crash or a power cut leaves the old file
// or the new one, never a part. Raises FbError, leaving the old file as it was, when the
// password cannot be read back the same (empty, holding a line break, or longer than the first
// line readPasswordFile reads) or when the file cannot be written.
void writePasswordFile(const QString &path, const QString &password);
