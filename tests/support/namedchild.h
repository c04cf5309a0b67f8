#pragma once

#include <QObject>
#include <QString>
#include <QTest>
#include <stdexcept>

// The control named name under root, as the window names it ("btnOk", "cbBaza"). When there is none
// of that name and type, the test fails naming it, and ends there: a renamed or missing control
// shows as what it is, not as a crash.
template<typename T> T *namedChild(const QObject *root, const QString &name)
{
    T *child = root->findChild<T *>(name);
    if (!child) {
        const QString missing
            = QStringLiteral("%1 has no %2 named \"%3\"")
                  .arg(root->objectName().isEmpty()
                           ? QString::fromLatin1(root->metaObject()->className())
                           : root->objectName(),
                       QString::fromLatin1(T::staticMetaObject.className()), name);
        QTest::qFail(qPrintable(missing), __FILE__, __LINE__);
        throw std::runtime_error(missing.toStdString());
    }
    return child;
}
