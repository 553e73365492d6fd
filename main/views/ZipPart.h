#pragma once
// One part of a zip container (an .xlsx workbook is one) rewritten in place through libzip:
// the part is read, edited and stored again, deflated; every other part stays as it was.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace vantry::views {

// What the part's editor makes of its content; empty when it cannot do its work, and then
// nothing is written.
using ZipPartEdit = std::function<std::optional<QByteArray>(const QByteArray&)>;

// Replaces the part `name` of the zip file `path` by what `edit` makes of it. Returns an empty
// text on success, else what failed, in the user's words (a file that is no zip, a missing or
// damaged part, an edit refused, a write that failed, with the system's reason); the file is
// then left as it was.
QString ReplaceZipPart(const QString& path, const QByteArray& name, const ZipPartEdit& edit);

// The content of the part `name` of the zip file `path`; empty when the file or the part
// cannot be read.
std::optional<QByteArray> ReadZipPart(const QString& path, const QByteArray& name);

}  // namespace vantry::views
