#pragma once
// Drops from a file manager: one folder on a folder box, one file on a text box. A drop that
// brings addresses of anything else (several entries, a remote address, a file where a folder
// is wanted) is refused and changes nothing; a drop of plain text is left to the box.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QMimeData;
class QWidget;

namespace quillarde {

enum class DropKind { Folder, File };

// The native path of the one local entry of `kind` that `data` brings, as the folder chooser
// gives a folder (no separator at its end, the root "/" kept); nothing for any other drop.
[[nodiscard]] std::optional<QString> DroppedPath(const QMimeData* data, DropKind kind);

// Watches drops on `target` (a line edit, or a text box with its viewport) and calls `dropped`
// with the path of an accepted one once the drop has ended, so that the questions it may ask
// never run inside the platform's drag. Owned by `target`.
void AcceptDrops(QWidget* target, DropKind kind, std::function<void(const QString& path)> dropped);

}  // namespace quillarde
