#pragma once

#include <QByteArray>
#include <QString>

// Stores bytes as the whole content of the file at path, readable and writable by its owner only
// from the moment it exists (never briefly by others): written to a new file in the same folder,
// flushed to the disk and renamed over the old one, the rename flushed too, so that a crash or a
// power cut leaves the old file or the new one, never a part. The folder must exist. Answers an
// empty text, or the system's words for the step that failed; the old file is then untouched and
// no new file is left behind.
QString replaceFilePrivately(const QString &path, const QByteArray &bytes);
