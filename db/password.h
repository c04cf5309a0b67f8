#pragma once

#include <QString>

// The database password of the installation. It is supplied at installation in the file
// Tavix.password beside the board's settings file (its first line), never in the settings, and
// must be readable by its owner only: like .pgpass, a file that grants its group or others any
// access is refused. For development the client's ISC_PASSWORD variable, when set, is used
// instead. No function here puts the password into a message.

// <the settings folder>/Tavix.password
QString passwordFilePath();

// The first line of the file at path. Raises FbError when the file is missing, is not a regular
// file, grants its group or others any access, cannot be read or holds no password.
QString readPasswordFile(const QString &path);

// ISC_PASSWORD when set and not empty, otherwise readPasswordFile(passwordFilePath()).
QString installationPassword();
