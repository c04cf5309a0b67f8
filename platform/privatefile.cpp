#include "platform/privatefile.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Answers 0, or the errno of the failure.
int writeAll(int fd, const QByteArray &bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        written += n;
    }
    return 0;
}

// Answers 0, or the errno of the step that failed.
int replaceFile(const QString &path, const QByteArray &bytes)
{
    QByteArray temporary = QFile::encodeName(path + QStringLiteral(".XXXXXX"));
    // Created with mode 0600 and opened exclusively: nobody else can ever have it open.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    bool open = true;
    bool renamed = false;
    const auto cleanUp = qScopeGuard([&] {
        if (open)
            ::close(fd);
        if (!renamed)
            ::unlink(temporary.constData());
    });
    if (const int error = writeAll(fd, bytes))
        return error;
    if (::fsync(fd) != 0)
        return errno;
    open = false;
    if (::close(fd) != 0)
        return errno;
    if (::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0)
        return errno;
    renamed = true;
    return 0;
}

// The rename itself reaches the disk: after a power cut the new file is there, not the old one.
void syncFolder(const QString &folder)
{
    const int fd
        = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

QString replaceFilePrivately(const QString &path, const QByteArray &bytes)
{
    if (const int error = replaceFile(path, bytes))
        return systemError(error);
    syncFolder(QFileInfo(path).absolutePath());
    return {};
}
