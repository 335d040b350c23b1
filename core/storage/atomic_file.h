// Whole-file writes that a crash or a kill cannot leave half done, with files readable by their
// owner only: the store holds the profile and sealed tokens, the key file the key that opens them.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace AtomicFile {

// Writes `bytes` to a new temporary beside `path`, private to the owner and synced to disk. Its
// name tells which process made it, so that a later run can tell a leftover from a write in
// flight. None on failure, with nothing left behind.
std::optional<QString> writeTemporary(const QString& path, const QByteArray& bytes);

// Replaces `path` with `bytes`: readers see the old or the new content, never a part of either,
// and the folder is synced so that the new name survives a crash.
bool write(const QString& path, const QByteArray& bytes);

// Moves `temporary` into place and syncs the folder. Without `overwrite` only when `path` does not
// exist yet (false when it does), so two processes that race to make the same file agree on one.
// The temporary is gone afterwards either way.
bool install(const QString& temporary, const QString& path, bool overwrite);

// What an earlier version's leftover beside `path` holds: in a folder the user shares, only a file
// that starts like a JSON object (or is empty) is taken for one.
enum class EarlierCopies {
    JsonObject,
    AnyContent
};

// Removes the temporaries of `path` whose process is gone (a kill in the middle of a write), and
// the whole copies earlier versions left under the name of `path` followed by six characters.
void removeLeftovers(const QString& path, EarlierCopies earlier);

// Takes the group's and others' rights off an existing file, as files written here have them.
void makePrivate(const QString& path);

} // namespace AtomicFile
