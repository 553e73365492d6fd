#include "ZipPart.h"

#include <zip.h>
#include <QFile>
#include <memory>

namespace vantry::views {

namespace {

struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

struct OpenedZip {
    ZipHandle zip;
    QString error;
};

OpenedZip OpenZip(const QString& path, int flags) {
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), flags, &code);
    if (z)
        return {ZipHandle(z), {}};
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return {nullptr, QStringLiteral("%1: %2").arg(path, text)};
}

std::optional<QByteArray> ReadPart(zip_t* z, zip_int64_t index) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(z, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE) || stat.size > (1u << 30))
        return std::nullopt;
    zip_file_t* file = zip_fopen_index(z, static_cast<zip_uint64_t>(index), 0);
    if (!file)
        return std::nullopt;
    QByteArray data(static_cast<qsizetype>(stat.size), '\0');
    const zip_int64_t read = zip_fread(file, data.data(), stat.size);
    // A checksum that does not match shows only at the close of the part.
    const bool closed = zip_fclose(file) == 0;
    if (!closed || read != static_cast<zip_int64_t>(stat.size))
        return std::nullopt;
    return data;
}

}  // namespace

std::optional<QByteArray> ReadZipPart(const QString& path, const QByteArray& name) {
    OpenedZip opened = OpenZip(path, ZIP_RDONLY | ZIP_CHECKCONS);
    if (!opened.zip)
        return std::nullopt;
    const zip_int64_t index = zip_name_locate(opened.zip.get(), name.constData(), 0);
    if (index < 0)
        return std::nullopt;
    return ReadPart(opened.zip.get(), index);
}

QString ReplaceZipPart(const QString& path, const QByteArray& name, const ZipPartEdit& edit) {
    OpenedZip opened = OpenZip(path, ZIP_CHECKCONS);
    if (!opened.zip)
        return opened.error;
    zip_t* z = opened.zip.get();
    const zip_int64_t index = zip_name_locate(z, name.constData(), 0);
    if (index < 0)
        return QStringLiteral("%1: no part %2").arg(path, QString::fromUtf8(name));
    const std::optional<QByteArray> content = ReadPart(z, index);
    if (!content)
        return QStringLiteral("%1: the part %2 cannot be read").arg(path, QString::fromUtf8(name));
    const std::optional<QByteArray> edited = edit(*content);
    if (!edited)
        return QStringLiteral("%1: the part %2 was not rewritten")
            .arg(path, QString::fromUtf8(name));
    // The buffer is read at the close, which writes the container anew beside the file and
    // renames it over; the source is the archive's once replaced, freed by it.
    zip_source_t* source =
        zip_source_buffer(z, edited->constData(), static_cast<zip_uint64_t>(edited->size()), 0);
    if (!source)
        return QStringLiteral("%1: %2").arg(path, QString::fromUtf8(zip_strerror(z)));
    if (zip_file_replace(z, static_cast<zip_uint64_t>(index), source, 0) != 0) {
        zip_source_free(source);
        return QStringLiteral("%1: %2").arg(path, QString::fromUtf8(zip_strerror(z)));
    }
    if (zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) != 0)
        return QStringLiteral("%1: %2").arg(path, QString::fromUtf8(zip_strerror(z)));
    zip_t* closing = opened.zip.release();
    if (zip_close(closing) != 0) {
        const QString error =
            QStringLiteral("%1: %2").arg(path, QString::fromUtf8(zip_strerror(closing)));
        zip_discard(closing);
        return error;
    }
    return {};
}

}  // namespace vantry::views
