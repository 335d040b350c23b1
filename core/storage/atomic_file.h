// Whole-file writes that a crash or a kill cannot leave half done, with files readable by their
// owner only: the store holds the profile and sealed tokens, the key file the key that opens them.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace AtomicFile {

// Writes `bytes` to a new temporary beside `path`, private to the owner and synced to disk. Its
// name is one no user would give a file ("." + the file's name + ".tv-partial-" + the writer's
// process id + "-" + 12 random characters + ".tmp") and tells which process made it, so that a
// later run can tell a leftover from a write in flight. None on failure, with nothing left behind.
std::optional<QString> writeTemporary(const QString& path, const QByteArray& bytes);

// Replaces `path` with `bytes`: readers see the old or the new content, never a part of either,
// and the folder is synced so that the new name survives a crash.
bool write(const QString& path, const QByteArray& bytes);

// Moves `temporary` into place and syncs the folder. Without `overwrite` only when `path` does not
// exist yet (false when it does), so two processes that race to make the same file agree on one.
// The temporary is gone afterwards either way.
bool install(const QString& temporary, const QString& path, bool overwrite);

// Removes the temporaries of `paths` (files of one folder) whose process is gone (a kill in the
// middle of a write). Any other file beside them is the user's and stays, whatever its name or
// content.
void removeLeftovers(const QStringList& paths);

// The content of `path`, at most `maxBytes` of it (all when negative), when it is a regular file
// or a link to one; none for anything else. A FIFO, a device or a folder is never opened for
// reading, so that it can neither hold the caller for ever nor lose what another reader waits for.
std::optional<QByteArray> readRegular(const QString& path, qint64 maxBytes = -1);

// Takes the group's and others' rights off an existing file, as files written here have them.
void makePrivate(const QString& path);

} // namespace AtomicFile
