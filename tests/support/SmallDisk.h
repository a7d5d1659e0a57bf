#pragma once
// A small file system of its own, mounted while it lives (the superuser
// only, on Linux), for the tests that fill a disk up. Where it cannot be
// mounted, as on Windows, Mounted() says so and the test skips.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#ifndef _WIN32
#include <unistd.h>
#endif

class SmallDisk {
public:
    // Why no small file system can be mounted here; nullptr when one can.
    static const char* WhyNotMountable()
    {
#ifdef _WIN32
        return "a small file system is mounted with Linux's mount";
#else
        return geteuid() != 0 ? "mounting a small file system needs the superuser" : nullptr;
#endif
    }

    explicit SmallDisk(const QString& size = QStringLiteral("512k"))
    {
#ifdef _WIN32
        Q_UNUSED(size);
#else
        if (geteuid() != 0 || !dir_.isValid())
            return;
        mounted_ = QProcess::execute(QStringLiteral("mount"),
                                     {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                      QStringLiteral("size=") + size, QStringLiteral("tmpfs"), dir_.path()})
            == 0;
#endif
    }
    ~SmallDisk()
    {
        if (mounted_)
            QProcess::execute(QStringLiteral("umount"), {dir_.path()});
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    // The folder the file system is mounted on.
    QString Place() const { return dir_.path(); }
    QString Path(const QString& name) const { return dir_.filePath(name); }

    // Fills what is left with one file.
    void Fill()
    {
        QFile filler(Path(QStringLiteral("remplissage")));
        if (!filler.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    void Free() { QFile::remove(Path(QStringLiteral("remplissage"))); }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

// Skips the test where no small file system can be mounted.
#define SKIP_UNLESS_SMALL_DISK_MOUNTS()                                                                                \
    do {                                                                                                               \
        if (const char* why = SmallDisk::WhyNotMountable())                                                            \
            QSKIP(why);                                                                                                \
    } while (false)
