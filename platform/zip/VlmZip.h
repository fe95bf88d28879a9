#pragma once
// Zip archives of the company transfer packages: one or more files stored
// without folders, deflated at level 9, optionally protected by a password
// (written with WinZip AES-256; the classic zip password is still read).
// Reading is all-or-nothing and never writes outside the folder it is
// given: an entry with a folder, "..", a drive or an absolute path refuses
// the whole archive before anything is written. Every file written is
// readable by its owner only.

#include <QString>
#include <QStringList>
#include <functional>

namespace VlmZip {

// Writes cArchive (replaced when it exists) with the files given, each
// stored under its bare file name. An empty password stores them in clear.
bool Create(const QString& cArchive, const QStringList& aFiles, const QString& cPassword, QString* pError = nullptr);

// The names of the entries as stored; false when the archive cannot be read.
bool Entries(const QString& cArchive, QStringList& aNames, QString* pError = nullptr);

// Whether an entry name is a plain file name (no folder part, no "..", no
// drive or root, no control characters).
bool IsPlainName(const QString& cName);

// Unpacks into cDestDir every entry that bAccept takes (all when it is
// empty). Every entry name must be plain, and at least one entry must be
// taken, else nothing is written. Each file is written under a temporary
// name and put in place only when every entry was read whole with a good
// checksum; on any failure the folder is left as it was. aWritten receives
// the full paths written.
//
// The bounds refuse a package built to fill the disk: an entry whose real
// size (not the size it declares) passes nMaxEntryBytes, or a write that
// would leave less than nFreeMarginBytes free on the destination's disk,
// stops the unpacking and removes what it wrote. With lRequirePassword an
// archive with any entry stored without encryption is refused unread.
struct Limits {
    qint64 nMaxEntryBytes = 0;      // 0 = no limit
    qint64 nFreeMarginBytes = 0;
    bool lRequirePassword = false;
};
bool Extract(const QString& cArchive, const QString& cDestDir, const QString& cPassword,
             const std::function<bool(const QString&)>& bAccept, QStringList* aWritten = nullptr,
             QString* pError = nullptr, const Limits& oLimits = Limits());

// The message of an archive refused for holding an entry without password.
QString SinContrasena();

} // namespace VlmZip
